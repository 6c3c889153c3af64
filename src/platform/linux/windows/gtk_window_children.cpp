// The window system as the GTK child host (gtk_child_host.h): the browser's
// widget placed in a top-level window's container and given a handle.

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

GtkFixed* CGtkWindowSystem::ChildContainer(WindowHandle parent) {
    EnsureToolkit();
    GtkWindowRecord* record = Find(parent);
    if (record == nullptr || record->kind != WindowKind::TopLevel || record->container == nullptr) {
        return nullptr;
    }
    return GTK_FIXED(record->container);
}

bool CGtkWindowSystem::PrepareChild(WindowHandle parent) {
    GtkWindowRecord* record = Find(parent);
    return record != nullptr && record->kind == WindowKind::TopLevel && StartToolkit();
}

WindowHandle CGtkWindowSystem::RegisterChild(WindowHandle parent, GtkWidget* child) {
    EnsureToolkit();
    GtkWindowRecord* top = Find(parent);
    if (top == nullptr || top->kind != WindowKind::TopLevel || child == nullptr) {
        return nullptr;
    }
    auto record = std::make_unique<GtkWindowRecord>();
    record->kind = WindowKind::Registered;
    record->parent = parent;
    record->widget = child;
    record->visible = true;
    GtkWindowRecord& registered = AddRecord(std::move(record));
    // The layered parent's shape includes the child wherever it goes.
    g_signal_connect(child, "size-allocate",
                     G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer data) {
                         auto* self = static_cast<GtkWindowRecord*>(data);
                         self->owners->shapes.UpdateTopLevelOf(*self);
                     }),
                     &registered);
    // Released at the widget's end, so never later by a handle value that a
    // newer window may have been given meanwhile.
    g_signal_connect(child, "destroy", G_CALLBACK(&CGtkWindowSystem::OnRegisteredDestroyed),
                     &registered);
    m_owners.shapes.Update(*top);
    return HandleOf(&registered);
}

void CGtkWindowSystem::OnRegisteredDestroyed(GtkWidget*, gpointer data) {
    auto* record = static_cast<GtkWindowRecord*>(data);
    record->owners->system->UnregisterChild(HandleOf(record));
}

void CGtkWindowSystem::UnregisterChild(WindowHandle child) {
    GtkWindowRecord* record = Find(child);
    if (record == nullptr || record->kind != WindowKind::Registered) {
        return;
    }
    if (record->widget != nullptr) {
        g_signal_handlers_disconnect_by_data(record->widget, record);
    }
    const WindowHandle parent = record->parent;
    RemoveRecord(child);
    if (GtkWindowRecord* top = Find(parent)) {
        m_owners.shapes.Update(*top);
    }
}

}  // namespace gtkplatform
