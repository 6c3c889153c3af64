#pragma once
// The shared state behind CWebKitBrowserEngine, CWebKitBrowserFactory and
// CWebKitUrlCache: the one WebKit web context and website data manager of the
// process, made on first use, with the engine's data and cache in folders
// under the launcher's data folder. Nothing of WebKit starts before the first
// call of Context, so runs that never show a page never start it.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "platform/linux/web/webkit_downloads.h"
#include "platform/linux/windows/g_object_ptr.h"
#include "platform/shell.h"

namespace gtkplatform {

class CWebKitSession {
public:
    // dataFolder: the launcher's data folder (with or without a trailing
    // slash), asked for once, when the context is first needed. shell
    // receives the addresses the pages hand on (null: none is).
    explicit CWebKitSession(std::function<std::wstring()> dataFolder,
                            platform::IShell* shell = nullptr);
    ~CWebKitSession();

    CWebKitSession(const CWebKitSession&) = delete;
    CWebKitSession& operator=(const CWebKitSession&) = delete;

    // The shared context; made on the first call. Main thread only.
    WebKitWebContext* Context();

    // The context's website data manager; null while no context was made.
    WebKitWebsiteDataManager* DataManager();

    // A live web view of this session, null when none: a new view made
    // related to it shares its web process (one process for the login and
    // the game page instead of one each). Views add themselves when made.
    WebKitWebView* RelatedView() const { return m_relatedView; }
    void AddView(WebKitWebView* view);

    platform::IShell* Shell() const { return m_shell; }
    // The downloads of the session's pages.
    CWebKitDownloads& Downloads() { return m_downloads; }

    // The folders the data manager was given; empty before Context.
    const std::string& DataFolder() const { return m_dataFolder; }
    const std::string& CacheFolder() const { return m_cacheFolder; }

private:
    std::function<std::wstring()> m_folderProvider;
    std::string m_dataFolder;
    std::string m_cacheFolder;
    CGObjectPtr<WebKitWebsiteDataManager> m_dataManager;
    CGObjectPtr<WebKitWebContext> m_context;
    platform::IShell* m_shell;
    // Let go before the context it listens to.
    CWebKitDownloads m_downloads;
    // Weak: cleared by GLib when the view goes.
    WebKitWebView* m_relatedView = nullptr;
};

}  // namespace gtkplatform
