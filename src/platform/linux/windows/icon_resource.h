#pragma once
// A helper of the window system, the notification area and the toolkit's
// start: the program's icon resources (Windows .ico files) decoded for GTK,
// every image of the icon on its own.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <vector>

#include "platform/linux/windows/gtk_owners.h"

namespace gtkplatform {

// The images of the icon resource in the file's order; empty when the
// resource is missing or none of its images can be decoded.
std::vector<CObjectRef<GdkPixbuf>> LoadIconImages(int id);

}  // namespace gtkplatform
