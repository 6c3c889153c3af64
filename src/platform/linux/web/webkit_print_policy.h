#pragma once
// A helper of CWebKitBrowserEngine: who may print. A page's print request
// (window.print()) opens the print dialog only right after the player clicked
// or typed in the view, once per such input and never for a page loaded since;
// other requests are refused and logged. WebKit says nothing of a gesture with
// its print signal, so the view's input clock (webkit_input_clock.h) is read.
// The dialog is modal to the view's own window alone: that window gets a window
// group of its own, and the other windows of the program stay usable.

#include <webkit2/webkit2.h>

#include <string>

namespace gtkplatform {

class CWebKitPrintPolicy {
public:
    CWebKitPrintPolicy() = default;
    ~CWebKitPrintPolicy();

    CWebKitPrintPolicy(const CWebKitPrintPolicy&) = delete;
    CWebKitPrintPolicy& operator=(const CWebKitPrintPolicy&) = delete;

    // Watches the view's input and takes over its print requests; once.
    void Attach(WebKitWebView* view);

    // How long after the player's input a print request still counts as
    // asked for: a click handler calls print at once.
    static constexpr gint64 kGestureMicroseconds = 1000000;

private:
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self);

    WebKitWebView* m_view = nullptr;  // kept alive by the engine
    // The input clock's latest request that can open no dialog any more:
    // it opened one, or a page has been loaded since.
    gint64 m_spentRequest = 0;
    // The page whose refusal was logged last: a page that asks every few
    // seconds is logged once.
    std::string m_refusedPage;
};

}  // namespace gtkplatform
