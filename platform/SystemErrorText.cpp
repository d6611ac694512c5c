/*
 * Maps system error codes to the system's message text. The last-error helpers read GetLastError,
 * and comResultCode turns COM results into codes that systemErrorText can look up.
 */
#include "platform/SystemErrorText.h"

#include "platform/Win32.h"

String systemErrorText(unsigned long code)
{
    String text;
    if (code == 0)
        return text;
    char* buffer = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                             0x400, reinterpret_cast<char*>(&buffer), 0, nullptr);
    if (n > 0 && buffer)
        text.Assign(buffer, static_cast<int>(n));
    if (buffer)
        LocalFree(buffer);
    return text;
}

String lastErrorText()
{
    return systemErrorText(GetLastError());
}

String lastErrorLine()
{
    String text = lastErrorText();
    text.TrimRight("\r\n");
    return text;
}

unsigned long comResultCode(long result)
{
    // Example: 0x80070005 carries FACILITY_WIN32 and gives 5; E_FAIL is in another facility and is
    // kept whole.
    return HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<unsigned long>(result);
}
