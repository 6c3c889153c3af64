// The document host answers of the WebBrowser control, host level and
// document level. Implements: context menu, host information, UI and
// accelerator answers, drop target, option key path, the external-object
// request. Cannot: supply an external object or a replacement drop target
// of its own (nothing asks for one).

#include "platform/win32/web/doc_host_ui_handlers.h"

namespace win32platform {

STDMETHODIMP CDocHostUiHandlerBase::GetExternal(IDispatch** dispatch) {
    // The slot starts empty, so a page whose handlers store nothing sees no
    // external object rather than whatever the caller left there.
    if (dispatch != nullptr) {
        *dispatch = nullptr;
    }
    if (m_events != nullptr) {
        m_events->OnGetExternal(reinterpret_cast<void**>(dispatch));
    }
    return S_OK;
}

STDMETHODIMP CDocHostUiHandlerBase::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    // No registry key of our own: the control keeps its defaults.
    if (key != nullptr) {
        *key = nullptr;
    }
    return S_OK;
}

STDMETHODIMP CHostUiHandler::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
    if (replacement != nullptr) {
        *replacement = nullptr;
    }
    return S_OK;
}

STDMETHODIMP CDocumentUiHandler::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IDocHostUIHandler))) {
        *object = static_cast<IDocHostUIHandler*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CDocumentUiHandler::GetHostInfo(DOCHOSTUIINFO* info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    info->cbSize = sizeof(DOCHOSTUIINFO);
    info->dwFlags |= kDocumentHostFlags;
    info->dwDoubleClick = 0;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

}  // namespace win32platform
