// The WebBrowser control as the browser engine. Implements: creation and
// in-place activation in the "TabBrowser" window, the DWebBrowserEvents2
// connection, Navigate2, silent mode, refresh, page focus, the document
// host handlers, hidden scroll bars, drops refused, moving, and offering
// queued messages to the control's in-place active object. Cannot: reach a
// sub-frame outside that frame's own events (frames are kept by identity
// only, without a reference), so HideScrollBars works on the top frame or
// on the frame whose event is being delivered.

#include "platform/win32/web/web_browser_engine.h"

#include <mshtmhst.h>
#include <mshtml.h>

namespace win32platform {

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}
constexpr CLSID kWebBrowserClass = {
    0x8856f961, 0x340a, 0x11d0, {0xa9, 0x6b, 0x00, 0xc0, 0x4f, 0xd7, 0x05, 0xa2}};

// A VARIANT cleared when it goes out of scope.
class CVariant {
public:
    // VariantInit leaves the value VT_EMPTY, so the destructor's VariantClear is valid even when
    // nothing was ever stored.
    CVariant() { VariantInit(&m_value); }
    // The length is passed explicitly, so an empty string becomes a zero-length BSTR, not a null
    // one. The VARIANT owns the BSTR and VariantClear frees it.
    explicit CVariant(const std::wstring& text) : CVariant() {
        V_VT(&m_value) = VT_BSTR;
        V_BSTR(&m_value) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    // A copy would hold the same BSTR, and both destructors would free it.
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
    ~CVariant() { VariantClear(&m_value); }

    VARIANT* Get() { return &m_value; }

private:
    VARIANT m_value;
};

// A BSTR freed when it goes out of scope.
class CBstr {
public:
    explicit CBstr(const wchar_t* text) : m_text(SysAllocString(text)) {}
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    ~CBstr() { SysFreeString(m_text); }

    BSTR Get() const { return m_text; }

private:
    BSTR m_text;
};

}  // namespace

// The site, the frame, the document handler and the event sink are members that share m_count, so
// a COM reference taken on one of them is counted for the whole engine.
CWebBrowserEngine::CWebBrowserEngine()
    : m_frame(m_count), m_site(m_count, m_frame), m_documentFace(m_count), m_sink(m_count) {}

CWebBrowserEngine::~CWebBrowserEngine() {
    // The window may already have been destroyed along with its parent, so the handle is tested
    // first. ReleaseControl then picks up whatever is still held; after an earlier release it
    // finds nothing to do.
    if (m_window != nullptr && IsWindow(m_window)) {
        DestroyWindow(m_window);
    }
    ReleaseControl();
}

WindowHandle CWebBrowserEngine::Create(const std::wstring& initialUrl, const WindowRect& rect,
                                       WindowHandle parent, platform::IBrowserEvents& events) {
    // One engine hosts one window at a time; a second call is refused until OnHostDestroy has
    // cleared m_window.
    if (m_window != nullptr) {
        return nullptr;
    }
    // The event receiver goes to all three faces before the window exists, because OnHostCreate
    // already starts the first navigation.
    m_sink.SetEvents(&events);
    m_site.HostFace().SetEvents(&events);
    m_documentFace.SetEvents(&events);
    HWND window = CreateBrowserHostWindow(*this, initialUrl, rect, reinterpret_cast<HWND>(parent));
    if (window != nullptr && m_browser) {
        m_browser->put_RegisterAsDropTarget(VARIANT_FALSE);
    }
    return reinterpret_cast<WindowHandle>(window);
}

// True means only that the control accepted the request; the load itself goes on afterwards and
// its outcome arrives as events. Success codes other than S_OK count as refusal.
bool CWebBrowserEngine::Navigate(const std::wstring& url) {
    if (!m_browser) {
        return false;
    }
    CVariant address(url);
    // Navigate2 takes its optional arguments as VARIANTs; left empty, they ask for the defaults.
    CVariant flags;
    CVariant target;
    CVariant postData;
    CVariant headers;
    return m_browser->Navigate2(address.Get(), flags.Get(), target.Get(), postData.Get(),
                                headers.Get()) == S_OK;
}

void CWebBrowserEngine::SetSilent() {
    if (m_browser) {
        m_browser->put_Silent(VARIANT_TRUE);
    }
}

void CWebBrowserEngine::Refresh() {
    if (m_browser) {
        m_browser->Refresh();
    }
}

void CWebBrowserEngine::Stop() {
    if (m_browser) {
        m_browser->Stop();
    }
}

// Returns an empty pointer when there is no document yet or when it is not HTML, so callers must
// test the result.
CComPtr<IHTMLDocument2> CWebBrowserEngine::CurrentDocument(IWebBrowser2& browser) const {
    CComPtr<IDispatch> document;
    if (FAILED(browser.get_Document(document.Receive())) || !document) {
        return {};
    }
    return document.As<IHTMLDocument2>();
}

void CWebBrowserEngine::FocusPage() {
    if (!m_browser) {
        return;
    }
    CComPtr<IHTMLDocument2> document = CurrentDocument(*m_browser.Get());
    CComPtr<IHTMLWindow2> page;
    if (!document || FAILED(document->get_parentWindow(page.Receive())) || !page) {
        return;
    }
    page->focus();
}

void CWebBrowserEngine::InstallDocumentHandler() {
    if (!m_browser) {
        return;
    }
    CComPtr<IHTMLDocument2> document = CurrentDocument(*m_browser.Get());
    CComPtr<ICustomDoc> custom = document.As<ICustomDoc>();
    if (custom) {
        // The handler is attached to the current document, not to the control, so a document
        // loaded later needs this call again.
        custom->SetUIHandler(&m_documentFace);
    }
}

void CWebBrowserEngine::HideScrollBars(platform::FrameId frame) {
    if (!m_browser || frame == 0) {
        return;
    }
    // The frame whose event is being delivered is looked up first; failing that, only the
    // control's own identity matches. Any other frame leaves frameBrowser empty and the call does
    // nothing.
    IDispatch* frameObject = m_sink.FrameInEvent(frame);
    CComPtr<IWebBrowser2> frameBrowser;
    if (frameObject != nullptr) {
        frameObject->QueryInterface(__uuidof(IWebBrowser2), frameBrowser.ReceiveVoid());
    } else if (frame == ComIdentity(m_browser.Get())) {
        m_browser->QueryInterface(__uuidof(IWebBrowser2), frameBrowser.ReceiveVoid());
    }
    if (!frameBrowser) {
        return;
    }
    CComPtr<IHTMLDocument2> document = CurrentDocument(*frameBrowser.Get());
    CComPtr<IHTMLElement> body;
    if (!document || FAILED(document->get_body(body.Receive())) || !body) {
        return;
    }
    // A frameset page has a body object without this interface, and is left as it is.
    CComPtr<IHTMLBodyElement> bodyElement = body.As<IHTMLBodyElement>();
    if (bodyElement) {
        CBstr no(L"no");
        bodyElement->put_scroll(no.Get());
    }
}

void CWebBrowserEngine::Move(int x, int y, int width, int height, bool repaint) {
    if (m_window != nullptr) {
        MoveWindow(m_window, x, y, width, height, repaint ? TRUE : FALSE);
    }
}

bool CWebBrowserEngine::OwnsWindow(WindowHandle window) {
    HWND candidate = reinterpret_cast<HWND>(window);
    return m_window != nullptr && candidate != nullptr &&
           (candidate == m_window || IsChild(m_window, candidate));
}

bool CWebBrowserEngine::ForwardMessage(const WindowMessage& message) {
    if (m_window == nullptr) {
        return false;
    }
    MSG queued{};
    queued.hwnd = reinterpret_cast<HWND>(message.hwnd);
    queued.message = message.message;
    queued.wParam = message.wParam;
    queued.lParam = message.lParam;
    // GetMessageTime and GetMessagePos describe the message this thread last retrieved, so the
    // call belongs in the message loop, before the next one is fetched.
    queued.time = static_cast<DWORD>(GetMessageTime());
    const DWORD position = GetMessagePos();
    // The cast to short keeps the sign of coordinates left of or above the primary monitor: a low
    // word of 0xFFF6 becomes -10, not 65526.
    queued.pt.x = static_cast<short>(LOWORD(position));
    queued.pt.y = static_cast<short>(HIWORD(position));
    // SendMessageW returns only after the window has handled the message, so a pointer to the
    // local MSG stays valid throughout.
    return SendMessageW(m_window, kForwardMessage, 0, reinterpret_cast<LPARAM>(&queued)) != 0;
}

bool CWebBrowserEngine::OnHostCreate(HWND window, const std::wstring& address) {
    // The handles are set before activation, because the control asks its site and frame for their
    // window while DoVerb runs.
    m_window = window;
    m_site.SetWindow(window);
    m_frame.SetWindow(window);
    if (FAILED(CoCreateInstance(kWebBrowserClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                m_object.ReceiveVoid())) ||
        !m_object) {
        ReleaseControl();
        return false;
    }
    IOleClientSite* site = &m_site;
    RECT area{};
    GetClientRect(window, &area);
    if (FAILED(m_object->SetClientSite(site)) ||
        FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window, &area))) {
        ReleaseControl();
        return false;
    }
    m_inPlaceObject = m_object.As<IOleInPlaceObject>();
    m_site.SetInPlaceObject(m_inPlaceObject.Get());
    if (m_inPlaceObject) {
        m_inPlaceObject->SetObjectRects(&area, &area);
    }
    m_browser = m_object.As<IWebBrowser2>();
    if (!m_browser) {
        ReleaseControl();
        return false;
    }
    // Navigation starts before the sink is connected below, so events raised inside this call do
    // not reach m_sink. A refused address does not fail the creation.
    Navigate(address);
    // The host-level handler is the site's own face: the control finds it
    // through the site from the start.
    CComPtr<IConnectionPointContainer> points = m_browser.As<IConnectionPointContainer>();
    if (points &&
        SUCCEEDED(
            points->FindConnectionPoint(__uuidof(DWebBrowserEvents2), m_connection.Receive())) &&
        m_connection && FAILED(m_connection->Advise(&m_sink, &m_cookie))) {
        // Without a connection the control still works, only without these events. The reset keeps
        // ReleaseControl from calling Unadvise with a cookie that was never given.
        m_connection.Reset();
    }
    return true;
}

void CWebBrowserEngine::OnHostDestroy() {
    // The control goes first, while the site and frame can still answer with a window handle.
    ReleaseControl();
    m_window = nullptr;
    m_site.SetWindow(nullptr);
    m_frame.SetWindow(nullptr);
}

// Undoes OnHostCreate in reverse: events off first, so the teardown reports nothing to the sink,
// then deactivation, close and the site's removal. Each step tests its pointer, so this also
// serves a half-finished creation and repeated calls.
void CWebBrowserEngine::ReleaseControl() {
    if (m_connection) {
        m_connection->Unadvise(m_cookie);
        m_connection.Reset();
        m_cookie = 0;
    }
    m_browser.Reset();
    if (m_inPlaceObject) {
        m_inPlaceObject->InPlaceDeactivate();
        // The site's pointer is not owning, so it is cleared before the reference behind it is
        // dropped.
        m_site.SetInPlaceObject(nullptr);
        m_inPlaceObject.Reset();
    }
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
        m_object.Reset();
    }
}

void CWebBrowserEngine::OnHostSetFocus() {
    if (m_object && !m_site.IsUiActive()) {
        RECT area{};
        GetClientRect(m_window, &area);
        m_object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &m_site, 0, m_window, &area);
    }
    // Runs even when the control is already UI active, so that focus returned to the host window
    // moves on into the page.
    FocusPage();
}

void CWebBrowserEngine::OnHostSize(int width, int height) {
    if (m_inPlaceObject) {
        RECT area{0, 0, width, height};
        // Position and clip are the same rectangle in host client coordinates, so nothing is cut
        // off: 800 by 600 gives {0, 0, 800, 600} for both.
        m_inPlaceObject->SetObjectRects(&area, &area);
    }
}

bool CWebBrowserEngine::OnHostForward(MSG& message) {
    CComPtr<IOleInPlaceActiveObject> active = m_object.As<IOleInPlaceActiveObject>();
    // Only S_OK means the control consumed the key; S_FALSE leaves the message to the caller.
    return active && active->TranslateAccelerator(&message) == S_OK;
}

}  // namespace win32platform
