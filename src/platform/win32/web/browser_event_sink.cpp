// The DWebBrowserEvents2 sink. Implements: BeforeNavigate2 (250) and
// NavigateError (271) with their cancel answers, NavigateComplete2 (252),
// DocumentComplete (259), TitleChange (113), NewWindow3 (273: always
// cancelled; a clicked address is handed on). Cannot: any other event of the
// control (progress, status text are not listened to), and no type
// information.

#include "platform/win32/web/browser_event_sink.h"

#include <exdisp.h>
#include <exdispid.h>

#include <shobjidl.h>

#include <string>

#include "base/outside_addresses.h"

namespace win32platform {

namespace {

// The control passes most arguments by reference to a VARIANT; these follow
// the references.
const VARIANT& Dereferenced(const VARIANTARG& argument) {
    if (V_VT(&argument) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&argument) != nullptr) {
        return *V_VARIANTREF(&argument);
    }
    return argument;
}

std::wstring TextOf(const VARIANTARG& argument) {
    const VARIANT& value = Dereferenced(argument);
    BSTR text = nullptr;
    if (V_VT(&value) == VT_BSTR) {
        text = V_BSTR(&value);
    } else if (V_VT(&value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(&value) != nullptr) {
        text = *V_BSTRREF(&value);
    }
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

IDispatch* DispatchOf(const VARIANTARG& argument) {
    const VARIANT& value = Dereferenced(argument);
    if (V_VT(&value) == VT_DISPATCH) {
        return V_DISPATCH(&value);
    }
    if (V_VT(&value) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(&value) != nullptr) {
        return *V_DISPATCHREF(&value);
    }
    return nullptr;
}

std::uint32_t FlagsOf(const VARIANTARG& argument) {
    const VARIANT& value = Dereferenced(argument);
    switch (V_VT(&value)) {
        case VT_I4:
            return static_cast<std::uint32_t>(V_I4(&value));
        case VT_UI4:
            return V_UI4(&value);
        default:
            return 0;
    }
}

std::int32_t StatusOf(const VARIANTARG& argument) {
    const VARIANT& value = Dereferenced(argument);
    switch (V_VT(&value)) {
        case VT_I4:
            return V_I4(&value);
        case VT_ERROR:
            return V_ERROR(&value);
        case VT_BYREF | VT_I4:
            return V_I4REF(&value) != nullptr ? *V_I4REF(&value) : 0;
        default:
            return 0;
    }
}

// Sets a by-reference VARIANT_BOOL cancel argument to VARIANT_TRUE.
void SetCancel(VARIANTARG& argument) {
    if (V_VT(&argument) == (VT_BYREF | VT_BOOL) && V_BOOLREF(&argument) != nullptr) {
        *V_BOOLREF(&argument) = VARIANT_TRUE;
    } else if (V_VT(&argument) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&argument) != nullptr) {
        VARIANT& inner = *V_VARIANTREF(&argument);
        if (V_VT(&inner) == (VT_BYREF | VT_BOOL) && V_BOOLREF(&inner) != nullptr) {
            *V_BOOLREF(&inner) = VARIANT_TRUE;
        } else if (V_VT(&inner) == VT_BOOL) {
            V_BOOL(&inner) = VARIANT_TRUE;
        }
    }
}

}  // namespace

class CBrowserEventSink::CFrameInEvent {
public:
    CFrameInEvent(CBrowserEventSink& sink, IDispatch* frame)
        : m_sink(sink), m_id(ComIdentity(frame)) {
        m_sink.m_framesInEvent.emplace_back(m_id, frame);
    }
    CFrameInEvent(const CFrameInEvent&) = delete;
    CFrameInEvent& operator=(const CFrameInEvent&) = delete;
    ~CFrameInEvent() { m_sink.m_framesInEvent.pop_back(); }

    platform::FrameId Id() const { return m_id; }

private:
    CBrowserEventSink& m_sink;
    platform::FrameId m_id;
};

IDispatch* CBrowserEventSink::FrameInEvent(platform::FrameId frame) const {
    for (auto entry = m_framesInEvent.rbegin(); entry != m_framesInEvent.rend(); ++entry) {
        if (frame != 0 && entry->first == frame) {
            return entry->second;
        }
    }
    return nullptr;
}

STDMETHODIMP CBrowserEventSink::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, __uuidof(DWebBrowserEvents2))) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CBrowserEventSink::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

STDMETHODIMP CBrowserEventSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                       VARIANT*, EXCEPINFO*, UINT*) {
    if (parameters == nullptr || m_events == nullptr) {
        return S_OK;
    }
    // The arguments arrive last first: rgvarg[0] is the event's last
    // parameter.
    switch (member) {
        case DISPID_BEFORENAVIGATE2:
            if (parameters->cArgs == 7) {
                BeforeNavigate(*parameters);
            }
            break;
        case DISPID_NAVIGATECOMPLETE2:
            if (parameters->cArgs == 2) {
                NavigateComplete(*parameters);
            }
            break;
        case DISPID_DOCUMENTCOMPLETE:
            if (parameters->cArgs == 2) {
                DocumentComplete(*parameters);
            }
            break;
        case DISPID_NAVIGATEERROR:
            if (parameters->cArgs == 5) {
                NavigateError(*parameters);
            }
            break;
        case DISPID_NEWWINDOW3:
            if (parameters->cArgs == 5) {
                NewWindow(*parameters);
            }
            break;
        case DISPID_TITLECHANGE:
            if (parameters->cArgs == 1) {
                TitleChange(*parameters);
            }
            break;
        default:
            break;
    }
    return S_OK;
}

// (frame, address, flags, target frame name, post data, headers, cancel)
void CBrowserEventSink::BeforeNavigate(DISPPARAMS& parameters) {
    CFrameInEvent frame(*this, DispatchOf(parameters.rgvarg[6]));
    bool cancel = false;
    m_events->OnBeforeNavigate(frame.Id(), TextOf(parameters.rgvarg[5]), cancel);
    if (cancel) {
        SetCancel(parameters.rgvarg[0]);
    }
}

// (frame, address)
void CBrowserEventSink::NavigateComplete(DISPPARAMS& parameters) {
    CFrameInEvent frame(*this, DispatchOf(parameters.rgvarg[1]));
    m_events->OnNavigateComplete(frame.Id(), TextOf(parameters.rgvarg[0]));
}

// (frame, address)
void CBrowserEventSink::DocumentComplete(DISPPARAMS& parameters) {
    CFrameInEvent frame(*this, DispatchOf(parameters.rgvarg[1]));
    m_events->OnDocumentComplete(frame.Id(), TextOf(parameters.rgvarg[0]));
}

// (frame, address, target frame name, status code, cancel)
void CBrowserEventSink::NavigateError(DISPPARAMS& parameters) {
    CFrameInEvent frame(*this, DispatchOf(parameters.rgvarg[4]));
    bool cancel = false;
    m_events->OnNavigateError(frame.Id(), TextOf(parameters.rgvarg[3]),
                              StatusOf(parameters.rgvarg[1]), cancel);
    if (cancel) {
        SetCancel(parameters.rgvarg[0]);
    }
}

// (text)
void CBrowserEventSink::TitleChange(DISPPARAMS& parameters) {
    m_events->OnTitleChange(TextOf(parameters.rgvarg[0]));
}

// (new window object, cancel, flags, address of the page asking, address).
// The control's own window (Internet Explorer) never opens: a page asking
// with the player's click goes to the player's browser as the link buttons
// do; the control's pop-up flags tell the click.
void CBrowserEventSink::NewWindow(DISPPARAMS& parameters) {
    SetCancel(parameters.rgvarg[3]);
    const bool byClick = (FlagsOf(parameters.rgvarg[2]) & NWMF_USERINITED) != 0;
    const std::wstring url = TextOf(parameters.rgvarg[0]);
    if (m_shell != nullptr) {
        OpenOutsideAddress(*m_shell, url, byClick, L"new window");
    }
}

}  // namespace win32platform
