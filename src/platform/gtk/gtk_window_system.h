/*
 * Declares the window system together with the state its calls share: the class table, the map
 * that owns the window records and the queue of posted messages. Callers hold only handles, which
 * Find turns into records. Post, PostQuit and RunOnUiThread may be called from other threads;
 * calls that touch the map or a widget take no lock and belong on the UI thread.
 */
#pragma once
// Windows of the shared class on GTK 3. Each window keeps the Windows style
// bits; GTK events become the same messages the Windows build receives, and
// posted messages go through a thread-safe queue into the GLib main loop.

#include <gtk/gtk.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/window_system.h"

namespace gtkplatform {

class CGtkWindowSystem : public platform::IWindowSystem {
public:
    CGtkWindowSystem();
    ~CGtkWindowSystem() override;

    void InitializeUiThread() override;
    void UninitializeUiThread() override;
    bool RegisterSharedClass(const platform::WindowClassInfo& info) override;
    WindowHandle CreateNativeWindow(std::uint32_t exStyle, const std::wstring& className,
                                    const std::wstring& title, std::uint32_t style, int x, int y,
                                    int width, int height, InstanceHandle instance) override;
    bool DestroyNativeWindow(WindowHandle window) override;
    bool SetTitle(WindowHandle window, const std::wstring& title) override;
    std::int32_t GetLong(WindowHandle window, int index) override;
    std::int32_t SetLong(WindowHandle window, int index, std::int32_t value) override;
    bool SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                     int height, std::uint32_t flags) override;
    bool Show(WindowHandle window, int command) override;
    bool Update(WindowHandle window) override;
    bool IsVisible(WindowHandle window) override;
    bool Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult Send(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                             LParam lParam) override;
    void PostQuit(int exitCode) override;
    void RunOnUiThread(std::function<void()> work) override;
    int RunMessageLoop(CMessageFilter* filter) override;
    int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t type) override;

private:
    // What the program has asked of a window, kept apart from GTK so that it also works without a
    // display. Place and size are the values last set here, not read back from the widget.
    struct NativeWindow {
        CGtkWindowSystem* owner = nullptr;
        // Null when GTK found no display; test it before each GTK call.
        GtkWidget* widget = nullptr;
        platform::WindowProcedure procedure = nullptr;
        std::uint32_t style = 0;
        std::uint32_t exStyle = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool visible = false;
        bool destroying = false;
        std::wstring title;
    };

    // The pointer is good only until the window is destroyed. A procedure may do that, so look the
    // window up again after calling one.
    NativeWindow* Find(WindowHandle window);
    void ApplyExStyle(NativeWindow& native);
    void SetVisible(NativeWindow& native, bool visible, bool activate);
    void Dispatch(const WindowMessage& message);
    bool PopQueued(WindowMessage& message);
    static gboolean OnDeleteEvent(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnTerminationSignal(gpointer data);

    bool m_toolkitReady = false;
    std::map<std::wstring, platform::WindowClassInfo> m_classes;
    // Records are held by pointer because their addresses serve as handles and as signal data, and
    // must not change.
    std::map<WindowHandle, std::unique_ptr<NativeWindow>> m_windows;
    // Holds one reference, released in the destructor.
    GdkPixbuf* m_classIcon = nullptr;
    // Guards m_queue alone; do not hold it while calling a procedure.
    std::mutex m_queueLock;
    std::deque<WindowMessage> m_queue;
};

}  // namespace gtkplatform
