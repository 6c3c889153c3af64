#pragma once
// A helper of CWebBrowserEngine: the two faces of the document host handler:
// the host-level answers that the container's client site gives the WebBrowser
// control from the moment it is created, and the document-level answers
// installed on each loaded document. Both hand a page's request for the host's
// external object to the browser events.

#include <windows.h>

#include <mshtmhst.h>

#include "platform/browser_engine.h"
#include "platform/win32/web/com_ptr.h"

namespace win32platform {

// COM objects are released, never deleted through an interface pointer, so
// the interfaces' missing virtual destructors are no fault here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// Common to both faces: the shared count and the external-object request.
class CDocHostUiHandlerBase : public IDocHostUIHandler {
public:
    explicit CDocHostUiHandlerBase(CSharedRefCount& count) : m_count(count) {}
    CDocHostUiHandlerBase(const CDocHostUiHandlerBase&) = delete;
    CDocHostUiHandlerBase& operator=(const CDocHostUiHandlerBase&) = delete;
    virtual ~CDocHostUiHandlerBase() = default;

    void SetEvents(platform::IBrowserEvents* events) { m_events = events; }

    STDMETHODIMP_(ULONG) AddRef() override { return m_count.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_count.Release(); }
    STDMETHODIMP GetExternal(IDispatch** dispatch) override;
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP HideUI() override { return S_OK; }
    STDMETHODIMP UpdateUI() override { return S_OK; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override;

private:
    CSharedRefCount& m_count;
    platform::IBrowserEvents* m_events = nullptr;
};

// What the container answers for the control itself: no context menu, no
// UI of the control's own, accelerators left to the page, no drop target.
// It is a face of the client site: QueryInterface answers as the site does.
class CHostUiHandler final : public CDocHostUiHandlerBase {
public:
    CHostUiHandler(CSharedRefCount& count, IUnknown& site)
        : CDocHostUiHandlerBase(count), m_site(site) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        return m_site.QueryInterface(iid, object);
    }
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO*) override { return S_OK; }
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override {
        return S_OK;
    }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    // Not translated: the page keeps every key.
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** replacement) override;

private:
    IUnknown& m_site;
};

// What each loaded document is told: a dialog-like page without borders,
// scroll bars or help menu, and the page's own context menu.
class CDocumentUiHandler final : public CDocHostUiHandlerBase {
public:
    using CDocHostUiHandlerBase::CDocHostUiHandlerBase;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
};

#pragma GCC diagnostic pop

// DOCHOSTUIFLAG_DIALOG, DISABLE_HELP_MENU, NO3DBORDER, SCROLL_NO and
// NO3DOUTERBORDER.
inline constexpr DWORD kDocumentHostFlags = 0x0020000F;

}  // namespace win32platform
