#pragma once
// A helper of CGdiGraphics and the scripted engine: owners of GDI objects and
// device contexts: memory contexts deleted, window contexts released, paint
// contexts ended, bitmaps and fonts deleted.

#include <windows.h>

#include <utility>

#include "platform/win32/files/unique_handle.h"

namespace win32platform {

inline void DeleteMemoryDc(HDC context) {
    DeleteDC(context);
}
inline void DeleteBitmapObject(HBITMAP bitmap) {
    DeleteObject(bitmap);
}
inline void DeleteFontObject(HFONT font) {
    DeleteObject(font);
}

using CMemoryDc = CUniqueHandle<HDC, &DeleteMemoryDc>;
using CBitmap = CUniqueHandle<HBITMAP, &DeleteBitmapObject>;
using CFont = CUniqueHandle<HFONT, &DeleteFontObject>;

// GetDC / ReleaseDC; a null window is the screen.
class CWindowDc {
public:
    explicit CWindowDc(HWND window) : m_window(window), m_context(GetDC(window)) {}
    CWindowDc(CWindowDc&& other) noexcept
        : m_window(other.m_window), m_context(std::exchange(other.m_context, nullptr)) {}
    CWindowDc& operator=(CWindowDc&&) = delete;
    CWindowDc(const CWindowDc&) = delete;
    CWindowDc& operator=(const CWindowDc&) = delete;
    ~CWindowDc() {
        if (m_context != nullptr) {
            ReleaseDC(m_window, m_context);
        }
    }

    HDC Get() const { return m_context; }

private:
    HWND m_window;
    HDC m_context;
};

// BeginPaint / EndPaint.
class CPaintDc {
public:
    explicit CPaintDc(HWND window) : m_window(window) { BeginPaint(window, &m_paint); }
    CPaintDc(CPaintDc&& other) noexcept
        : m_window(std::exchange(other.m_window, nullptr)), m_paint(other.m_paint) {}
    CPaintDc& operator=(CPaintDc&&) = delete;
    CPaintDc(const CPaintDc&) = delete;
    CPaintDc& operator=(const CPaintDc&) = delete;
    ~CPaintDc() {
        if (m_window != nullptr) {
            EndPaint(m_window, &m_paint);
        }
    }

    HDC Get() const { return m_paint.hdc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};

}  // namespace win32platform
