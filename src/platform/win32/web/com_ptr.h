#pragma once
// A helper of the WebBrowser container's objects: an owner of one COM
// interface pointer (released once, never copied), and the one reference count
// that the container's objects share.

#include <windows.h>

#include <unknwn.h>

#include <cstdint>
#include <utility>

namespace win32platform {

template <typename Interface>
class CComPtr {
public:
    CComPtr() = default;
    // Takes over a reference the caller already holds.
    explicit CComPtr(Interface* pointer) : m_pointer(pointer) {}
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;
    CComPtr(CComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    CComPtr& operator=(CComPtr&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.m_pointer, nullptr));
        }
        return *this;
    }
    ~CComPtr() { Reset(); }

    Interface* Get() const { return m_pointer; }
    Interface* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // The slot for an out parameter; whatever was held is released first.
    Interface** Receive() {
        Reset();
        return &m_pointer;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    void Reset(Interface* pointer = nullptr) {
        if (m_pointer != nullptr) {
            m_pointer->Release();
        }
        m_pointer = pointer;
    }

    // The object's other interface; empty when it has none.
    template <typename Other>
    CComPtr<Other> As() const {
        CComPtr<Other> other;
        if (m_pointer != nullptr) {
            m_pointer->QueryInterface(__uuidof(Other), other.ReceiveVoid());
        }
        return other;
    }

private:
    Interface* m_pointer = nullptr;
};

// The reference count of objects that live as members of another object:
// changed with interlocked operations, and reaching zero deletes nothing.
class CSharedRefCount {
public:
    ULONG AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_count)); }
    ULONG Release() { return static_cast<ULONG>(InterlockedDecrement(&m_count)); }
    LONG Current() const { return m_count; }

private:
    LONG m_count = 0;
};

// The identity of a COM object: its IUnknown pointer's value, without a
// reference held; 0 for none.
inline std::uintptr_t ComIdentity(IUnknown* object) {
    if (object == nullptr) {
        return 0;
    }
    IUnknown* identity = nullptr;
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) ||
        identity == nullptr) {
        return 0;
    }
    identity->Release();
    return reinterpret_cast<std::uintptr_t>(identity);
}

}  // namespace win32platform
