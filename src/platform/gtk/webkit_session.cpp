// The process-wide WebKit context and data manager, made on first use.

#include "platform/gtk/webkit_session.h"

#include "platform/gtk/utf8.h"

namespace gtkplatform {

namespace {

// Under the launcher's data folder; WebKit makes the folders it writes to.
constexpr char kDataFolderName[] = "webkit-data";
constexpr char kCacheFolderName[] = "webkit-cache";

}  // namespace

CWebKitSession::CWebKitSession(std::function<std::wstring()> dataFolder)
    : m_folderProvider(std::move(dataFolder)) {}

WebKitWebContext* CWebKitSession::Context() {
    if (!m_context) {
        std::string root = m_folderProvider ? EncodeUtf8(m_folderProvider()) : std::string();
        if (root.empty()) {
            // No folder to keep the data in: WebKit's own default places.
            m_context.Reset(webkit_web_context_new());
            return m_context.Get();
        }
        if (root.back() != '/') {
            root.push_back('/');
        }
        m_dataFolder = root + kDataFolderName;
        m_cacheFolder = root + kCacheFolderName;
        m_dataManager.Reset(webkit_website_data_manager_new(
            "base-data-directory", m_dataFolder.c_str(), "base-cache-directory",
            m_cacheFolder.c_str(), nullptr));
        m_context.Reset(webkit_web_context_new_with_website_data_manager(m_dataManager.Get()));
    }
    return m_context.Get();
}

WebKitWebsiteDataManager* CWebKitSession::DataManager() {
    if (!m_context) {
        return nullptr;
    }
    return m_dataManager ? m_dataManager.Get()
                         : webkit_web_context_get_website_data_manager(m_context.Get());
}

}  // namespace gtkplatform
