// The open message boxes and popup menus (see gtk_window_dialogs.h), and the
// window system's MessageBoxW and TrackPopupMenu on them.

#include "platform/linux/windows/gtk_window_dialogs.h"

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/gtk_message_box.h"
#include "platform/linux/windows/gtk_popup_menu.h"
#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

int CGtkOpenDialogs::RunMessageBox(GtkWindow* parent, bool parentShown, bool keepAbove,
                                   const std::string& text, const std::string& caption,
                                   std::uint32_t type) {
    // A box opened from inside another one is added after it; list entries
    // keep their place while later ones come and go.
    GtkWidget*& open = m_messageBoxes.emplace_back(nullptr);
    const int answer = RunGtkMessageBox(parent, parentShown, keepAbove, text, caption, type, &open);
    m_messageBoxes.pop_back();
    return answer;
}

int CGtkOpenDialogs::RunMenu(const std::vector<platform::MenuItem>& items, int x, int y,
                             WindowHandle owner) {
    // Nested menus end before the ones they were opened from, so the list's
    // last entry is always this call's.
    OpenMenu& open = m_menus.emplace_back(OpenMenu{nullptr, owner});
    const int chosen = RunGtkPopupMenu(items, x, y, &open.menu);
    m_menus.pop_back();
    return chosen;
}

void CGtkOpenDialogs::CloseAll() {
    for (GtkWidget* box : m_messageBoxes) {
        if (box != nullptr) {
            CloseMessageBox(box);
        }
    }
    CloseMenusOf(nullptr);
}

void CGtkOpenDialogs::CloseMenusOf(WindowHandle owner) {
    for (const OpenMenu& open : m_menus) {
        if (open.menu != nullptr && (owner == nullptr || open.owner == owner)) {
            CloseGtkPopupMenu(open.menu);
        }
    }
}

int CGtkWindowSystem::ShowMessageBox(WindowHandle owner, const std::wstring& text,
                                     const std::wstring& caption, std::uint32_t type) {
    GtkWindowRecord* parent = TopLevelOf(Find(owner));
    if (!EnsureToolkit()) {
        return MessageBoxDefaultAnswer(type);
    }
    GtkWindow* parentWindow =
        parent != nullptr && parent->widget != nullptr ? GTK_WINDOW(parent->widget) : nullptr;
    const bool keepAbove = parent != nullptr && (parent->exStyle & WS_EX_TOPMOST) != 0;
    return m_dialogs.RunMessageBox(parentWindow, parent != nullptr && parent->mapped, keepAbove,
                                   EncodeUtf8(text), EncodeUtf8(caption), type);
}

int CGtkWindowSystem::TrackPopupMenu(const std::vector<platform::MenuItem>& items,
                                     std::uint32_t flags, int x, int y, WindowHandle owner) {
    if (!m_toolkitReady || items.empty()) {
        return 0;
    }
    const int chosen = m_dialogs.RunMenu(items, x, y, owner);
    if ((flags & TPM_RETURNCMD) != 0) {
        return chosen;
    }
    // Without TPM_RETURNCMD the owner gets the command as WM_COMMAND.
    if (chosen != 0 && Find(owner) != nullptr) {
        Post(owner, WM_COMMAND, static_cast<WParam>(chosen), 0);
    }
    return chosen != 0 ? 1 : 0;
}

}  // namespace gtkplatform
