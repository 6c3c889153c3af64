// The WebBrowser control's in-place frame. Implements: the frame window and
// the active-object notice. Cannot: merge menus, give border space for
// tool bars or show status text (the launcher's windows have none).

#include "platform/win32/web/ole_in_place_frame.h"

namespace win32platform {

STDMETHODIMP COleInPlaceFrame::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleWindow) ||
        IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame)) {
        *object = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleInPlaceFrame::GetWindow(HWND* window) {
    if (window == nullptr) {
        return E_POINTER;
    }
    *window = m_window;
    return m_window != nullptr ? S_OK : E_FAIL;
}

}  // namespace win32platform
