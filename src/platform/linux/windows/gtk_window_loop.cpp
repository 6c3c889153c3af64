// The window system's messages: posting, sending and delivery through the
// loop's filter, the default procedure, and the message loop that every
// nested loop shares the queue of (gtk_message_queue.h).

#include <glib-unix.h>

#include <csignal>

#include "platform/linux/windows/gtk_termination.h"
#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

bool CGtkWindowSystem::Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    PostMessage(WindowMessage{window, message, wParam, lParam});
    return true;
}

void CGtkWindowSystem::PostMessage(const WindowMessage& message) {
    m_queue.PostMessage(message);
}

void CGtkWindowSystem::ShowToFilter(const WindowMessage& message) {
    WindowMessage shown = message;
    if (m_filter != nullptr) {
        m_filter->PreTranslateMessage(shown);
    }
}

LResult CGtkWindowSystem::Send(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    return Deliver(WindowMessage{window, message, wParam, lParam}, false);
}

LResult CGtkWindowSystem::Deliver(const WindowMessage& delivered, bool filtered) {
    WindowMessage message = delivered;
    if (filtered && m_filter != nullptr && m_filter->PreTranslateMessage(message)) {
        return 0;
    }
    GtkWindowRecord* record = Find(message.hwnd);
    if (record == nullptr) {
        return 0;
    }
    // A registered child has no procedure of its own; its messages reach the
    // class procedure with its handle, after GTK gave them to its widget.
    GtkWindowRecord* receiver =
        record->kind == WindowKind::Registered ? TopLevelOf(record) : record;
    if (receiver == nullptr || receiver->procedure == nullptr) {
        return 0;
    }
    return receiver->procedure(message.hwnd, message.message, message.wParam, message.lParam);
}

void CGtkWindowSystem::SystemCommand(WindowHandle window, WParam command) {
    GtkWindowRecord* top = TopLevelOf(Find(window));
    if (top == nullptr) {
        return;
    }
    switch (command & 0xFFF0) {
        case SC_MOVE:
            m_owners.drag.Start(*top);
            break;
        case SC_MINIMIZE:
            Show(HandleOf(top), SW_MINIMIZE);
            break;
        case SC_CLOSE:
            Send(HandleOf(top), WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

LResult CGtkWindowSystem::DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                                           LParam) {
    switch (message) {
        case WM_NCCREATE:
            return 1;
        case WM_CLOSE:
            DestroyNativeWindow(window);
            return 0;
        case WM_SYSCOMMAND:
            SystemCommand(window, wParam);
            return 0;
        default:
            return 0;
    }
}

void CGtkWindowSystem::PostQuit(int exitCode) {
    Post(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

void CGtkWindowSystem::RunOnUiThread(std::function<void()> work) {
    m_queue.PostWork(std::move(work));
}

void CGtkWindowSystem::HandleQueued(const WindowMessage& message) {
    if (message.message == WM_QUIT && message.hwnd == nullptr) {
        // Ends the message loop, also when a nested loop took it out; an
        // open message box ends first, as MessageBoxW does on a quit.
        m_quit = true;
        m_quitCode = static_cast<int>(message.wParam);
        m_dialogs.CloseAll();
        return;
    }
    // Messages of a window destroyed since they were posted go with it.
    if (message.hwnd != nullptr && Find(message.hwnd) == nullptr) {
        return;
    }
    Deliver(message, true);
}

namespace {

gboolean OnTerminationSignal(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_CONTINUE;
}

}  // namespace

int CGtkWindowSystem::RunMessageLoop(CMessageFilter* filter) {
    // A termination request (the session ending) ends the loop the way the
    // program's own quit does, with 0: closing the windows instead would ask
    // the player whether to quit, and nobody is there to answer. Whatever
    // dialog is open goes first, and the process ends within a deadline.
    std::function<void()> endLoop = [this] {
        StartTerminationDeadline();
        CloseOpenDialogs();
        PostQuit(0);
    };
    const guint interruptSource = g_unix_signal_add(SIGINT, &OnTerminationSignal, &endLoop);
    const guint terminateSource = g_unix_signal_add(SIGTERM, &OnTerminationSignal, &endLoop);
    CMessageFilter* outerFilter = m_filter;
    m_filter = filter;
    m_quit = false;
    while (!m_quit) {
        g_main_context_iteration(nullptr, TRUE);
    }
    m_quit = false;
    m_filter = outerFilter;
    g_source_remove(interruptSource);
    g_source_remove(terminateSource);
    return m_quitCode;
}

}  // namespace gtkplatform
