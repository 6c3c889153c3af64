#pragma once
// The program's icon resources decoded for GTK.

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace gtkplatform {

// The icon resource's largest image the decoder offers, as a new reference;
// null when the resource is missing or cannot be decoded.
GdkPixbuf* LoadIconPixbuf(int id);

}  // namespace gtkplatform
