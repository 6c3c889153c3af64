#pragma once
// A helper of CWebKitSession and its views: downloads of the session's pages,
// taken out of WebKit's default handling (which saves silently and, on a name
// that exists, fails and then deletes the existing file).
//
// A download goes ahead only when the player asked for it: a navigation the
// player's click made (a link, a form, their redirects), an entry of the
// page's menu, or a link with a download attribute clicked a moment ago; any
// other is cancelled. The player then chooses the file in the save chooser,
// offered the download folder and the server's name made safe. The data goes
// to a hidden partial file beside the chosen one, removed when the download
// fails or is cancelled, and is moved to the chosen name at the end: over an
// existing file only when the player agreed to replace it, never over one that
// appeared meanwhile. Every step is logged.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/web/webkit_save_chooser.h"

namespace gtkplatform {

class CWebKitDownloads {
public:
    CWebKitDownloads();
    ~CWebKitDownloads();
    CWebKitDownloads(const CWebKitDownloads&) = delete;
    CWebKitDownloads& operator=(const CWebKitDownloads&) = delete;

    // The chooser that answers from now on; null: the desktop's own.
    void SetChooser(ISaveChooser* chooser);
    // The folder offered first; empty: the desktop's download folder, else
    // the home folder.
    void SetFolder(const std::string& folder) { m_folder = folder; }

    // Takes the downloads of the context in hand.
    void Attach(WebKitWebContext* context);
    // Follows the player's clicks and keys in the view and the navigations
    // they make, to tell the downloads the player asked for.
    void Watch(WebKitWebView* view);
    // The player chose to download the address from the page's menu.
    void StartChosen(WebKitWebView* view, const std::string& url);

    // Downloads under way (asked, being saved), for tests.
    std::size_t Active() const { return m_jobs.size(); }

private:
    struct Job;

    static void OnStarted(WebKitWebContext* context, WebKitDownload* download, gpointer self);
    static gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer job);
    static gboolean OnFailed(WebKitDownload* download, GError* error, gpointer job);
    static void OnFinished(WebKitDownload* download, gpointer job);

    bool AskedForByThePlayer(WebKitWebView* view, const std::string& url);
    void Chosen(const std::shared_ptr<Job>& job, const std::string& path);
    void End(Job* job);
    std::string OfferedFolder() const;

    std::unique_ptr<ISaveChooser> m_desktopChooser;
    ISaveChooser* m_chooser;
    std::string m_folder;
    WebKitWebContext* m_context = nullptr;
    std::vector<std::shared_ptr<Job>> m_jobs;
};

}  // namespace gtkplatform
