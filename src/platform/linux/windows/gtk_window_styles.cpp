// The window system's styles: the title, GetWindowLong and SetWindowLong of
// the style bits, and what the extended style and the topmost insert-after
// values ask of the window manager (taskbar and pager, kept above).

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

namespace {

// SetWindowPos's HWND_NOTOPMOST.
const WindowHandle kInsertAfterNoTopmost =
    reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(-2));

}  // namespace

bool CGtkWindowSystem::SetTitle(WindowHandle window, const std::wstring& title) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    record->title = title;
    if (record->kind == WindowKind::TopLevel && record->widget != nullptr) {
        gtk_window_set_title(GTK_WINDOW(record->widget), EncodeUtf8(title).c_str());
    }
    return true;
}

std::int32_t CGtkWindowSystem::GetLong(WindowHandle window, int index) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return 0;
    }
    const std::uint32_t visibleBit = record->visible ? WS_VISIBLE : 0;
    switch (index) {
        case GWL_STYLE:
            return static_cast<std::int32_t>(record->style | visibleBit);
        case GWL_EXSTYLE:
            return static_cast<std::int32_t>(record->exStyle);
        default:
            return 0;
    }
}

std::int32_t CGtkWindowSystem::SetLong(WindowHandle window, int index, std::int32_t value) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return 0;
    }
    const std::int32_t previous = GetLong(window, index);
    if (index == GWL_STYLE) {
        record->style = static_cast<std::uint32_t>(value) & ~static_cast<std::uint32_t>(WS_VISIBLE);
        if (record->kind == WindowKind::TopLevel && record->widget != nullptr) {
            gtk_window_set_decorated(GTK_WINDOW(record->widget),
                                     (record->style & WS_CAPTION) == WS_CAPTION);
        }
    } else if (index == GWL_EXSTYLE) {
        record->exStyle = static_cast<std::uint32_t>(value);
        ApplyExStyle(*record);
    }
    return previous;
}

void CGtkWindowSystem::ApplyExStyle(const GtkWindowRecord& record) {
    if (record.kind != WindowKind::TopLevel || record.widget == nullptr) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(record.widget);
    const bool skip =
        (record.exStyle & WS_EX_TOOLWINDOW) != 0 && (record.exStyle & WS_EX_APPWINDOW) == 0;
    gtk_window_set_skip_taskbar_hint(window, skip);
    gtk_window_set_skip_pager_hint(window, skip);
    gtk_window_set_keep_above(window, (record.exStyle & WS_EX_TOPMOST) != 0);
}

void CGtkWindowSystem::ApplyTopmost(GtkWindowRecord& record, WindowHandle insertAfter) {
    if (insertAfter == InsertAfterTopmost()) {
        record.exStyle |= WS_EX_TOPMOST;
        ApplyExStyle(record);
    } else if (insertAfter == kInsertAfterNoTopmost) {
        record.exStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
        ApplyExStyle(record);
    }
}

}  // namespace gtkplatform
