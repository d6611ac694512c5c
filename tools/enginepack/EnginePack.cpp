// enginepack: packs the engine as linked (builder/EnginePacker.h). A build tool of the Windows
// builds, compiled for the build machine: enginepack INPUT OUTPUT (OUTPUT may be INPUT).
#include "builder/EnginePacker.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: enginepack INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "enginepack: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        const std::vector<uint8_t> packed = packEngineImage(image);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        if (!out.good()) {
            std::fprintf(stderr, "enginepack: cannot write %s\n", argv[2]);
            return 1;
        }
        std::fprintf(stderr, "enginepack: %s: %zu -> %zu bytes\n", argv[2], image.size(), packed.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "enginepack: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
