#include "platform/linux/web/webkit_dpi_zoom.h"

namespace gtkplatform {

namespace {

constexpr double kProgramDotsPerInch = 96.0;

void ApplyZoom(WebKitWebView* view) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(view));
    const double resolution = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
    webkit_web_view_set_zoom_level(view, ZoomForResolution(resolution));
}

void OnResolutionChanged(GObject*, GParamSpec*, gpointer view) {
    ApplyZoom(WEBKIT_WEB_VIEW(view));
}

}  // namespace

double ZoomForResolution(double dotsPerInch) {
    return dotsPerInch > 0 ? kProgramDotsPerInch / dotsPerInch : 1.0;
}

void KeepPageAtProgramPixels(WebKitWebView* view) {
    ApplyZoom(view);
    // Disconnected when the view goes.
    g_signal_connect_object(gtk_widget_get_screen(GTK_WIDGET(view)), "notify::resolution",
                            G_CALLBACK(&OnResolutionChanged), view, G_CONNECT_DEFAULT);
}

}  // namespace gtkplatform
