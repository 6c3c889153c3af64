#pragma once
// The player's recent input in one web view: the monotonic times of the
// latest button press or key press in it. WebKit tells neither its print
// request nor a download by a link's download attribute whether the player
// asked for it, so the print policy and the downloads read this clock, each
// with a window of its own.
//
// Cannot: see input that a handler connected before it has stopped (the
// reload keys take F5 and Ctrl+R first), or input that went to another
// widget than the view.

#include <webkit2/webkit2.h>

namespace gtkplatform {

class CWebKitInputClock {
public:
    // The view's clock, made and connected on the first call and kept with
    // the view until it is finalised.
    static CWebKitInputClock& Watch(WebKitWebView* view);
    // The view's clock; null while nobody watches the view.
    static CWebKitInputClock* Of(WebKitWebView* view);

    // The latest press or key of any kind; 0 when there was none.
    gint64 LastInput() const { return m_lastInput; }
    // The latest press or key that is a request of the player's: a modifier
    // alone or Escape is none, as in a web browser. 0 when there was none.
    gint64 LastRequest() const { return m_lastRequest; }

private:
    CWebKitInputClock() = default;
    static gboolean OnInput(GtkWidget* widget, GdkEvent* event, gpointer self);

    gint64 m_lastInput = 0;
    gint64 m_lastRequest = 0;
};

}  // namespace gtkplatform
