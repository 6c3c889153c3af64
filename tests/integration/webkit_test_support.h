#pragma once
// What the WebKit tests share: GTK on the test run's shared virtual display,
// the main loop run until a condition holds, and a script's result from the
// page.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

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
