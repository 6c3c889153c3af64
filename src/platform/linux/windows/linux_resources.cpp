/*
 * Serves strings, menus, bitmaps and raw data from resources embedded in the program, each looked
 * up by id. Menus are stored as a flat run of entries with depths, from which the nested item
 * lists are rebuilt. A failed lookup gives an empty string or leaves the caller's output empty.
 */
#include "platform/linux/windows/linux_resources.h"

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/bmp_reader.h"
#include "platform/linux/windows/embedded_resources.h"

namespace gtkplatform {

std::wstring CLinuxResources::LoadText(int id, int capacity) {
    const EmbeddedString* entry = FindEmbeddedString(id);
    if (entry == nullptr || capacity <= 0) {
        return std::wstring();
    }
    std::wstring text = entry->text;
    // The capacity counts a terminating null, as a Windows buffer size does: 5 keeps at most 4
    // characters, and 1 gives an empty string.
    if (text.size() > static_cast<std::size_t>(capacity - 1)) {
        text.resize(static_cast<std::size_t>(capacity - 1));
    }
    return text;
}

bool CLinuxResources::LoadMenuItems(int id, std::vector<platform::MenuItem>& out) {
    out.clear();
    const EmbeddedMenuEntry* first = nullptr;
    const std::size_t count = FindEmbeddedMenu(id, &first);
    if (count == 0) {
        return false;
    }
    // open[d] is the list that entries of depth d go into.
    std::vector<std::vector<platform::MenuItem>*> open{&out};
    for (std::size_t i = 0; i < count; ++i) {
        const EmbeddedMenuEntry& entry = first[i];
        const auto depth = static_cast<std::size_t>(entry.depth);
        // Only a popup opens a deeper list, so depth 1 is accepted right after a popup of depth 0
        // but refused after a command there.
        if (depth >= open.size()) {
            out.clear();
            return false;
        }
        // Only ever shrinks, closing deeper lists. This must precede the push_back below, which
        // may move the items of this list and with them the lists those pointers refer to.
        open.resize(depth + 1);
        platform::MenuItem item;
        item.text = entry.text;
        item.commandId = entry.command;
        item.kind = entry.kind == 'P'   ? platform::MenuItem::Kind::Popup
                    : entry.kind == 'S' ? platform::MenuItem::Kind::Separator
                                        : platform::MenuItem::Kind::Command;
        open[depth]->push_back(std::move(item));
        if (entry.kind == 'P') {
            open.push_back(&open[depth]->back().items);
        }
    }
    return true;
}

bool CLinuxResources::LoadBitmapPixels(int id, platform::BitmapPixels& out) {
    const EmbeddedResource* resource = FindEmbeddedResource(id, "BITMAP");
    if (resource == nullptr) {
        out = platform::BitmapPixels();
        return false;
    }
    return ReadBmp24(resource->data, resource->size, out);
}

bool CLinuxResources::LoadResourceData(int id, const std::wstring& type,
                                       std::vector<std::uint8_t>& out) {
    out.clear();
    const EmbeddedResource* resource = FindEmbeddedResource(id, EncodeUtf8(type).c_str());
    if (resource == nullptr) {
        return false;
    }
    out.assign(resource->data, resource->data + resource->size);
    return true;
}

}  // namespace gtkplatform
