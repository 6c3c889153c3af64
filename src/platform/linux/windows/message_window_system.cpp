// The window system of runs without screen windows (see
// message_window_system.h).

#include "platform/linux/windows/message_window_system.h"

#include <glib-unix.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include "platform/linux/windows/message_box_answer.h"
#include "platform/linux/windows/termination_deadline.h"

namespace gtkplatform {

namespace {

// SetWindowPos's HWND_NOTOPMOST.
const WindowHandle kInsertAfterNoTopmost =
    reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(-2));

// The work area GTK's window system gives without a display.
constexpr WindowRect kDefaultWorkArea{0, 0, 1024, 768};

// Packs x into the low word and y into the high word, as WM_MOVE expects. Negative values keep
// their 16-bit pattern: x = -1, y = 2 gives 0x0002FFFF.
LParam PointLParam(int x, int y) {
    return static_cast<LParam>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(x & 0xFFFF));
}

gboolean OnTerminationSignal(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    // The source has to stay, because RunMessageLoop removes it by id when the loop ends.
    return G_SOURCE_CONTINUE;
}

}  // namespace

CMessageWindowSystem::CMessageWindowSystem()
    : m_queue([this](const WindowMessage& message) { HandleQueued(message); }) {}

CMessageWindowSystem::~CMessageWindowSystem() {
    // No procedure is called from here: their owners may be gone already.
    m_timers.KillAllOf(nullptr);
}

// Null for an unknown or destroyed window. A procedure may destroy its own window, so code that
// has called one looks the record up again before relying on it.
CMessageWindowSystem::Record* CMessageWindowSystem::Find(WindowHandle window) const {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

// Climbs from child to parent and stops at the first window that is not a child; null when a
// parent on the way is gone.
CMessageWindowSystem::Record* CMessageWindowSystem::TopLevelOf(Record* record) const {
    while (record != nullptr && record->child) {
        record = Find(record->parent);
    }
    return record;
}

void CMessageWindowSystem::UninitializeUiThread() {
    // Starts from the first window each time instead of iterating, since the procedures called
    // during destruction can remove other windows from the map.
    while (!m_windows.empty()) {
        const WindowHandle window = m_windows.begin()->first;
        // A refusal means the window is already being destroyed. It is dropped directly, or the
        // loop would pick the same window forever.
        if (!DestroyNativeWindow(window)) {
            m_timers.KillAllOf(window);
            m_windows.erase(window);
        }
    }
}

bool CMessageWindowSystem::RegisterSharedClass(const platform::WindowClassInfo& info) {
    // The first registration of a name stays in force; a second one is refused, not merged.
    if (info.procedure == nullptr || m_classes.count(info.className) != 0) {
        return false;
    }
    m_classes[info.className] = info;
    return true;
}

WindowHandle CMessageWindowSystem::CreateNativeWindow(std::uint32_t exStyle,
                                                      const std::wstring& className,
                                                      const std::wstring& title,
                                                      std::uint32_t style, int x, int y, int width,
                                                      int height, WindowHandle parent,
                                                      InstanceHandle, void* creationParameter) {
    const auto windowClass = m_classes.find(className);
    Record* parentRecord = parent != nullptr ? Find(parent) : nullptr;
    const bool child = (style & WS_CHILD) != 0;
    // A parent that is given must exist. A child also needs a top-level window above it, so
    // WS_CHILD with a null parent fails, while a window that is not a child may go without one.
    if (windowClass == m_classes.end() || (parent != nullptr && parentRecord == nullptr) ||
        (child && TopLevelOf(parentRecord) == nullptr)) {
        return nullptr;
    }
    auto made = std::make_unique<Record>();
    made->child = child;
    made->parent = parent;
    made->procedure = windowClass->second.procedure;
    // Visibility is kept only in the record's visible flag; GetLong adds the WS_VISIBLE bit back
    // when asked.
    made->style = style & ~static_cast<std::uint32_t>(WS_VISIBLE);
    made->exStyle = exStyle;
    made->x = x, made->y = y;
    made->width = std::max(width, 0), made->height = std::max(height, 0);
    made->title = title;
    Record* record = made.get();
    const WindowHandle handle = HandleOf(record);
    m_windows.emplace(handle, std::move(made));
    // The procedure sees the window before the call returns, with the
    // creation parameter, as with CreateWindowExW.
    const LParam parameter = reinterpret_cast<LParam>(creationParameter);
    // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. The lookup between them keeps
    // WM_CREATE from going to a window that its procedure has just destroyed.
    if (record->procedure(handle, WM_NCCREATE, 0, parameter) == 0 || Find(handle) == nullptr ||
        record->procedure(handle, WM_CREATE, 0, parameter) == -1) {
        DestroyNativeWindow(handle);
        return nullptr;
    }
    // Set only after both creation messages, so WS_VISIBLE does not yet count while the procedure
    // handles them.
    if ((style & WS_VISIBLE) != 0 && Find(handle) != nullptr) {
        record->visible = true;
    }
    // WM_CREATE may have destroyed the window and still returned success, so the handle is checked
    // once more.
    return Find(handle) != nullptr ? handle : nullptr;
}

bool CMessageWindowSystem::DestroyNativeWindow(WindowHandle window) {
    Record* record = Find(window);
    // The destroying flag makes a nested call, say from the WM_DESTROY handler, return false
    // instead of sending the messages twice.
    if (record == nullptr || record->destroying) {
        return false;
    }
    record->destroying = true;
    // Children go first, as on Windows.
    std::vector<WindowHandle> children;
    // The handles are collected first, because destroying a child erases it from the map being
    // walked. Windows that have this one as parent without WS_CHILD are left alone.
    for (const auto& entry : m_windows) {
        if (entry.second->parent == window && entry.second->child) {
            children.push_back(entry.first);
        }
    }
    for (WindowHandle child : children) {
        DestroyNativeWindow(child);
    }
    record->visible = false;
    // Both messages go out while the record is still in the map, so the procedure can use the
    // handle in them.
    record->procedure(window, WM_DESTROY, 0, 0);
    record->procedure(window, WM_NCDESTROY, 0, 0);
    // Comes after the messages, so a timer set while handling them ends too.
    m_timers.KillAllOf(window);
    m_windows.erase(window);
    return true;
}

bool CMessageWindowSystem::SetTitle(WindowHandle window, const std::wstring& title) {
    Record* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    record->title = title;
    return true;
}

std::int32_t CMessageWindowSystem::GetLong(WindowHandle window, int index) {
    const Record* record = Find(window);
    if (record == nullptr) {
        return 0;
    }
    switch (index) {
        case GWL_STYLE:
            return static_cast<std::int32_t>(record->style | (record->visible ? WS_VISIBLE : 0));
        case GWL_EXSTYLE:
            return static_cast<std::int32_t>(record->exStyle);
        default:
            return 0;
    }
}

std::int32_t CMessageWindowSystem::SetLong(WindowHandle window, int index, std::int32_t value) {
    Record* record = Find(window);
    if (record == nullptr) {
        return 0;
    }
    // Read before the change and through GetLong, so the returned style includes WS_VISIBLE. An
    // unsupported index changes nothing and returns 0.
    const std::int32_t previous = GetLong(window, index);
    if (index == GWL_STYLE) {
        // The WS_VISIBLE bit of the new value is ignored; Show and SetPosition change visibility.
        record->style = static_cast<std::uint32_t>(value) & ~static_cast<std::uint32_t>(WS_VISIBLE);
    } else if (index == GWL_EXSTYLE) {
        record->exStyle = static_cast<std::uint32_t>(value);
    }
    return previous;
}

bool CMessageWindowSystem::SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                       int width, int height, std::uint32_t flags) {
    Record* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        record->width = std::max(width, 0), record->height = std::max(height, 0);
    }
    // WM_MOVE is sent only when the position really changes. A new size is stored without a
    // message.
    if ((flags & SWP_NOMOVE) == 0 && (x != record->x || y != record->y)) {
        record->x = x, record->y = y;
        Send(window, WM_MOVE, 0, PointLParam(x, y));
        // The WM_MOVE handler may have destroyed the window, which makes the old pointer invalid;
        // the move itself still counts as done.
        record = Find(window);
        if (record == nullptr) {
            return true;
        }
    }
    // No stacking order is kept here: only the topmost and not-topmost positions have an effect,
    // as a bit of the extended style, and other values of insertAfter are ignored.
    if ((flags & SWP_NOZORDER) == 0 && !record->child) {
        if (insertAfter == InsertAfterTopmost()) {
            record->exStyle |= WS_EX_TOPMOST;
        } else if (insertAfter == kInsertAfterNoTopmost) {
            record->exStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
        }
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        record->visible = true;
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        record->visible = false;
    }
    return true;
}

bool CMessageWindowSystem::Show(WindowHandle window, int command) {
    Record* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    const bool wasVisible = record->visible;
    // Every command except SW_HIDE counts as showing. The result is the earlier visibility, as
    // with ShowWindow, not success.
    record->visible = command != SW_HIDE;
    return wasVisible;
}

bool CMessageWindowSystem::IsVisible(WindowHandle window) {
    Record* record = Find(window);
    if (record == nullptr || !record->visible) {
        return false;
    }
    // A child is visible only if every window up to its top-level one is; a top-level window
    // answers by its own flag.
    return !record->child || IsVisible(record->parent);
}

WindowRect CMessageWindowSystem::GetClientRect(WindowHandle window) {
    const Record* record = Find(window);
    return record == nullptr ? WindowRect{} : WindowRect{0, 0, record->width, record->height};
}

WindowRect CMessageWindowSystem::GetWorkArea() {
    return kDefaultWorkArea;
}

MonitorArea CMessageWindowSystem::GetMonitorArea(WindowHandle) {
    return MonitorArea{WindowRect{0, 0, kDefaultWorkArea.right, kDefaultWorkArea.bottom},
                       kDefaultWorkArea};
}

// Adds the positions from the window up to its top-level one; windows have no frame here. For a
// child at (10, 5) in a window at (100, 50), the point (1, 1) becomes (111, 56).
bool CMessageWindowSystem::ClientToScreen(WindowHandle window, WindowPoint& point) {
    Record* record = Find(window);
    while (record != nullptr) {
        point.x += record->x, point.y += record->y;
        if (!record->child) {
            return true;
        }
        record = Find(record->parent);
    }
    return false;
}

bool CMessageWindowSystem::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) {
    if (Find(window) == nullptr) {
        return false;
    }
    m_timers.Set(window, id, elapse);
    return true;
}

bool CMessageWindowSystem::KillTimer(WindowHandle window, std::uintptr_t id) {
    return m_timers.Kill(window, id);
}

bool CMessageWindowSystem::Post(WindowHandle window, MessageId message, WParam wParam,
                                LParam lParam) {
    // Succeeds for an unknown window too; HandleQueued drops such a message when its turn comes.
    m_queue.PostMessage(WindowMessage{window, message, wParam, lParam});
    return true;
}

LResult CMessageWindowSystem::Send(WindowHandle window, MessageId message, WParam wParam,
                                   LParam lParam) {
    // Calls the procedure directly, past both the queue and the filter.
    return Deliver(WindowMessage{window, message, wParam, lParam}, false);
}

LResult CMessageWindowSystem::Deliver(const WindowMessage& delivered, bool filtered) {
    WindowMessage message = delivered;
    // The filter gets a copy it may change, and true from it ends the message with result 0. The
    // record is looked up only afterwards, as the filter may destroy the window.
    if (filtered && m_filter != nullptr && m_filter->PreTranslateMessage(message)) {
        return 0;
    }
    const Record* record = Find(message.hwnd);
    if (record == nullptr || record->procedure == nullptr) {
        return 0;
    }
    return record->procedure(message.hwnd, message.message, message.wParam, message.lParam);
}

void CMessageWindowSystem::ShowToFilter(const WindowMessage& message) {
    if (m_filter != nullptr) {
        WindowMessage shown = message;
        // The filter's answer is ignored here, and no procedure is called.
        m_filter->PreTranslateMessage(shown);
    }
}

LResult CMessageWindowSystem::DefaultProcedure(WindowHandle window, MessageId message, WParam,
                                               LParam) {
    switch (message) {
        case WM_NCCREATE:
            // Must not be 0, which CreateNativeWindow takes as a refusal of the window.
            return 1;
        case WM_CLOSE:
            DestroyNativeWindow(window);
            return 0;
        default:
            return 0;
    }
}

void CMessageWindowSystem::PostQuit(int exitCode) {
    Post(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

void CMessageWindowSystem::RunOnUiThread(std::function<void()> work) {
    m_queue.PostWork(std::move(work));
}

void CMessageWindowSystem::HandleQueued(const WindowMessage& message) {
    // Only a WM_QUIT without a window ends the loop; one posted to a window is delivered like
    // other messages.
    if (message.message == WM_QUIT && message.hwnd == nullptr) {
        m_quit = true;
        m_quitCode = static_cast<int>(message.wParam);
        return;
    }
    // Messages of a window destroyed since they were posted go with it.
    if (message.hwnd != nullptr && Find(message.hwnd) == nullptr) {
        return;
    }
    Deliver(message, true);
}

int CMessageWindowSystem::RunMessageLoop(CMessageFilter* filter) {
    // A termination request ends the loop the way the program's own quit
    // does, with 0, and the process within a deadline.
    std::function<void()> endLoop = [this] {
        StartTerminationDeadline();
        PostQuit(0);
    };
    // Both sources hold the address of the local endLoop, so they must be removed before this
    // method returns.
    const guint interruptSource = g_unix_signal_add(SIGINT, &OnTerminationSignal, &endLoop);
    const guint terminateSource = g_unix_signal_add(SIGTERM, &OnTerminationSignal, &endLoop);
    // Loops can nest: the outer loop's filter is put back when this one ends.
    CMessageFilter* outerFilter = m_filter;
    m_filter = filter;
    m_quit = false;
    while (!m_quit) {
        // Blocks until a source is ready, so an idle loop uses no processor time.
        g_main_context_iteration(nullptr, TRUE);
    }
    // An outer loop tests the same flag; clearing it ends only this loop and lets the outer one
    // run on.
    m_quit = false;
    m_filter = outerFilter;
    g_source_remove(interruptSource);
    g_source_remove(terminateSource);
    return m_quitCode;
}

int CMessageWindowSystem::ShowMessageBox(WindowHandle, const std::wstring&, const std::wstring&,
                                         std::uint32_t type) {
    return MessageBoxDefaultAnswer(type);
}

}  // namespace gtkplatform
