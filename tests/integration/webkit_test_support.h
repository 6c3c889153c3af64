#pragma once
// What the WebKit tests share: GTK on the test run's shared virtual display,
// a window standing in for the window system's, the main loop run until a
// condition holds, a script's result from the page, and the devsite's route
// text.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/windows/gtk_child_host.h"

// Many test processes connect to the display at once; under load a
// connection is now and then refused, so the opening is tried again for a
// few seconds before a test gives up.
inline bool OpenTestDisplay() {
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (gtk_init_check(nullptr, nullptr)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// Runs the main loop until done answers true or the time is up.
inline bool WaitFor(const std::function<bool()>& done, guint milliseconds = 20000) {
    bool expired = false;
    const guint timer = g_timeout_add(
        milliseconds,
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    while (!done() && !expired) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (!expired) {
        g_source_remove(timer);
    }
    return done();
}

// Lets the main loop run for a while, for what must not happen.
inline void Pump(guint milliseconds) {
    WaitFor([] { return false; }, milliseconds);
}

// Runs the script in the view's page and gives its result as text; a
// script that gives no result within the waiting time fails the test.
inline std::string EvaluateInPage(WebKitWebView* view, const std::string& script) {
    struct Result {
        bool done = false;
        std::string text;
    } result;
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer user) {
            auto* out = static_cast<Result*>(user);
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr);
            if (value != nullptr) {
                char* text = jsc_value_to_string(value);
                out->text = text;
                g_free(text);
                g_object_unref(value);
            }
            out->done = true;
        },
        &result);
    EXPECT_TRUE(WaitFor([&] { return result.done; }));
    return result.text;
}

// The parent window the tests create their browsers in, and the handle the
// host gives the browser's view.
inline const WindowHandle kTestParent = reinterpret_cast<WindowHandle>(0x100);
inline const WindowHandle kTestChild = reinterpret_cast<WindowHandle>(0x200);

// A top-level window with a fixed container, standing in for the window
// system's windows; it records the views registered with it.
class TestWindowHost : public gtkplatform::IGtkChildHost {
public:
    TestWindowHost() {
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        m_fixed = gtk_fixed_new();
        gtk_container_add(GTK_CONTAINER(m_window), m_fixed);
        gtk_window_set_default_size(GTK_WINDOW(m_window), 800, 600);
        gtk_widget_show_all(m_window);
    }
    TestWindowHost(const TestWindowHost&) = delete;
    TestWindowHost& operator=(const TestWindowHost&) = delete;
    ~TestWindowHost() override { gtk_widget_destroy(m_window); }

    GtkFixed* ChildContainer(WindowHandle parent) override {
        return parent == kTestParent ? GTK_FIXED(m_fixed) : nullptr;
    }
    bool PrepareChild(WindowHandle parent) override { return parent == kTestParent; }
    WindowHandle RegisterChild(WindowHandle parent, GtkWidget* child) override {
        registered.push_back(child);
        return parent == kTestParent ? kTestChild : nullptr;
    }

    GtkWidget* Window() const { return m_window; }
    GtkFixed* Fixed() const { return GTK_FIXED(m_fixed); }

    std::vector<GtkWidget*> registered;

private:
    GtkWidget* m_window = nullptr;
    GtkWidget* m_fixed = nullptr;
};

// Text as a devsite route line carries it: the devsite percent-decodes
// blanks, percent signs, control and non-ASCII bytes.
inline std::string RouteBody(const std::string& text) {
    std::string out;
    for (unsigned char ch : text) {
        if (ch <= ' ' || ch == '%' || ch >= 0x7F) {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", ch);
            out += code;
        } else {
            out.push_back(static_cast<char>(ch));
        }
    }
    return out;
}
