#pragma once
// The browser view's event source: an ordered list of handlers, each binding
// a window object to one of its member functions taking (id, wparam, lparam).
// The source owns its handlers.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window_types.h"

using UINT = std::uint32_t;
// The events' parameters carry pointers (the view, the title text, the
// external object's slot), so both are pointer-sized: 32-bit values would cut
// them in a 64-bit program.
using NotifyWParam = WParam;
using NotifyParam = LParam;

// Browser events (id, wparam, lparam).
inline constexpr UINT WN_DOCUMENT_COMPLETE = 0;
inline constexpr UINT WN_NAVIGATE_ERROR = 1;
inline constexpr UINT WN_GET_EXTERNAL = 2;
inline constexpr UINT WN_BEFORE_NAVIGATE = 7;
inline constexpr UINT WN_NAVIGATE_COMPLETE = 8;
inline constexpr UINT WN_TITLE_CHANGE = 9;
// The engine's page process ended; lparam is the view. The next Navigate or
// Refresh loads in a new process.
inline constexpr UINT WN_PROCESS_TERMINATED = 10;

// The page asks for full screen (wparam 1) or has left it (wparam 0); a
// subscriber takes a request by setting the view's m_acceptFullScreen.
inline constexpr UINT WN_FULL_SCREEN = 11;

class ICWebNotifyEventHandler {
public:
    virtual void Notify(UINT id, NotifyWParam wparam, NotifyParam lparam) = 0;
    virtual ~ICWebNotifyEventHandler() = default;
};

template <typename T, typename Method, typename Interface>
class CEventHandler : public Interface {
public:
    void Notify(UINT, NotifyWParam, NotifyParam) override {}
};

template <typename T, typename Method>
class CCWebNotifyEventHandler : public CEventHandler<T, Method, ICWebNotifyEventHandler> {
public:
    CCWebNotifyEventHandler(T* owner, Method handler) : m_owner(owner), m_handler(handler) {}
    void Notify(UINT id, NotifyWParam wparam, NotifyParam lparam) override {
        (m_owner->*m_handler)(id, wparam, lparam);
    }

private:
    T* m_owner;
    Method m_handler;
};

class CWebNotify {
public:
    // Appends a handler calling the owner's member function; there is no
    // unsubscribe.
    template <typename T>
    void Subscribe(T* owner, void (T::*handler)(UINT, NotifyWParam, NotifyParam)) {
        m_handlers.push_back(
            std::make_unique<
                CCWebNotifyEventHandler<T, void (T::*)(UINT, NotifyWParam, NotifyParam)>>(owner,
                                                                                          handler));
    }
    // Calls every handler, first subscribed first, synchronously.
    void Fire(UINT id, NotifyWParam wparam, NotifyParam lparam) {
        for (const auto& handler : m_handlers) {
            if (handler) {
                handler->Notify(id, wparam, lparam);
            }
        }
    }
    bool Empty() const { return m_handlers.empty(); }

private:
    std::vector<std::unique_ptr<ICWebNotifyEventHandler>> m_handlers;
};
