#pragma once
// A helper of the whole Win32 backend: the system's own words for a failure,
// for the diagnostic channel: the message table text of an error code with the
// code itself.
//
// Cannot: name a code that neither the system's nor WinINet's message table
// holds; such a code is shown by its number alone.

#include <windows.h>

#include <string>

namespace win32platform {

// The text of a GetLastError code. WinINet's codes (12000 to 12999) are
// looked up in wininet.dll's message table, every other one in the system's;
// an HRESULT left as the last error is shown as StatusText shows it.
std::wstring SystemErrorText(DWORD error);

// The same for the code GetLastError holds now.
std::wstring LastErrorText();

// The text of an HRESULT or status (a trust provider's answer, say), with
// the status in hexadecimal.
std::wstring StatusText(LONG status);

}  // namespace win32platform
