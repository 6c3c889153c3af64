#pragma once
// A helper of the whole Win32 backend: owners of kernel object handles,
// registry keys and menus, closed when destroyed.

#include <windows.h>

#include "platform/win32/files/unique_handle.h"

namespace win32platform {

class CKernelHandle {
public:
    explicit CKernelHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~CKernelHandle() {
        if (Valid()) {
            CloseHandle(m_handle);
        }
    }
    CKernelHandle(const CKernelHandle&) = delete;
    CKernelHandle& operator=(const CKernelHandle&) = delete;

    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

class CRegistryKeyHandle {
public:
    explicit CRegistryKeyHandle(HKEY key) : m_key(key) {}
    ~CRegistryKeyHandle() { RegCloseKey(m_key); }
    CRegistryKeyHandle(const CRegistryKeyHandle&) = delete;
    CRegistryKeyHandle& operator=(const CRegistryKeyHandle&) = delete;

    HKEY Get() const { return m_key; }

private:
    HKEY m_key;
};

inline void DestroyMenuHandle(HMENU menu) {
    DestroyMenu(menu);
}

// A menu of this program's own; the popups it holds go with it.
using CMenu = CUniqueHandle<HMENU, &DestroyMenuHandle>;

}  // namespace win32platform
