// The window system's painting calls (UpdateWindow, RedrawWindow and the
// drawing's IWindowSurfaces) on the painting and shape owners.

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

bool CGtkWindowSystem::Update(WindowHandle window) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    m_owners.painting.Update(*record);
    return true;
}

bool CGtkWindowSystem::RedrawWindow(WindowHandle window, const WindowRect* area,
                                    std::uint32_t flags) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    m_owners.painting.Redraw(*record, area, flags);
    return true;
}

cairo_t* CGtkWindowSystem::PaintContext(WindowHandle window) {
    return Find(window) == nullptr ? nullptr : m_owners.painting.PaintContext(window);
}

cairo_surface_t* CGtkWindowSystem::WindowSurface(WindowHandle window) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr || record->kind == WindowKind::Registered) {
        return nullptr;
    }
    return m_owners.painting.Picture(*record);
}

void CGtkWindowSystem::WindowSurfaceChanged(WindowHandle window) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr || record->kind == WindowKind::Registered) {
        return;
    }
    m_owners.shapes.Update(*record);
    m_owners.painting.ShowPicture(*record, nullptr);
}

bool CGtkWindowSystem::SetLayeredPicture(WindowHandle window, cairo_surface_t* source, int sourceX,
                                         int sourceY, const WindowPoint* screenPosition,
                                         const WindowSize& size) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr || !IsLayeredTopLevel(*record) || source == nullptr) {
        return false;
    }
    m_owners.placement.Resize(*record, size.width, size.height);
    if (screenPosition != nullptr) {
        m_owners.placement.MoveTo(*record, screenPosition->x, screenPosition->y, true);
        record = Find(window);
        if (record == nullptr) {
            return true;
        }
    }
    m_owners.painting.TakePicture(*record, source, sourceX, sourceY);
    m_owners.shapes.DropColorKey(*record);
    m_owners.shapes.Update(*record);
    m_owners.painting.ShowPicture(*record, nullptr);
    return true;
}

bool CGtkWindowSystem::SetColorKey(WindowHandle window, bool keyed, ColorRef key) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr || !IsLayeredTopLevel(*record)) {
        return false;
    }
    m_owners.shapes.SetColorKey(*record, keyed, key);
    m_owners.painting.PaintItself(*record);
    m_owners.shapes.Update(*record);
    return true;
}

}  // namespace gtkplatform
