// The page's context menu, trimmed for a launcher.

#include "platform/linux/web/webkit_context_menu.h"

#include <string>
#include <vector>

#include "base/outside_addresses.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

// What TrimPageMenu does with an entry: Keep leaves it alone, Remove drops it, and the other two
// swap it for an entry of our own, or drop it when no address was found for it.
enum class EEntry { Keep, Remove, NewWindow, Download };

EEntry EntryOf(WebKitContextMenuAction action) {
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        // A frame's address is not known here, and the inspector is no
        // player's tool.
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
            return EEntry::Remove;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
            return EEntry::NewWindow;
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
            return EEntry::Download;
        // Separators and entries without a case above stay. Separators that end up loose are
        // dropped later by DropLooseSeparators.
        default:
            return EEntry::Keep;
    }
}

// The address an entry acts on, from what was under the pointer.
std::string AddressOf(WebKitContextMenuAction action, WebKitHitTestResult* hit) {
    const char* url = nullptr;
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
            url = webkit_hit_test_result_get_link_uri(hit);
            break;
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
            url = webkit_hit_test_result_get_image_uri(hit);
            break;
        // Video and audio entries share the media address. Entries marked Remove also land here,
        // but their address is not used.
        default:
            url = webkit_hit_test_result_get_media_uri(hit);
            break;
    }
    return url != nullptr ? url : "";
}

// What a replaced entry does when the player picks it.
struct Choice {
    EEntry entry = EEntry::Keep;
    std::string url;
    platform::IShell* shell = nullptr;
    CWebKitDownloads* downloads = nullptr;
    // Weak: cleared by GLib when the view goes.
    WebKitWebView* view = nullptr;

    // GLib holds the address of the view member, so it must be unregistered before this memory
    // goes, or GLib would later write into freed memory. If the view went first, the member is
    // already null and nothing is left to unregister.
    ~Choice() {
        if (view != nullptr) {
            g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
        }
    }
};

// Runs for both kinds of replaced entry. Without a shell a new-window choice does nothing, and a
// download is dropped when the view is gone by the time the entry is picked.
void OnChosen(GSimpleAction*, GVariant*, gpointer data) {
    auto* choice = static_cast<Choice*>(data);
    if (choice->entry == EEntry::NewWindow) {
        if (choice->shell != nullptr) {
            OpenOutsideAddress(*choice->shell, DecodeUtf8Lenient(choice->url), true, L"new window");
        }
    } else if (choice->view != nullptr) {
        choice->downloads->StartChosen(choice->view, choice->url);
    }
}

// WebKit's own label of a stock entry, in the player's language. Only the
// deprecated GtkAction of the entry carries it.
std::string LabelOf(WebKitContextMenuItem* item) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkAction* action = webkit_context_menu_item_get_action(item);
    const gchar* label = action != nullptr ? gtk_action_get_label(action) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
    return label != nullptr ? label : "";
}

// Builds the entry that stands in for a stock one, with the stock label or an English fallback
// when there is none. The Choice is tied to the action's lifetime; the shell and the downloads are
// only borrowed and must outlive it.
WebKitContextMenuItem* Replacement(WebKitContextMenuItem* stock, EEntry entry,
                                   const std::string& url, WebKitWebView* view,
                                   platform::IShell* shell, CWebKitDownloads& downloads) {
    std::string label = LabelOf(stock);
    if (label.empty()) {
        label = entry == EEntry::NewWindow ? "Open in New Window" : "Download";
    }
    GSimpleAction* action = g_simple_action_new(
        entry == EEntry::NewWindow ? "open-in-browser" : "download-chosen", nullptr);
    auto* choice = new Choice;
    choice->entry = entry;
    choice->url = url;
    choice->shell = shell;
    choice->downloads = &downloads;
    choice->view = view;
    // Registers the address of the member itself, so the Choice must stay where it was allocated
    // and may not be copied or moved.
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&choice->view));
    // The action owns the Choice from here on and deletes it when it is finalized, so the pointer
    // given to the signal handler stays valid as long as the action can fire.
    g_object_set_data_full(G_OBJECT(action), "choice", choice,
                           [](gpointer data) { delete static_cast<Choice*>(data); });
    g_signal_connect(action, "activate", G_CALLBACK(&OnChosen), choice);
    WebKitContextMenuItem* item =
        webkit_context_menu_item_new_from_gaction(G_ACTION(action), label.c_str(), nullptr);
    // The item holds its own reference to the action; this gives up the one from creation.
    g_object_unref(action);
    return item;
}

// Separators at either end or next to each other separate nothing.
void DropLooseSeparators(WebKitContextMenu* menu) {
    // Collected first, because removing items while walking WebKit's list would change the list
    // under the loop.
    std::vector<WebKitContextMenuItem*> items;
    for (GList* entry = webkit_context_menu_get_items(menu); entry != nullptr;
         entry = entry->next) {
        items.push_back(WEBKIT_CONTEXT_MENU_ITEM(entry->data));
    }
    // Starting as if a separator came before makes a leading one loose. For separator, A,
    // separator, separator, B, separator, the first and the third separator are loose here and the
    // last is added after the loop, which leaves A, separator, B.
    bool previousSeparator = true;
    std::vector<WebKitContextMenuItem*> loose;
    WebKitContextMenuItem* lastSeparator = nullptr;
    for (WebKitContextMenuItem* item : items) {
        const bool separator = webkit_context_menu_item_is_separator(item) != FALSE;
        if (separator && previousSeparator) {
            loose.push_back(item);
            continue;
        }
        // Any real entry resets this, so after the loop it is set only when the last item kept is
        // a separator.
        lastSeparator = separator ? item : nullptr;
        previousSeparator = separator;
    }
    if (lastSeparator != nullptr) {
        loose.push_back(lastSeparator);
    }
    for (WebKitContextMenuItem* item : loose) {
        webkit_context_menu_remove(menu, item);
    }
}

}  // namespace

// Sorts each entry with EntryOf, swaps or removes it, then tidies the separators. False means that
// nothing is left to show, and the engine's context-menu handler then suppresses the menu.
bool TrimPageMenu(WebKitWebView* view, WebKitContextMenu* menu, WebKitHitTestResult* hit,
                  platform::IShell* shell, CWebKitDownloads& downloads) {
    // A snapshot of the original entries: the loop below inserts and removes in the menu, and must
    // not visit its own replacements.
    std::vector<WebKitContextMenuItem*> items;
    for (GList* entry = webkit_context_menu_get_items(menu); entry != nullptr;
         entry = entry->next) {
        items.push_back(WEBKIT_CONTEXT_MENU_ITEM(entry->data));
    }
    for (std::size_t position = 0; position < items.size(); ++position) {
        WebKitContextMenuItem* item = items[position];
        const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
        const EEntry entry = EntryOf(action);
        if (entry == EEntry::Keep) {
            continue;
        }
        const std::string url = AddressOf(action, hit);
        if (entry != EEntry::Remove && !url.empty()) {
            // The index is looked up anew because earlier edits shift it. With Back, Open Link,
            // Copy, removing Back moves Open Link from 1 to 0; the replacement goes in at 0 and
            // pushes the stock entry to 1, where it is removed next.
            webkit_context_menu_insert(
                menu, Replacement(item, entry, url, view, shell, downloads),
                static_cast<gint>(g_list_index(webkit_context_menu_get_items(menu), item)));
        }
        // Comes after the insertion, which needs the stock entry for both its label and its place.
        webkit_context_menu_remove(menu, item);
    }
    // Has to wait until all entries are handled, as removals can leave separators at an end or
    // side by side.
    DropLooseSeparators(menu);
    return webkit_context_menu_get_n_items(menu) > 0;
}

}  // namespace gtkplatform
