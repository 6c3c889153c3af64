#pragma once
// A helper of CGtkWindowSystem: the main thread's queue of posted messages and
// handed-over work, like a Windows thread queue: a GLib source on the default
// main context, so every loop that runs that context (the message loop, a
// modal dialog, a menu, a drag) takes the entries out in the order they were
// put in.
//
// Cannot: queue for another thread: the process has this one queue, the main
// thread's.

#include <glib.h>

#include <deque>
#include <functional>
#include <mutex>

#include "platform/window_types.h"

namespace gtkplatform {

class CGtkMessageQueue {
public:
    // Receives each entry on the main thread, one per dispatch of the source.
    using MessageSink = std::function<void(const WindowMessage&)>;

    explicit CGtkMessageQueue(MessageSink sink);
    ~CGtkMessageQueue();
    CGtkMessageQueue(const CGtkMessageQueue&) = delete;
    CGtkMessageQueue& operator=(const CGtkMessageQueue&) = delete;

    // Both are safe from any thread.
    void PostMessage(const WindowMessage& message);
    void PostWork(std::function<void()> work);

    // Takes the next entry out and handles it; false when the queue is empty.
    bool DispatchOne();

private:
    struct Entry {
        WindowMessage message;
        std::function<void()> work;  // set for handed-over work
    };
    struct Source {
        GSource base;
        CGtkMessageQueue* queue;
    };

    void Push(Entry entry);
    bool HasEntries();
    static gboolean Prepare(GSource* source, gint* timeout);
    static gboolean Check(GSource* source);
    static gboolean Dispatch(GSource* source, GSourceFunc, gpointer);

    MessageSink m_sink;
    std::mutex m_lock;
    std::deque<Entry> m_entries;
    GSource* m_source = nullptr;
};

}  // namespace gtkplatform
