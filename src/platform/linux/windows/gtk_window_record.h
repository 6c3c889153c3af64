#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// The record every window of the GTK window system has, and the table of
// them by handle. What only some windows need (a picture, a shape, a move
// under way, full screen, pointer tracking) sits with the owner of that
// concern, kept by the same handle.

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>

#include "platform/window_system.h"

namespace gtkplatform {

struct GtkWindowOwners;

enum class WindowKind {
    TopLevel,   // a GtkWindow of the shared class
    Child,      // a drawing area of the shared class in its top-level window
    Registered  // a GTK widget given a handle (the browser's view)
};

struct GtkWindowRecord {
    // Every owner of the window system, for the GTK signal handlers, whose
    // data is the record.
    GtkWindowOwners* owners = nullptr;
    WindowKind kind = WindowKind::TopLevel;
    WindowHandle parent = nullptr;
    GtkWidget* widget = nullptr;     // the GtkWindow, a child's drawing area or a registered widget
    GtkWidget* container = nullptr;  // top-level windows: the GtkFixed of the client area
    platform::WindowProcedure procedure = nullptr;
    std::uint32_t classStyle = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    // The client origin on screen (top-level) or in the parent, and size.
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;        // what IsVisible reports
    bool minimized = false;      // Windows' WS_MINIMIZE: kept while hidden
    bool mapped = false;         // shown by GTK; false while parked off the screen
    bool placed = false;         // moved or shown since its creation
    bool activateOnMap = false;  // activated while parked: take the focus when it appears
    bool destroying = false;
    std::wstring title;
};

inline bool IsLayered(const GtkWindowRecord& record) {
    return (record.exStyle & WS_EX_LAYERED) != 0;
}

inline bool IsLayeredTopLevel(const GtkWindowRecord& record) {
    return record.kind == WindowKind::TopLevel && IsLayered(record);
}

class CGtkWindowTable {
public:
    using Records = std::map<WindowHandle, std::unique_ptr<GtkWindowRecord>>;

    // The handle of a window is its record's address.
    static WindowHandle HandleOf(const GtkWindowRecord* record) {
        return reinterpret_cast<WindowHandle>(const_cast<GtkWindowRecord*>(record));
    }

    GtkWindowRecord& Add(std::unique_ptr<GtkWindowRecord> record);
    void Remove(WindowHandle window) { m_records.erase(window); }
    void Clear() { m_records.clear(); }

    GtkWindowRecord* Find(WindowHandle window) const;
    GtkWindowRecord* FindByWidget(GtkWidget* widget) const;
    // The top-level window a window is in (itself for a top-level one).
    GtkWindowRecord* TopLevelOf(GtkWindowRecord* record) const;

    bool Empty() const { return m_records.empty(); }
    Records::const_iterator begin() const { return m_records.begin(); }
    Records::const_iterator end() const { return m_records.end(); }

private:
    Records m_records;
};

}  // namespace gtkplatform
