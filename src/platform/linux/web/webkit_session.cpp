// The process-wide WebKit context and data manager, made on first use.

#include "platform/linux/web/webkit_session.h"

#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_cookie_storage.h"

namespace gtkplatform {

namespace {

// Under the launcher's data folder; WebKit makes the folders it writes to.
constexpr char kDataFolderName[] = "webkit-data";
constexpr char kCacheFolderName[] = "webkit-cache";

// A launcher shows a few pages of one site: the memory cache of a document
// browser (a smaller one than a web browser's, with no page cache for going
// back) is enough for it. The disk cache stays, so a start finds the login
// page's images on disk.
void SizeCaches(WebKitWebContext* context) {
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
}

// WebKit's DMA-BUF renderer hands a page's pixels to this process in buffers
// of a GPU render node. Where there is none (a virtual display with software
// GL) its start is a software EGL driver loaded into this process before the
// first page can be asked for, some 50 ms, and the pages are drawn without
// it there. A choice of the user's own (the variable set) stays.
bool HasRenderNode() {
    GDir* devices = g_dir_open("/dev/dri", 0, nullptr);
    if (devices == nullptr) {
        return false;
    }
    bool found = false;
    while (const char* name = g_dir_read_name(devices)) {
        if (g_str_has_prefix(name, "renderD")) {
            found = true;
            break;
        }
    }
    g_dir_close(devices);
    return found;
}

void ChooseRenderer() {
    if (!HasRenderNode()) {
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    }
}

}  // namespace

CWebKitSession::CWebKitSession(std::function<std::wstring()> dataFolder, platform::IShell* shell)
    : m_folderProvider(std::move(dataFolder)), m_shell(shell) {
    // Made with the platform, before any thread that reads the environment.
    ChooseRenderer();
}

WebKitWebContext* CWebKitSession::Context() {
    if (!m_context) {
        std::string root = m_folderProvider ? EncodeUtf8(m_folderProvider()) : std::string();
        if (root.empty()) {
            // No folder to keep the data in: WebKit's own default places.
            m_context.Reset(webkit_web_context_new());
            SizeCaches(m_context.Get());
            m_downloads.Attach(m_context.Get());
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
        KeepCookiesIn(m_dataManager.Get(), m_dataFolder);
        m_context.Reset(webkit_web_context_new_with_website_data_manager(m_dataManager.Get()));
        SizeCaches(m_context.Get());
        m_downloads.Attach(m_context.Get());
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

CWebKitSession::~CWebKitSession() {
    if (m_relatedView != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(m_relatedView),
                                     reinterpret_cast<gpointer*>(&m_relatedView));
    }
}

void CWebKitSession::AddView(WebKitWebView* view) {
    if (m_relatedView != nullptr || view == nullptr) {
        return;
    }
    m_relatedView = view;
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&m_relatedView));
}

}  // namespace gtkplatform
