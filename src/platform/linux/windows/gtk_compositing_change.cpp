// A compositor started or stopped while the launcher runs. The layered
// windows' shapes keep every pixel that is not fully transparent where a
// compositor blends, and only the mostly opaque ones where none does (an X
// server without one shows a half-transparent pixel dark); so each change
// builds the shapes again and shows the pictures anew. The windows keep the
// RGBA visual they were made with: an X server offers it whether or not a
// compositor runs, and a compositor that starts later blends it.

#include <vector>

#include "platform/linux/windows/gtk_window_shape.h"

namespace gtkplatform {

void CGtkWindowShapes::WatchCompositing() {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) {
        return;
    }
    g_signal_connect(screen, "composited-changed", G_CALLBACK(+[](GdkScreen*, gpointer data) {
                         static_cast<CGtkWindowShapes*>(data)->OnCompositingChanged();
                     }),
                     this);
}

void CGtkWindowShapes::OnCompositingChanged() {
    std::vector<WindowHandle> layered;
    for (const auto& entry : m_table) {
        const GtkWindowRecord& record = *entry.second;
        if (IsLayeredTopLevel(record) && record.widget != nullptr) {
            layered.push_back(entry.first);
        }
    }
    for (WindowHandle window : layered) {
        GtkWindowRecord* record = m_table.Find(window);
        if (record == nullptr) {
            continue;
        }
        Update(*record);
        m_painting.ShowPicture(*record, nullptr);
        // The children (the browser) draw themselves again over it.
        gtk_widget_queue_draw(record->widget);
    }
}

}  // namespace gtkplatform
