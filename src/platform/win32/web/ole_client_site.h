#pragma once
// A helper of CWebBrowserEngine: the container's client site for the
// WebBrowser control, one COM object with the client site, the in-place site
// and the host-level document host handler as its faces.
//
// Leaves out: IDispatch, so the control reads no ambient properties from it
// and finds the defaults.

#include <windows.h>

#include <ole2.h>

#include "platform/win32/web/com_ptr.h"
#include "platform/win32/web/doc_host_ui_handlers.h"
#include "platform/win32/web/ole_in_place_frame.h"

namespace win32platform {

// COM objects are released, never deleted through an interface pointer, so
// the interfaces' missing virtual destructors are no fault here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class COleClientSite final : public IOleClientSite, public IOleInPlaceSite {
public:
    COleClientSite(CSharedRefCount& count, COleInPlaceFrame& frame)
        : m_count(count), m_frame(frame), m_hostFace(count, *static_cast<IOleClientSite*>(this)) {}
    COleClientSite(const COleClientSite&) = delete;
    COleClientSite& operator=(const COleClientSite&) = delete;
    virtual ~COleClientSite() = default;

    // The host window the control lives in.
    void SetWindow(HWND window) { m_window = window; }
    // The control's in-place object, for position changes it asks for; not
    // owned.
    void SetInPlaceObject(IOleInPlaceObject* object) { m_inPlaceObject = object; }
    bool IsUiActive() const { return m_uiActive; }
    CHostUiHandler& HostFace() { return m_hostFace; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return m_count.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_count.Release(); }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO frameInfo) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override;
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;

private:
    CSharedRefCount& m_count;
    COleInPlaceFrame& m_frame;
    CHostUiHandler m_hostFace;
    HWND m_window = nullptr;
    IOleInPlaceObject* m_inPlaceObject = nullptr;
    bool m_uiActive = false;
};

#pragma GCC diagnostic pop

}  // namespace win32platform
