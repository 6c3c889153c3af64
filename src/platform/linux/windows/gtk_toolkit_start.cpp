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
    for (const auto& entry : m_classes) {
        if (m_classIcons.empty() && entry.second.iconResourceId != 0) {
            m_classIcons = LoadIconImages(entry.second.iconResourceId);
        }
    }
    // Message boxes and menus carry the program's icon too.
    if (!m_classIcons.empty()) {
        GList* icons = nullptr;
        for (const CObjectRef<GdkPixbuf>& image : m_classIcons) {
            icons = g_list_append(icons, image.Get());
        }
        gtk_window_set_default_icon_list(icons);
        g_list_free(icons);
    }
    WatchCompositing();
    CreateLateWidgets();
    return true;
}

void CGtkWindowSystem::CreateLateWidgets() {
    // Top-level windows first (their children go into them), owners before
    // the windows they own (CreateWidgets makes an owned window transient for
    // an owner that has its widget).
    std::vector<NativeWindow*> pending;
    for (const auto& entry : m_windows) {
        if (entry.second->kind == Kind::TopLevel && entry.second->widget == nullptr) {
            pending.push_back(entry.second.get());
        }
    }
    while (!pending.empty()) {
        const std::size_t before = pending.size();
        for (auto it = pending.begin(); it != pending.end();) {
            NativeWindow* owner = Find((*it)->parent);
            if (owner != nullptr && owner->widget == nullptr && owner != *it &&
                std::find(pending.begin(), pending.end(), owner) != pending.end()) {
                ++it;
                continue;
            }
            CreateWidgets(**it);
            ApplyExStyle(**it);
            it = pending.erase(it);
        }
        if (pending.size() == before) {
            // Owners in a cycle cannot happen; make the rest without order.
            for (NativeWindow* native : pending) {
                CreateWidgets(*native);
                ApplyExStyle(*native);
            }
            pending.clear();
        }
    }
    for (const auto& entry : m_windows) {
        NativeWindow& native = *entry.second;
        if (native.kind == Kind::Child && native.widget == nullptr &&
            TopLevelOf(&native) != nullptr) {
            CreateWidgets(native);
            gtk_widget_set_visible(native.widget, native.visible);
        }
    }
    // What was shown, layered or keyed before now reaches the screen.
    for (const auto& entry : m_windows) {
        NativeWindow& native = *entry.second;
        if (native.kind == Kind::TopLevel && native.widget != nullptr) {
            UpdateShape(native);
            if (native.visible) {
                UpdateMapping(native, native.activateOnMap);
            }
        }
    }
}

}  // namespace gtkplatform
