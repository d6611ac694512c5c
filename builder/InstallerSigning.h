#pragma once
// InstallerSigning: the installer signed (Authenticode) as the last step of a build, with
// osslsigncode.
//
// Signing appends a certificate table behind the installer's last byte, names it in the
// security directory of the PE header and rewrites the header's checksum; no other byte
// changes. The header lies before the archive section, where the stub checksum counts it, so
// the engine counts those two fields as zero in a signed installer (and leaves the signature
// out of the uninstaller it writes: archive/portable/UninstallerImage.h). The builder clears
// them in its copy of the engine before it computes the stub checksum (prepareForSigning), so
// the installer's checks hold before and after signing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct SigningSettings {
    std::string pkcs12;                  // a PKCS#12 file (certificate and key), or
    std::string certificate, key;        // a certificate (PEM or DER) and its private key
    std::string passwordVariable = "QUIV_SIGN_PASSWORD";   // environment variable with the
                                         // password of the PKCS#12 file or key; unset: none
    std::string timestampUrl;            // a time-stamping server (RFC 3161); empty: none
    std::string description;             // the signed program's description; empty: none
    std::string url;                     // its web address; empty: none
    std::string origin;                  // "FILE:LINE: sign" for messages
};

// Zeroes the header checksum and the security directory of engine (a PE image), the fields
// signing rewrites. Throws std::runtime_error for an image that is not a PE executable.
void prepareForSigning(std::vector<uint8_t>& engine);

// An installer signed with osslsigncode, kept in a temporary folder for as long as the object
// lives.
class SignedInstaller {
public:
    // Writes the installer through writeUnsigned into a temporary folder and signs it. Throws
    // std::runtime_error with a message naming what went wrong (a missing certificate or key
    // file, no osslsigncode, a password that does not open the file, a time-stamping server
    // that does not answer, a signature that changed more than the two fields signing
    // rewrites); the temporary files are removed either way.
    SignedInstaller(const std::function<void(std::ostream&)>& writeUnsigned, const SigningSettings& settings);
    SignedInstaller(const SignedInstaller&) = delete;
    SignedInstaller& operator=(const SignedInstaller&) = delete;
    ~SignedInstaller();

    uint64_t size() const { return size_; }
    // Copies the signed installer to out.
    void writeTo(std::ostream& out) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path signed_;
    uint64_t size_ = 0;
};
