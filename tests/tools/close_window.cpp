// Posts WM_CLOSE to every top-level window of a class, as the system does
// when it asks a program to end. Usage: close_window CLASS. Exit code 0 when
// at least one window was found.

#include <windows.h>

namespace {

struct Search {
    const wchar_t* className;
    int found;
};

BOOL CALLBACK Visit(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (lstrcmpW(name, search->className) == 0) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        ++search->found;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        return 2;
    }
    Search search{argv[1], 0};
    EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
    return search.found > 0 ? 0 : 1;
}
