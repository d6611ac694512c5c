#pragma once
// Ending the Windows session: shut down, power off, restart or log off.

// Asks Windows to end the session by mode: 0 shut down, 1 power off, 2 restart, 3 log off (any
// other: shut down), forcing programs to close with options bit 0, else only hung ones. The
// shutdown privilege is enabled for the request (the privilege functions are looked up in
// advapi32.dll; without them none is adjusted) and disabled afterwards. Returns whether
// Windows accepted the request; it does not wait for the end.
//
// For the tests (Wine ends no session): when the environment variable QUIV_TEST_RESTART_LOG
// names a file, the request is appended to it as "ExitWindowsEx 0x<flags> <reason>
// privilege <0|1>\r\n" instead of being made.
bool Restart(int mode, unsigned options);
