// Clearing the browsers' cache with a real web view: a page from the devsite
// that may be cached lands in WebKit's disk cache, and ClearAll leaves
// nothing there, neither in the data manager's answer nor in the folder.
// Without any browser there is nothing to clear and nothing is made.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "contract/url_cache_contract.h"
#include "integration/dev_site_process.h"
#include "integration/temp_folder.h"
#include "integration/webkit_test_support.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_session.h"
#include "platform/linux/web/webkit_url_cache.h"

namespace {

// A page the server lets clients keep for an hour, answered whole as raw
// bytes (the route's text is percent-decoded).
std::string CacheablePage(const std::string& path) {
    const std::string body = "<html><head><title>cached</title></head><body>kept</body></html>";
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
        "Cache-Control: max-age=3600\r\nETag: \"v1\"\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    std::string encoded;
    for (unsigned char ch : answer) {
        if (ch <= ' ' || ch == '%' || ch >= 0x7F) {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", ch);
            encoded += code;
        } else {
            encoded.push_back(static_cast<char>(ch));
        }
    }
    return path + " raw=" + encoded + "\n";
}

// How many cache entries the data manager reports.
int CachedEntries(WebKitWebsiteDataManager* manager) {
    struct Fetch {
        bool done = false;
        int count = -1;
    } fetch;
    webkit_website_data_manager_fetch(
        manager, WEBKIT_WEBSITE_DATA_DISK_CACHE, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            auto* out = static_cast<Fetch*>(data);
            GList* records = webkit_website_data_manager_fetch_finish(
                WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
            out->count = static_cast<int>(g_list_length(records));
            g_list_free_full(records, reinterpret_cast<GDestroyNotify>(&webkit_website_data_unref));
            out->done = true;
        },
        &fetch);
    WaitFor([&] { return fetch.done; });
    return fetch.count;
}

// The files under the cache folder's records.
int FilesUnder(const std::string& folder) {
    int count = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        count += it->is_regular_file() && it->path().string().find("/Records/") != std::string::npos
                     ? 1
                     : 0;
    }
    return count;
}

class WebKitUrlCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenTestDisplay()) << "no display"; }

    TempFolder data;
    gtkplatform::CWebKitSession session{
        [this] { return gtkplatform::DecodeUtf8Lenient(data.Path().string()); }};
    gtkplatform::CWebKitUrlCache cache{session};
};

// The enumeration's calls failing and keeping the size, and ClearAll
// answering true, are in the URL cache's contract suite, run below.
TEST_F(WebKitUrlCacheTest, WithoutABrowserThereIsNothingToClear) {
    EXPECT_TRUE(cache.ClearAll());
    EXPECT_EQ(session.DataManager(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
    char buffer[16] = {};
    EXPECT_EQ(cache.EntrySourceUrl(buffer), L"");
}

TEST_F(WebKitUrlCacheTest, ClearAllEmptiesTheDiskCacheOfAPageTheBrowserLoaded) {
    DevSiteProcess site(CacheablePage("/kept.html"));
    ASSERT_GT(site.Port(), 0);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", session.Context(), nullptr));
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), site.Url("/kept.html").c_str());
    ASSERT_TRUE(WaitFor([&] {
        const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
        return title != nullptr && std::string(title) == "cached";
    }));
    WebKitWebsiteDataManager* manager = session.DataManager();
    ASSERT_NE(manager, nullptr);
    // The network process writes its cache a moment after the load.
    ASSERT_TRUE(WaitFor(
        [&] { return CachedEntries(manager) > 0 && FilesUnder(session.CacheFolder()) > 0; }));

    // Messages posted meanwhile run while the clearing waits.
    bool ranMeanwhile = false;
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &ranMeanwhile, nullptr);
    EXPECT_TRUE(cache.ClearAll());
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_EQ(CachedEntries(manager), 0);
    EXPECT_EQ(FilesUnder(session.CacheFolder()), 0);
    gtk_widget_destroy(window);
}

// WebKit's cache for the contract suite: no entry by entry enumeration,
// one call clears every browser's cache.
class WebKitCache : public UrlCacheSubject {
public:
    WebKitCache() { EXPECT_TRUE(OpenTestDisplay()) << "no display"; }
    platform::IUrlCache& Cache() override { return m_cache; }
    bool ClearsAtOnce() override { return true; }
    void Populate(const std::vector<std::wstring>&) override {
        ADD_FAILURE() << "WebKit's cache fills only through a browser";
    }
    bool InCache(const std::wstring&) override { return false; }

private:
    TempFolder m_data;
    gtkplatform::CWebKitSession m_session{
        [this] { return gtkplatform::DecodeUtf8Lenient(m_data.Path().string()); }};
    gtkplatform::CWebKitUrlCache m_cache{m_session};
};

}  // namespace

TARVOLEN_CONTRACT(UrlCacheContract, WebKit, [] { return std::make_unique<WebKitCache>(); });
