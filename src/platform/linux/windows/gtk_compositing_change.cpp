// A compositor started or stopped while the launcher runs. The layered
// windows' shapes keep every pixel that is not fully transparent where a
// compositor blends, and only the mostly opaque ones where none does (an X
// server without one shows a half-transparent pixel dark); so each change
// builds the shapes again and shows the pictures anew. The windows keep the
// RGBA visual they were made with: an X server offers it whether or not a
// compositor runs, and a compositor that starts later blends it.

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

void CGtkWindowSystem::WatchCompositing() {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) {
        return;
    }
    g_signal_connect(screen, "composited-changed", G_CALLBACK(+[](GdkScreen*, gpointer data) {
                         static_cast<CGtkWindowSystem*>(data)->OnCompositingChanged();
                     }),
                     this);
}

void CGtkWindowSystem::OnCompositingChanged() {
    std::vector<WindowHandle> layered;
    for (const auto& entry : m_windows) {
        const NativeWindow& native = *entry.second;
        if (native.kind == Kind::TopLevel && native.widget != nullptr &&
            (native.exStyle & WS_EX_LAYERED) != 0) {
            layered.push_back(entry.first);
        }
    }
    for (WindowHandle window : layered) {
        NativeWindow* native = Find(window);
        if (native == nullptr) {
            continue;
        }
        UpdateShape(*native);
        ShowPicture(*native, nullptr);
        // The children (the browser) draw themselves again over it.
        gtk_widget_queue_draw(native->widget);
    }
}

}  // namespace gtkplatform
