// The late start of GTK (see EnsureToolkit in gtk_window_system.h): the
// display is opened at the first call that needs the screen, and the windows
// made before then get their widgets and the state they were given.

#include <algorithm>
#include <vector>

#include "platform/linux/windows/gtk_backend_choice.h"
#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/icon_resource.h"

namespace gtkplatform {

bool CGtkWindowSystem::EnsureToolkit() {
    if (!StartToolkit()) {
        return false;
    }
    if (!m_lateWidgetsMade) {
        m_lateWidgetsMade = true;
        for (const auto& entry : m_classes) {
            if (m_classIcons.empty() && entry.second.iconResourceId != 0) {
                m_classIcons = LoadIconImages(entry.second.iconResourceId);
            }
        }
        // Message boxes and menus carry the program's icon too.
        SetWindowIcons(nullptr);
        CreateLateWidgets();
    }
    return true;
}

bool CGtkWindowSystem::StartToolkit() {
    if (m_toolkitReady || !m_toolkitWanted || m_toolkitTried) {
        return m_toolkitReady;
    }
    // Tried once: without a display the run ends, or, where it may, goes
    // on headless.
    m_toolkitTried = true;
    if (!StartToolkitOnX11()) {
        if (m_endWithoutDisplay) {
            EndForWantOfX11Display();
        }
        return false;
    }
    m_toolkitReady = true;
    gdk_event_handler_set(&CGtkWindowSystem::OnGdkEvent, this, nullptr);
    m_owners.shapes.WatchCompositing();
    return true;
}

bool CGtkWindowSystem::WaitsForItsOwner(GtkWindowRecord& record,
                                        const std::vector<GtkWindowRecord*>& pending) {
    GtkWindowRecord* owner = Find(record.parent);
    return owner != nullptr && owner->widget == nullptr && owner != &record &&
           std::find(pending.begin(), pending.end(), owner) != pending.end();
}

void CGtkWindowSystem::CreateLateTopLevels() {
    // Owners before the windows they own (CreateWidgets makes an owned
    // window transient for an owner that has its widget).
    std::vector<GtkWindowRecord*> pending;
    for (const auto& entry : m_owners.table) {
        if (entry.second->kind == WindowKind::TopLevel && entry.second->widget == nullptr) {
            pending.push_back(entry.second.get());
        }
    }
    while (!pending.empty()) {
        const std::size_t before = pending.size();
        for (auto it = pending.begin(); it != pending.end();) {
            if (WaitsForItsOwner(**it, pending)) {
                ++it;
                continue;
            }
            CreateWidgets(**it);
            ApplyExStyle(**it);
            it = pending.erase(it);
        }
        if (pending.size() == before) {
            // Owners in a cycle cannot happen; make the rest without order.
            for (GtkWindowRecord* record : pending) {
                CreateWidgets(*record);
                ApplyExStyle(*record);
            }
            pending.clear();
        }
    }
}

void CGtkWindowSystem::CreateLateWidgets() {
    // Top-level windows first: their children go into them.
    CreateLateTopLevels();
    for (const auto& entry : m_owners.table) {
        GtkWindowRecord& record = *entry.second;
        if (record.kind == WindowKind::Child && record.widget == nullptr &&
            TopLevelOf(&record) != nullptr) {
            CreateWidgets(record);
            gtk_widget_set_visible(record.widget, record.visible);
        }
    }
    // What was shown, layered or keyed before now reaches the screen.
    for (const auto& entry : m_owners.table) {
        GtkWindowRecord& record = *entry.second;
        if (record.kind == WindowKind::TopLevel && record.widget != nullptr) {
            m_owners.shapes.Update(record);
            if (record.visible) {
                m_owners.placement.UpdateMapping(record, record.activateOnMap);
            }
        }
    }
}

}  // namespace gtkplatform
