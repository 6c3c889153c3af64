/*
 * Ties the release of C handles to C++ scope. CHandleOwner gets its release function as a template
 * argument, while CObjectRef drops one GObject reference. Both take over the pointer they are
 * given without adding a reference, pass it on by move, and release through Reset. A null pointer
 * means empty and is not released.
 */
#pragma once
// Small owners of the GLib, GTK and cairo handles of the Linux window and
// drawing backend; each releases its handle once and cannot be copied.

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <utility>

namespace gtkplatform {

template <typename T, void (*Free)(T*)>
class CHandleOwner {
public:
    CHandleOwner() = default;
    explicit CHandleOwner(T* handle) : m_handle(handle) {}
    ~CHandleOwner() { Reset(); }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;
    CHandleOwner(CHandleOwner&& other) noexcept : m_handle(other.Release()) {}
    CHandleOwner& operator=(CHandleOwner&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    T* Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Ownership passes to the caller; the destructor then finds null and frees nothing.
    T* Release() { return std::exchange(m_handle, nullptr); }
    // The new handle is stored before the old one is freed, so Get does not return the old pointer
    // while Free runs. Do not pass the handle already held: it would be freed and still kept.
    void Reset(T* handle = nullptr) {
        T* old = std::exchange(m_handle, handle);
        if (old != nullptr) {
            Free(old);
        }
    }

private:
    T* m_handle = nullptr;
};

// A reference to any GObject (cursors, pixbufs, layouts).
template <typename T>
class CObjectRef {
public:
    CObjectRef() = default;
    // Takes over a reference the caller owns; a borrowed object needs g_object_ref first, as the
    // destructor drops one.
    explicit CObjectRef(T* object) : m_object(object) {}
    ~CObjectRef() { Reset(); }
    CObjectRef(const CObjectRef&) = delete;
    CObjectRef& operator=(const CObjectRef&) = delete;
    CObjectRef(CObjectRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CObjectRef& operator=(CObjectRef&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.m_object, nullptr));
        }
        return *this;
    }

    T* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void Reset(T* object = nullptr) {
        T* old = std::exchange(m_object, object);
        if (old != nullptr) {
            g_object_unref(old);
        }
    }

private:
    T* m_object = nullptr;
};

using CCairoSurface = CHandleOwner<cairo_surface_t, &cairo_surface_destroy>;
using CCairoContext = CHandleOwner<cairo_t, &cairo_destroy>;
using CCairoRegion = CHandleOwner<cairo_region_t, &cairo_region_destroy>;
using CFontDescription = CHandleOwner<PangoFontDescription, &pango_font_description_free>;

}  // namespace gtkplatform
