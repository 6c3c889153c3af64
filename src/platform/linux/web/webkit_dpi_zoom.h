#pragma once
// A helper of CWebKitBrowserEngine: WebKitGTK zooms its pages by the screen's
// font resolution (GDK_DPI_SCALE, Xft.dpi): at 144 dpi every CSS pixel of the
// page takes 1.5 of the window's pixels, so a page laid out for its panel
// overflows it. The launcher keeps every part of its windows in its own 96-dpi
// pixels, as Windows shows a program that is not DPI aware, so its views undo
// that zoom and follow the resolution when it changes. (GDK_SCALE is not this:
// it scales the windows, and WebKit renders at the device scale by itself.)

#include <webkit2/webkit2.h>

namespace gtkplatform {

// The zoom level that shows a page at 96 dpi for a screen resolution in
// dots per inch; 1 for an unknown (not positive) resolution.
double ZoomForResolution(double dotsPerInch);

// Sets the view's zoom for its screen now and whenever the screen's
// resolution changes, for the life of the view.
void KeepPageAtProgramPixels(WebKitWebView* view);

}  // namespace gtkplatform
