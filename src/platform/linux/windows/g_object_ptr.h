#pragma once
// A helper of the GTK and WebKit backends: owns one reference to a GObject,
// released with the owner, never copied.

#include <glib-object.h>

#include <utility>

namespace gtkplatform {

template <typename T>
class CGObjectPtr {
public:
    CGObjectPtr() = default;
    // Takes over a reference the caller owns (a new object, or one already
    // referenced for this owner).
    explicit CGObjectPtr(T* owned) : m_object(owned) {}
    ~CGObjectPtr() { Reset(); }

    CGObjectPtr(const CGObjectPtr&) = delete;
    CGObjectPtr& operator=(const CGObjectPtr&) = delete;
    CGObjectPtr(CGObjectPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CGObjectPtr& operator=(CGObjectPtr&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.m_object, nullptr));
        }
        return *this;
    }

    // Adds a reference of its own to an object that someone else owns; a
    // floating reference (a fresh widget) is sunk into this owner.
    static CGObjectPtr Share(T* object) {
        return CGObjectPtr(object != nullptr ? static_cast<T*>(g_object_ref_sink(object))
                                             : nullptr);
    }

    void Reset(T* owned = nullptr) {
        T* old = std::exchange(m_object, owned);
        if (old != nullptr) {
            g_object_unref(old);
        }
    }

    T* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace gtkplatform
