#pragma once
// A helper of the Win32 backend's owners (the single-instance mutex and
// window, GDI objects, menus, URL cache searches): one owner for each kind of
// native handle, released once, never copied.

#include <utility>

namespace win32platform {

template <typename Handle, void (*Release)(Handle)>
class CUniqueHandle {
public:
    CUniqueHandle() = default;
    explicit CUniqueHandle(Handle handle) : m_handle(handle) {}
    CUniqueHandle(const CUniqueHandle&) = delete;
    CUniqueHandle& operator=(const CUniqueHandle&) = delete;
    CUniqueHandle(CUniqueHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, Handle{})) {}
    CUniqueHandle& operator=(CUniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.m_handle, Handle{}));
        }
        return *this;
    }
    ~CUniqueHandle() { Reset(); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Handle{}; }
    // Gives up ownership: the caller releases the handle from now on.
    Handle Detach() { return std::exchange(m_handle, Handle{}); }
    void Reset(Handle handle = Handle{}) {
        if (m_handle != Handle{}) {
            Release(m_handle);
        }
        m_handle = handle;
    }

private:
    Handle m_handle{};
};

}  // namespace win32platform
