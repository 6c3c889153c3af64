// The GLib source behind posted messages and handed-over work. Any thread
// may put entries in; the main context's owner takes them out.

#include "platform/linux/windows/gtk_message_queue.h"

#include <utility>

namespace gtkplatform {

namespace {

GSourceFuncs g_queueFuncs = {};

}  // namespace

CGtkMessageQueue::CGtkMessageQueue(MessageSink sink) : m_sink(std::move(sink)) {
    g_queueFuncs.prepare = &CGtkMessageQueue::Prepare;
    g_queueFuncs.check = &CGtkMessageQueue::Check;
    g_queueFuncs.dispatch = &CGtkMessageQueue::Dispatch;
    m_source = g_source_new(&g_queueFuncs, sizeof(Source));
    reinterpret_cast<Source*>(m_source)->queue = this;
    g_source_set_name(m_source, "window message queue");
    g_source_set_priority(m_source, G_PRIORITY_DEFAULT);
    // A handler that opens a modal dialog runs a nested loop, which must
    // still take the entries posted meanwhile.
    g_source_set_can_recurse(m_source, TRUE);
    g_source_attach(m_source, nullptr);
}

CGtkMessageQueue::~CGtkMessageQueue() {
    g_source_destroy(m_source);
    g_source_unref(m_source);
}

void CGtkMessageQueue::PostMessage(const WindowMessage& message) {
    Push(Entry{message, nullptr});
}

void CGtkMessageQueue::PostWork(std::function<void()> work) {
    Push(Entry{WindowMessage{}, std::move(work)});
}

void CGtkMessageQueue::Push(Entry entry) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_entries.push_back(std::move(entry));
    }
    // Wakes a loop blocked in poll; the wake-up stays pending when the loop
    // is not waiting yet, so no entry is left behind.
    g_main_context_wakeup(nullptr);
}

bool CGtkMessageQueue::HasEntries() {
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_entries.empty();
}

bool CGtkMessageQueue::DispatchOne() {
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_entries.empty()) {
            return false;
        }
        entry = std::move(m_entries.front());
        m_entries.pop_front();
    }
    if (entry.work) {
        entry.work();
    } else {
        m_sink(entry.message);
    }
    return true;
}

gboolean CGtkMessageQueue::Prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return reinterpret_cast<Source*>(source)->queue->HasEntries();
}

gboolean CGtkMessageQueue::Check(GSource* source) {
    return reinterpret_cast<Source*>(source)->queue->HasEntries();
}

gboolean CGtkMessageQueue::Dispatch(GSource* source, GSourceFunc, gpointer) {
    // One entry per dispatch, so input and redraws interleave with a long
    // queue as they do on Windows.
    reinterpret_cast<Source*>(source)->queue->DispatchOne();
    return G_SOURCE_CONTINUE;
}

}  // namespace gtkplatform
