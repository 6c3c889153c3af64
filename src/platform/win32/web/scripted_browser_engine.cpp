// The scripted browser engine. Implements: a "ScriptedBrowser" child window
// painted in the page's body colour (white without one); per navigation
// before-navigate on the main thread, then a GET of the address with the
// WinINet client on a worker of its own, whose answer comes back through the
// window system's dispatch; a 2xx answer raises navigate-complete, the
// title, document-complete and starts the page's meta refresh, anything else
// navigate-error with the HTTP status or the WinINet error. "about:" pages
// complete at once without a request. Cannot: run scripts, show page
// content, follow links, tell frames apart (the page is its one frame).

#include "platform/win32/web/scripted_browser_engine.h"

#include <wininet.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>
#include <utility>

#include "base/page_markup.h"
#include "platform/win32/files/unique_handle.h"
#include "platform/win32/windows/gdi_handles.h"

namespace win32platform {

namespace {

constexpr wchar_t kWindowClass[] = L"ScriptedBrowser";
constexpr wchar_t kAgent[] = L"Mozilla/4.0 (compatible; XqVantel scripted engine)";
// The page is the one frame; any non-zero value names it.
constexpr platform::FrameId kTopFrame = 1;
constexpr UINT_PTR kRefreshTimer = 1;
// A page larger than this is read no further: the markup looked for sits
// at its start.
constexpr std::size_t kLongestBody = 4u << 20;

void DeleteBrushObject(HBRUSH brush) {
    DeleteObject(brush);
}
using CBrush = CUniqueHandle<HBRUSH, &DeleteBrushObject>;

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

// The error of the step that just failed on this thread; some error even
// when the step left none.
std::uint32_t StepError() {
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_INTERNET_INTERNAL_ERROR;
}

CScriptedBrowserEngine::Answer Get(platform::IHttpClient& http, const std::wstring& url) {
    CScriptedBrowserEngine::Answer answer;
    platform::HttpUrlParts parts;
    if (!http.SplitUrl(url, parts)) {
        answer.error = ERROR_INTERNET_INVALID_URL;
        return answer;
    }
    const auto session = http.OpenSession(kAgent);
    const auto connection =
        session ? session->Connect(parts.host, parts.port, parts.userName, parts.password)
                : nullptr;
    const auto request = connection ? connection->OpenRequest(L"GET", parts.path) : nullptr;
    if (!request || !request->Send(nullptr, 0)) {
        answer.error = StepError();
        return answer;
    }
    if (!request->QueryStatusCode(answer.status)) {
        answer.error = StepError();
        return answer;
    }
    answer.answered = true;
    std::uint8_t piece[16384];
    for (;;) {
        std::uint32_t read = 0;
        if (!request->ReadPiece(piece, sizeof(piece), read) || read == 0) {
            break;
        }
        answer.body.append(reinterpret_cast<const char*>(piece), read);
        if (answer.body.size() >= kLongestBody) {
            break;
        }
    }
    return answer;
}

// The refresh address resolved against the page's; the page itself when
// the refresh names none.
std::wstring ResolveAddress(const std::wstring& page, const std::wstring& target) {
    if (target.empty()) {
        return page;
    }
    wchar_t combined[INTERNET_MAX_URL_LENGTH + 1] = {};
    DWORD length = static_cast<DWORD>(std::size(combined));
    if (!InternetCombineUrlW(page.c_str(), target.c_str(), combined, &length, ICU_NO_ENCODE)) {
        return target;
    }
    return std::wstring(combined, length);
}

}  // namespace

CScriptedBrowserEngine::CScriptedBrowserEngine(platform::IWindowSystem& windows,
                                               platform::IHttpClient& http)
    : m_windows(windows), m_http(http) {}

CScriptedBrowserEngine::~CScriptedBrowserEngine() {
    m_alive.reset();
    if (m_window != nullptr) {
        DestroyWindow(m_window);
    }
}

WindowHandle CScriptedBrowserEngine::Create(const std::wstring& initialUrl, const WindowRect& rect,
                                            WindowHandle parent, platform::IBrowserEvents& events) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW info{};
    if (!GetClassInfoExW(instance, kWindowClass, &info)) {
        info.cbSize = sizeof(info);
        info.lpfnWndProc = &WindowProcedure;
        info.hInstance = instance;
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        info.lpszClassName = kWindowClass;
        if (RegisterClassExW(&info) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            return nullptr;
        }
    }
    m_events = &events;
    const HWND window =
        CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect.left,
                        rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        reinterpret_cast<HWND>(parent), nullptr, instance, this);
    if (window == nullptr) {
        return nullptr;
    }
    m_window = window;
    Navigate(initialUrl);
    return reinterpret_cast<WindowHandle>(window);
}

bool CScriptedBrowserEngine::Navigate(const std::wstring& url) {
    if (m_window == nullptr) {
        return false;
    }
    KillTimer(m_window, kRefreshTimer);
    const std::uint64_t generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    // Before-navigate comes from the message loop, as a browser raises it
    // for every navigation after its first.
    m_windows.RunOnUiThread([this, alive, generation, url] {
        if (!alive.expired() && generation == m_generation) {
            Begin(generation, url);
        }
    });
    return true;
}

void CScriptedBrowserEngine::Refresh() {
    if (m_window == nullptr || m_address.empty()) {
        return;
    }
    // A reload of the page shown is no new navigation: no before-navigate.
    KillTimer(m_window, kRefreshTimer);
    Fetch(++m_generation, m_address);
}

void CScriptedBrowserEngine::Stop() {
    // The answer of the load in progress, and a pending refresh, are
    // dropped; nothing is reported.
    ++m_generation;
    if (m_window != nullptr) {
        KillTimer(m_window, kRefreshTimer);
    }
}

void CScriptedBrowserEngine::FocusPage() {
    if (m_window != nullptr) {
        SetFocus(m_window);
    }
}

void CScriptedBrowserEngine::Move(int x, int y, int width, int height, bool repaint) {
    if (m_window != nullptr) {
        MoveWindow(m_window, x, y, width, height, repaint ? TRUE : FALSE);
    }
}

bool CScriptedBrowserEngine::OwnsWindow(WindowHandle window) {
    const HWND native = reinterpret_cast<HWND>(window);
    return m_window != nullptr && native != nullptr &&
           (native == m_window || IsChild(m_window, native));
}

void CScriptedBrowserEngine::Begin(std::uint64_t generation, const std::wstring& url) {
    bool cancel = false;
    std::weak_ptr<bool> alive = m_alive;
    if (m_events != nullptr) {
        m_events->OnBeforeNavigate(kTopFrame, url, cancel);
    }
    if (alive.expired() || cancel || generation != m_generation) {
        return;
    }
    m_address = url;
    if (StartsWith(url, L"about:")) {
        Answer blank;
        blank.answered = true;
        blank.status = 200;
        Finish(generation, url, blank);
        return;
    }
    Fetch(generation, url);
}

void CScriptedBrowserEngine::Fetch(std::uint64_t generation, const std::wstring& url) {
    std::weak_ptr<bool> alive = m_alive;
    platform::IWindowSystem& windows = m_windows;
    platform::IHttpClient& http = m_http;
    std::thread([this, alive, generation, url, &windows, &http] {
        Answer answer = Get(http, url);
        windows.RunOnUiThread([this, alive, generation, url, answer = std::move(answer)] {
            if (!alive.expired() && generation == m_generation) {
                Finish(generation, url, answer);
            }
        });
    }).detach();
}

void CScriptedBrowserEngine::Finish(std::uint64_t generation, const std::wstring& url,
                                    const Answer& answer) {
    std::weak_ptr<bool> alive = m_alive;
    const bool ok = answer.answered && answer.status >= 200 && answer.status < 300;
    const PageMarkup page = ok ? ReadPageMarkup(answer.body) : PageMarkup();
    const COLORREF background = page.hasBackground
                                    ? RGB((page.background >> 16) & 0xFF,
                                          (page.background >> 8) & 0xFF, page.background & 0xFF)
                                    : RGB(255, 255, 255);
    if (background != m_background && m_window != nullptr) {
        m_background = background;
        InvalidateRect(m_window, nullptr, TRUE);
    }
    if (m_events == nullptr) {
        return;
    }
    if (!ok) {
        const std::uint32_t status = answer.answered ? answer.status : answer.error;
        bool cancel = false;
        m_events->OnNavigateError(kTopFrame, url, static_cast<std::int32_t>(status), cancel);
        return;
    }
    m_events->OnNavigateComplete(kTopFrame, url);
    if (alive.expired() || generation != m_generation) {
        return;
    }
    if (page.hasTitle) {
        m_events->OnTitleChange(page.title);
        if (alive.expired() || generation != m_generation) {
            return;
        }
    }
    m_events->OnDocumentComplete(kTopFrame, url);
    if (alive.expired() || generation != m_generation || !page.hasRefresh || m_window == nullptr) {
        return;
    }
    m_refreshUrl = ResolveAddress(url, page.refreshUrl);
    m_refreshGeneration = generation;
    const double milliseconds = std::ceil(page.refreshSeconds * 1000);
    SetTimer(m_window, kRefreshTimer, static_cast<UINT>(std::max(1.0, milliseconds)), nullptr);
}

void CScriptedBrowserEngine::Paint() {
    CPaintDc paint(m_window);
    RECT client{};
    GetClientRect(m_window, &client);
    CBrush brush(CreateSolidBrush(m_background));
    FillRect(paint.Get(), &client, brush.Get());
}

LRESULT CALLBACK CScriptedBrowserEngine::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                         LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* engine =
        reinterpret_cast<CScriptedBrowserEngine*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (engine == nullptr || (engine->m_window != nullptr && engine->m_window != window)) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (engine->m_window == nullptr) {
        // Messages of the creation itself, before Create has the handle.
        engine->m_window = window;
    }
    return engine->OnMessage(message, wParam, lParam);
}

LRESULT CScriptedBrowserEngine::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = m_window;
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SIZE:
            // A browser lays its page out again for a new size and paints
            // it, even when the move that resized it painted nothing.
            InvalidateRect(window, nullptr, FALSE);
            break;
        case WM_TIMER:
            if (wParam == kRefreshTimer) {
                KillTimer(window, kRefreshTimer);
                if (m_refreshGeneration == m_generation) {
                    Navigate(m_refreshUrl);
                }
                return 0;
            }
            break;
        case WM_DESTROY:
            KillTimer(window, kRefreshTimer);
            m_window = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::unique_ptr<platform::IBrowserEngine> CScriptedBrowserFactory::NewEngine() {
    return std::make_unique<CScriptedBrowserEngine>(m_windows, m_http);
}

}  // namespace win32platform
