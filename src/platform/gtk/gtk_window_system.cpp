/*
 * Keeps a record for each window and carries messages to the window's procedure. Post puts a
 * message in a locked queue and wakes the GLib main context; RunMessageLoop takes it out, offers
 * it to the filter and dispatches it, while Send calls the procedure directly. InitializeUiThread
 * has to run before classes are registered and windows created, because widgets and the icon are
 * made only once GTK is ready. Without a display the records and messages work alone. The lock
 * covers only the queue, so calls that use the window map belong on the UI thread.
 */
#include "platform/gtk/gtk_window_system.h"

#include <glib-unix.h>

#include <csignal>

#include "platform/gtk/embedded_resources.h"
#include "platform/gtk/utf8.h"

namespace gtkplatform {

namespace {

// The handle is the record's address, but it serves as a key into m_windows and is looked up
// before use.
WindowHandle ToHandle(void* native) {
    return static_cast<WindowHandle>(native);
}

// Returns a reference the caller must release, or null when the resource is absent or cannot be
// decoded.
GdkPixbuf* LoadIconResource(int id) {
    const EmbeddedResource* resource = FindEmbeddedResource(id, "ICON");
    if (resource == nullptr) {
        return nullptr;
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, resource->data, resource->size, nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf != nullptr) {
            // The loader owns its pixbuf; without this reference the image would go with the
            // loader below.
            g_object_ref(pixbuf);
        }
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace

CGtkWindowSystem::CGtkWindowSystem() = default;

CGtkWindowSystem::~CGtkWindowSystem() {
    if (m_classIcon != nullptr) {
        g_object_unref(m_classIcon);
    }
}

void CGtkWindowSystem::InitializeUiThread() {
    // Without a display the windows still exist as message targets; nothing
    // is drawn, so the report modes run headless.
    m_toolkitReady = gtk_init_check(nullptr, nullptr);
}

void CGtkWindowSystem::UninitializeUiThread() {
    // Starts from the beginning each time, since destroying a window erases its entry and its
    // procedure may destroy others, which would leave a kept iterator invalid.
    while (!m_windows.empty()) {
        DestroyNativeWindow(m_windows.begin()->first);
    }
}

bool CGtkWindowSystem::RegisterSharedClass(const platform::WindowClassInfo& info) {
    // A class name can be registered once; a repeat leaves the first entry as it was.
    if (info.procedure == nullptr || m_classes.count(info.className) != 0) {
        return false;
    }
    m_classes[info.className] = info;
    // One icon serves all classes: the first that loads is kept, and a failed load lets the next
    // class try.
    if (m_toolkitReady && m_classIcon == nullptr) {
        m_classIcon = LoadIconResource(info.iconResourceId);
    }
    return true;
}

CGtkWindowSystem::NativeWindow* CGtkWindowSystem::Find(WindowHandle window) {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

WindowHandle CGtkWindowSystem::CreateNativeWindow(std::uint32_t exStyle,
                                                  const std::wstring& className,
                                                  const std::wstring& title, std::uint32_t style,
                                                  int x, int y, int width, int height,
                                                  InstanceHandle) {
    const auto windowClass = m_classes.find(className);
    if (windowClass == m_classes.end()) {
        return nullptr;
    }
    auto native = std::make_unique<NativeWindow>();
    native->owner = this;
    native->procedure = windowClass->second.procedure;
    native->style = style;
    native->exStyle = exStyle;
    native->x = x, native->y = y, native->width = width, native->height = height;
    native->title = title;
    // Taken before the record moves into the map; moving the unique_ptr does not change the
    // record's address.
    WindowHandle handle = ToHandle(native.get());
    if (m_toolkitReady) {
        GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(widget), EncodeUtf8(title).c_str());
        gtk_window_set_default_size(GTK_WINDOW(widget), width, height);
        gtk_window_move(GTK_WINDOW(widget), x, y);
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the comparison asks for
        // both. A border alone gives no title bar.
        gtk_window_set_decorated(GTK_WINDOW(widget), (style & WS_CAPTION) == WS_CAPTION);
        if (m_classIcon != nullptr) {
            gtk_window_set_icon(GTK_WINDOW(widget), m_classIcon);
        }
        // The signal keeps a bare pointer to the record, so the record must outlive the widget;
        // DestroyNativeWindow keeps that order.
        g_signal_connect(widget, "delete-event", G_CALLBACK(&CGtkWindowSystem::OnDeleteEvent),
                         native.get());
        native->widget = widget;
    }
    NativeWindow& created = *native;
    // Entered in the map before WM_CREATE, so the procedure can already use its handle in calls to
    // this class.
    m_windows[handle] = std::move(native);
    ApplyExStyle(created);
    created.procedure(handle, WM_CREATE, 0, 0);
    return handle;
}

// Hides the window, sends its last two messages, then destroys the widget and frees the record.
// The record stays findable during both messages, so the procedure can still read its title or
// style.
bool CGtkWindowSystem::DestroyNativeWindow(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->destroying) {
        return false;
    }
    // A procedure that destroys its window again while handling these messages gets false instead
    // of a second round.
    native->destroying = true;
    SetVisible(*native, false, false);
    native->procedure(window, WM_DESTROY, 0, 0);
    native->procedure(window, WM_NCDESTROY, 0, 0);
    if (native->widget != nullptr) {
        gtk_widget_destroy(native->widget);
    }
    m_windows.erase(window);
    return true;
}

bool CGtkWindowSystem::SetTitle(WindowHandle window, const std::wstring& title) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    native->title = title;
    if (native->widget != nullptr) {
        gtk_window_set_title(GTK_WINDOW(native->widget), EncodeUtf8(title).c_str());
    }
    return true;
}

std::int32_t CGtkWindowSystem::GetLong(WindowHandle window, int index) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return 0;
    }
    // Visibility lives in its own flag and is merged into the style only when it is read.
    const std::uint32_t visibleBit = native->visible ? WS_VISIBLE : 0;
    switch (index) {
        case GWL_STYLE:
            return static_cast<std::int32_t>(native->style | visibleBit);
        case GWL_EXSTYLE:
            return static_cast<std::int32_t>(native->exStyle);
        default:
            return 0;
    }
}

std::int32_t CGtkWindowSystem::SetLong(WindowHandle window, int index, std::int32_t value) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return 0;
    }
    // Read before the change. Zero may be a real former value, an unknown window or an index that
    // is not handled.
    const std::int32_t previous = GetLong(window, index);
    if (index == GWL_STYLE) {
        // WS_VISIBLE is dropped because setting a style does not show a window; a stored bit would
        // make GetLong report a hidden window as visible.
        native->style = static_cast<std::uint32_t>(value) & ~static_cast<std::uint32_t>(WS_VISIBLE);
    } else if (index == GWL_EXSTYLE) {
        native->exStyle = static_cast<std::uint32_t>(value);
        ApplyExStyle(*native);
    }
    return previous;
}

// Passes the extended style on to GTK as window manager hints. Code that changes exStyle has to
// call this afterwards, or the widget keeps its former hints.
void CGtkWindowSystem::ApplyExStyle(NativeWindow& native) {
    if (native.widget == nullptr) {
        return;
    }
    const bool toolWindow = (native.exStyle & WS_EX_TOOLWINDOW) != 0;
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(native.widget), toolWindow);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(native.widget), toolWindow);
    gtk_window_set_keep_above(GTK_WINDOW(native.widget), (native.exStyle & WS_EX_TOPMOST) != 0);
}

void CGtkWindowSystem::SetVisible(NativeWindow& native, bool visible, bool activate) {
    // Recorded even without a widget, so IsVisible and GetLong also answer when there is no
    // display.
    native.visible = visible;
    if (native.widget == nullptr) {
        return;
    }
    if (visible) {
        // Set before the show, because the hint counts at the moment the window is mapped.
        gtk_window_set_focus_on_map(GTK_WINDOW(native.widget), activate);
        gtk_widget_show(native.widget);
        // Asked for again after the show, as the window manager may have picked a place of its
        // own.
        gtk_window_move(GTK_WINDOW(native.widget), native.x, native.y);
    } else {
        gtk_widget_hide(native.widget);
    }
}

bool CGtkWindowSystem::SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                   int width, int height, std::uint32_t flags) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    // The SWP_NO flags switch steps off. With SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW the place
    // and size stay, the order step still runs, and the window is shown with focus because
    // SWP_NOACTIVATE is not set.
    if ((flags & SWP_NOMOVE) == 0) {
        native->x = x, native->y = y;
        if (native->widget != nullptr) {
            gtk_window_move(GTK_WINDOW(native->widget), x, y);
        }
    }
    if ((flags & SWP_NOSIZE) == 0) {
        native->width = width, native->height = height;
        if (native->widget != nullptr) {
            gtk_window_resize(GTK_WINDOW(native->widget), width, height);
        }
    }
    if ((flags & SWP_NOZORDER) == 0) {
        if (insertAfter == InsertAfterTopmost()) {
            native->exStyle |= WS_EX_TOPMOST;
        }
        ApplyExStyle(*native);
    }
    // Comes last, so the window appears with its new place and size. If both flags are given,
    // showing wins.
    if ((flags & SWP_SHOWWINDOW) != 0) {
        SetVisible(*native, true, (flags & SWP_NOACTIVATE) == 0);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        SetVisible(*native, false, false);
    }
    return true;
}

bool CGtkWindowSystem::Show(WindowHandle window, int command) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    // The result is the earlier visibility, not success: showing a hidden window returns false.
    const bool wasVisible = native->visible;
    switch (command) {
        case SW_HIDE:
            SetVisible(*native, false, false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // A minimized window counts as visible, so it is shown first, without taking the
            // focus.
            SetVisible(*native, true, false);
            if (native->widget != nullptr) {
                gtk_window_iconify(GTK_WINDOW(native->widget));
            }
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            SetVisible(*native, true, false);
            break;
        default:
            SetVisible(*native, true, true);
            break;
    }
    return wasVisible;
}

bool CGtkWindowSystem::Update(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    if (native->widget != nullptr) {
        // Only queues the redraw; the drawing happens later in the main loop, not before this
        // returns.
        gtk_widget_queue_draw(native->widget);
    }
    return true;
}

bool CGtkWindowSystem::IsVisible(WindowHandle window) {
    NativeWindow* native = Find(window);
    return native != nullptr && native->visible;
}

// Can be called from any thread. The handle is not checked here, so true means queued, not
// delivered.
bool CGtkWindowSystem::Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(WindowMessage{window, message, wParam, lParam});
    }
    // Wakes a main loop blocked in poll; the wake-up stays pending when the
    // loop is not waiting yet, so no message is left behind.
    g_main_context_wakeup(nullptr);
    return true;
}

LResult CGtkWindowSystem::Send(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return 0;
    }
    // Runs at once on the caller's stack and so overtakes messages still waiting in the queue.
    return native->procedure(window, message, wParam, lParam);
}

// WM_CLOSE destroys the window only if it gets this far; a procedure that handles the message
// itself can keep the window open.
LResult CGtkWindowSystem::DefaultProcedure(WindowHandle window, MessageId message, WParam, LParam) {
    if (message == WM_CLOSE) {
        DestroyNativeWindow(window);
    }
    return 0;
}

void CGtkWindowSystem::PostQuit(int exitCode) {
    // Goes through the queue like other messages, so those posted earlier are handled before the
    // loop ends.
    Post(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

void CGtkWindowSystem::RunOnUiThread(std::function<void()> work) {
    auto* pending = new std::function<void()>(std::move(work));
    // The source owns the heap copy of the work, and the last function deletes it when the source
    // goes away, whether or not it ran. RunMessageLoop empties its queue before it runs GLib
    // sources, so messages already posted come first.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        pending, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool CGtkWindowSystem::PopQueued(WindowMessage& message) {
    // Held only while the message is copied out. The procedure runs after the release and can call
    // Post, which takes the same lock.
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_queue.empty()) {
        return false;
    }
    message = m_queue.front();
    m_queue.pop_front();
    return true;
}

void CGtkWindowSystem::Dispatch(const WindowMessage& message) {
    NativeWindow* native = Find(message.hwnd);
    // A message with no record for its window, such as one posted to a null handle, is dropped.
    if (native != nullptr) {
        native->procedure(message.hwnd, message.message, message.wParam, message.lParam);
    }
}

gboolean CGtkWindowSystem::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
    // The window manager's close button becomes WM_CLOSE; the form decides.
    auto* native = static_cast<NativeWindow*>(data);
    native->owner->Post(ToHandle(native), WM_CLOSE, 0, 0);
    // TRUE stops GTK's own handling, which would destroy the widget while the record still points
    // to it.
    return TRUE;
}

gboolean CGtkWindowSystem::OnTerminationSignal(gpointer data) {
    // A termination request closes every window the way the player would.
    auto* self = static_cast<CGtkWindowSystem*>(data);
    // Post only queues, so the map does not change during this walk. GLib calls this handler from
    // the main loop, not inside the signal itself, so taking the queue lock is allowed.
    for (const auto& entry : self->m_windows) {
        self->Post(entry.first, WM_CLOSE, 0, 0);
    }
    return G_SOURCE_CONTINUE;
}

int CGtkWindowSystem::RunMessageLoop(CMessageFilter* filter) {
    const guint interruptSource = g_unix_signal_add(SIGINT, &OnTerminationSignal, this);
    const guint terminateSource = g_unix_signal_add(SIGTERM, &OnTerminationSignal, this);
    int exitCode = 0;
    for (;;) {
        WindowMessage message;
        if (PopQueued(message)) {
            // Tested before the filter, which therefore cannot hold back the end of the loop.
            if (message.message == WM_QUIT) {
                exitCode = static_cast<int>(message.wParam);
                break;
            }
            // A true result from the filter means it has dealt with the message, and the procedure
            // does not see it.
            if (filter == nullptr || !filter->PreTranslateMessage(message)) {
                Dispatch(message);
            }
            continue;
        }
        // Reached only with an empty queue. It blocks until GLib has an event or Post wakes it,
        // then the queue is looked at again.
        g_main_context_iteration(nullptr, TRUE);
    }
    // The sources hold a pointer to this object and would otherwise stay active after the loop.
    g_source_remove(interruptSource);
    g_source_remove(terminateSource);
    return exitCode;
}

int CGtkWindowSystem::ShowMessageBox(WindowHandle owner, const std::wstring& text,
                                     const std::wstring& caption, std::uint32_t type) {
    // The low four bits name the button set. MB_YESNO | MB_DEFBUTTON2 is 0x104: the mask leaves 4,
    // a yes/no box, and the 0x100 bit makes No the default. Other sets than MB_YESNO get a single
    // OK button.
    const bool yesNo = (type & 0x0F) == MB_YESNO;
    const int defaultAnswer = yesNo ? ((type & MB_DEFBUTTON2) != 0 ? IDNO : IDYES) : IDOK;
    if (!m_toolkitReady) {
        return defaultAnswer;
    }
    NativeWindow* parent = Find(owner);
    GtkWidget* dialog = gtk_message_dialog_new(
        parent != nullptr && parent->widget != nullptr ? GTK_WINDOW(parent->widget) : nullptr,
        GTK_DIALOG_MODAL, yesNo ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
        yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", EncodeUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), EncodeUtf8(caption).c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), defaultAnswer == IDNO    ? GTK_RESPONSE_NO
                                                        : defaultAnswer == IDYES ? GTK_RESPONSE_YES
                                                                                 : GTK_RESPONSE_OK);
    // Runs a nested GLib loop that does not read m_queue, so posted messages wait until the dialog
    // is closed.
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    switch (response) {
        case GTK_RESPONSE_YES:
            return IDYES;
        case GTK_RESPONSE_NO:
            return IDNO;
        case GTK_RESPONSE_OK:
            return IDOK;
        default:
            // Closing the dialog without a button counts as No, even where Yes is the default.
            return yesNo ? IDNO : IDOK;
    }
}

}  // namespace gtkplatform
