// The window table of the GTK window system (see gtk_window_record.h).

#include "platform/linux/windows/gtk_window_record.h"

namespace gtkplatform {

GtkWindowRecord& CGtkWindowTable::Add(std::unique_ptr<GtkWindowRecord> record) {
    GtkWindowRecord& added = *record;
    m_records[HandleOf(&added)] = std::move(record);
    return added;
}

GtkWindowRecord* CGtkWindowTable::Find(WindowHandle window) const {
    const auto found = m_records.find(window);
    return found == m_records.end() ? nullptr : found->second.get();
}

GtkWindowRecord* CGtkWindowTable::FindByWidget(GtkWidget* widget) const {
    if (widget == nullptr) {
        return nullptr;
    }
    for (const auto& entry : m_records) {
        if (entry.second->widget == widget) {
            return entry.second.get();
        }
    }
    return nullptr;
}

GtkWindowRecord* CGtkWindowTable::TopLevelOf(GtkWindowRecord* record) const {
    while (record != nullptr && record->kind != WindowKind::TopLevel) {
        record = Find(record->parent);
    }
    return record;
}

}  // namespace gtkplatform
