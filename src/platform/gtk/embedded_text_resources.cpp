/*
 * Looks up a built-in string by id and cuts it to the caller's capacity; an unknown id gives an
 * empty string.
 */
#include "platform/gtk/embedded_text_resources.h"

#include "platform/gtk/embedded_resources.h"

namespace gtkplatform {

std::wstring CEmbeddedTextResources::LoadText(int id, int capacity) {
    const EmbeddedString* entry = FindEmbeddedString(id);
    if (entry == nullptr || capacity <= 0) {
        return std::wstring();
    }
    std::wstring text = entry->text;
    // Capacity includes a terminator: 5 allows 4 characters, 1 none.
    if (text.size() > static_cast<std::size_t>(capacity - 1)) {
        text.resize(static_cast<std::size_t>(capacity - 1));
    }
    return text;
}

}  // namespace gtkplatform
