// Decoding of the embedded icon resources (Windows .ico files) with
// gdk-pixbuf's icon loader.

#include "platform/gtk/icon_resource.h"

#include "platform/gtk/embedded_resources.h"
#include "platform/gtk/gtk_owners.h"

namespace gtkplatform {

GdkPixbuf* LoadIconPixbuf(int id) {
    const EmbeddedResource* resource = FindEmbeddedResource(id, "ICON");
    if (resource == nullptr) {
        return nullptr;
    }
    CObjectRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    GdkPixbuf* pixbuf = nullptr;
    // Closing tells the loader that no more data follows, so a cut-off image can fail there even
    // after the write succeeded.
    if (gdk_pixbuf_loader_write(loader.Get(), resource->data, resource->size, nullptr) &&
        gdk_pixbuf_loader_close(loader.Get(), nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.Get());
        if (pixbuf != nullptr) {
            // The loader owns the pixbuf it hands out, so this extra reference lets it outlive the
            // loader; the caller must release it.
            g_object_ref(pixbuf);
        }
    } else {
        gdk_pixbuf_loader_close(loader.Get(), nullptr);
    }
    return pixbuf;
}

}  // namespace gtkplatform
