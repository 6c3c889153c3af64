#pragma once
// A helper of CWebBrowserEngine: the in-place frame the WebBrowser control is
// given. The host window stands in for a frame window.
//
// Leaves out: menus, tools and the status bar; the control's calls for them do
// nothing.

#include <windows.h>

#include <ole2.h>

#include "platform/win32/web/com_ptr.h"

namespace win32platform {

// COM objects are released, never deleted through an interface pointer, so
// the interfaces' missing virtual destructors are no fault here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class COleInPlaceFrame final : public IOleInPlaceFrame {
public:
    explicit COleInPlaceFrame(CSharedRefCount& count) : m_count(count) {}
    COleInPlaceFrame(const COleInPlaceFrame&) = delete;
    COleInPlaceFrame& operator=(const COleInPlaceFrame&) = delete;
    virtual ~COleInPlaceFrame() = default;

    void SetWindow(HWND window) { m_window = window; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return m_count.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_count.Release(); }

    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }

    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    CSharedRefCount& m_count;
    HWND m_window = nullptr;
};

#pragma GCC diagnostic pop

}  // namespace win32platform
