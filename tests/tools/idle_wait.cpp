// A Windows program that does nothing for the given number of seconds (30
// by default): the tests copy it under the names of other programs.

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    const long seconds = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 30;
    Sleep(static_cast<DWORD>(seconds > 0 ? seconds : 0) * 1000);
    return 0;
}
