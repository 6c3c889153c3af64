// Downloads that the player asked for, saved where the player chose.

#include "platform/linux/web/webkit_downloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/diagnostics.h"
#include "base/safe_file_name.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_input_clock.h"
#include "platform/linux/windows/g_object_ptr.h"

namespace gtkplatform {

namespace {

// How long a navigation stays known: its server may answer late, and only
// its answer starts the download.
constexpr std::int64_t kNavigationMicroseconds = 60 * G_USEC_PER_SEC;
// How long after a press of a button or key a download with no navigation
// of its own (a link with a download attribute) counts as the player's.
constexpr std::int64_t kInputMicroseconds = 2 * G_USEC_PER_SEC;
constexpr std::size_t kNavigationsKept = 32;
constexpr char kViewKey[] = "tarvolen-download-navigations";

// Where the player went in one view lately, and what the player chose to
// download from the page's menu.
struct ViewInput {
    struct Navigation {
        std::string url;
        bool byClick = false;
        std::int64_t at = 0;
    };
    std::vector<Navigation> navigations;
    std::string chosen;
    std::int64_t chosenAt = 0;
};

ViewInput* InputOf(WebKitWebView* view) {
    return view != nullptr ? static_cast<ViewInput*>(g_object_get_data(G_OBJECT(view), kViewKey))
                           : nullptr;
}

gboolean OnNavigation(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return FALSE;
    }
    auto* input = static_cast<ViewInput*>(data);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* url = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (url == nullptr) {
        return FALSE;
    }
    if (input->navigations.size() >= kNavigationsKept) {
        input->navigations.erase(input->navigations.begin());
    }
    input->navigations.push_back(
        {url, webkit_navigation_action_is_user_gesture(action) != FALSE, g_get_monotonic_time()});
    return FALSE;
}

std::wstring Wide(const std::string& text) {
    return DecodeUtf8Lenient(text);
}

void Log(const std::string& url, const std::wstring& what) {
    Diagnose(L"download of " + Wide(url), what);
}

void RemovePartial(const std::string& partial) {
    if (!partial.empty() && ::unlink(partial.c_str()) != 0 && errno != ENOENT) {
        Diagnose(L"removing the partial download " + Wide(partial), Wide(std::strerror(errno)));
    }
}

// Moves the finished partial file to the chosen name without replacing a
// file there; false with errno set when it cannot.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without that kind of rename: a new link fails on an
    // existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

}  // namespace

struct CWebKitDownloads::Job {
    CWebKitDownloads* owner = nullptr;
    CGObjectPtr<WebKitDownload> download;
    std::string url;
    std::string target;
    std::string partial;
    bool replace = false;
    bool failed = false;
    bool ended = false;
};

CWebKitDownloads::CWebKitDownloads()
    : m_desktopChooser(std::make_unique<CGtkSaveChooser>()), m_chooser(m_desktopChooser.get()) {}

CWebKitDownloads::~CWebKitDownloads() {
    if (m_context != nullptr) {
        g_signal_handlers_disconnect_by_data(m_context, this);
    }
    for (const std::shared_ptr<Job>& job : m_jobs) {
        g_signal_handlers_disconnect_by_data(job->download.Get(), job.get());
        job->ended = true;
        webkit_download_cancel(job->download.Get());
        RemovePartial(job->partial);
    }
}

void CWebKitDownloads::SetChooser(ISaveChooser* chooser) {
    m_chooser = chooser != nullptr ? chooser : m_desktopChooser.get();
}

void CWebKitDownloads::Attach(WebKitWebContext* context) {
    if (m_context != nullptr || context == nullptr) {
        return;
    }
    m_context = context;
    g_signal_connect(context, "download-started", G_CALLBACK(&OnStarted), this);
}

void CWebKitDownloads::Watch(WebKitWebView* view) {
    if (view == nullptr || InputOf(view) != nullptr) {
        return;
    }
    auto* input = new ViewInput;
    g_object_set_data_full(G_OBJECT(view), kViewKey, input,
                           [](gpointer data) { delete static_cast<ViewInput*>(data); });
    CWebKitInputClock::Watch(view);
    g_signal_connect(view, "decide-policy", G_CALLBACK(&OnNavigation), input);
}

void CWebKitDownloads::StartChosen(WebKitWebView* view, const std::string& url) {
    ViewInput* input = InputOf(view);
    if (input == nullptr || url.empty()) {
        return;
    }
    input->chosen = url;
    input->chosenAt = g_get_monotonic_time();
    g_object_unref(webkit_web_view_download_uri(view, url.c_str()));
}

bool CWebKitDownloads::AskedForByThePlayer(WebKitWebView* view, const std::string& url) {
    ViewInput* input = InputOf(view);
    if (input == nullptr) {
        return false;
    }
    const std::int64_t now = g_get_monotonic_time();
    if (input->chosen == url && now - input->chosenAt < kNavigationMicroseconds) {
        input->chosen.clear();
        return true;
    }
    // The latest navigation to the address decides, when there is one.
    for (auto navigation = input->navigations.rbegin(); navigation != input->navigations.rend();
         ++navigation) {
        if (navigation->url == url && now - navigation->at < kNavigationMicroseconds) {
            return navigation->byClick;
        }
    }
    // Any press or key counts here, a modifier alone too.
    const CWebKitInputClock* clock = CWebKitInputClock::Of(view);
    const std::int64_t lastInput = clock != nullptr ? clock->LastInput() : 0;
    return lastInput != 0 && now - lastInput < kInputMicroseconds;
}

std::string CWebKitDownloads::OfferedFolder() const {
    if (!m_folder.empty()) {
        return m_folder;
    }
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return downloads != nullptr ? downloads : g_get_home_dir();
}

void CWebKitDownloads::OnStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    auto* owner = static_cast<CWebKitDownloads*>(self);
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* address = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    const std::string url = address != nullptr ? address : "";
    if (!owner->AskedForByThePlayer(webkit_download_get_web_view(download), url)) {
        Log(url, L"refused: the page started it without the player's click");
        webkit_download_cancel(download);
        return;
    }
    auto job = std::make_shared<Job>();
    job->owner = owner;
    job->download = CGObjectPtr<WebKitDownload>::Share(download);
    job->url = url;
    owner->m_jobs.push_back(job);
    g_signal_connect(download, "decide-destination", G_CALLBACK(&OnDecideDestination), job.get());
    g_signal_connect(download, "failed", G_CALLBACK(&OnFailed), job.get());
    g_signal_connect(download, "finished", G_CALLBACK(&OnFinished), job.get());
    Log(url, L"started by the player");
}

gboolean CWebKitDownloads::OnDecideDestination(WebKitDownload* download, gchar* suggested,
                                               gpointer data) {
    auto* job = static_cast<Job*>(data);
    CWebKitDownloads* owner = job->owner;
    std::shared_ptr<Job> kept;
    for (const std::shared_ptr<Job>& entry : owner->m_jobs) {
        if (entry.get() == job) {
            kept = entry;
        }
    }
    const std::string name = EncodeUtf8(SafeFileName(Wide(suggested != nullptr ? suggested : "")));
    GtkWindow* parent = nullptr;
    WebKitWebView* view = webkit_download_get_web_view(download);
    if (view != nullptr) {
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
        parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    }
    // Answered later: the download waits for its destination meanwhile.
    owner->m_chooser->Ask(parent, owner->OfferedFolder(), name, [kept](const std::string& path) {
        if (!kept->ended) {
            kept->owner->Chosen(kept, path);
        }
    });
    return TRUE;
}

void CWebKitDownloads::Chosen(const std::shared_ptr<Job>& job, const std::string& path) {
    if (path.empty()) {
        Log(job->url, L"cancelled: the player chose no file");
        webkit_download_cancel(job->download.Get());
        return;
    }
    // The chooser asked before it gave an existing file.
    job->replace = g_file_test(path.c_str(), G_FILE_TEST_EXISTS) != FALSE;
    job->target = path;
    gchar* folder = g_path_get_dirname(path.c_str());
    gchar* base = g_path_get_basename(path.c_str());
    std::string pattern = std::string(folder) + "/." + base + ".XXXXXX.part";
    g_free(folder);
    g_free(base);
    // Made here, so the name is the download's own; WebKit may write over
    // this empty file and nothing else.
    const int fd = g_mkstemp(pattern.data());
    if (fd < 0) {
        Log(job->url, L"cannot make its partial file beside " + Wide(path) + L": " +
                          Wide(std::strerror(errno)));
        webkit_download_cancel(job->download.Get());
        return;
    }
    ::close(fd);
    job->partial = pattern;
    webkit_download_set_allow_overwrite(job->download.Get(), TRUE);
    webkit_download_set_destination(job->download.Get(), job->partial.c_str());
    Log(job->url, L"saving to " + Wide(path) + (job->replace ? L" (replacing it)" : L""));
}

gboolean CWebKitDownloads::OnFailed(WebKitDownload*, GError* error, gpointer data) {
    auto* job = static_cast<Job*>(data);
    job->failed = true;
    Log(job->url, L"failed: " + Wide(error != nullptr ? error->message : "unknown error"));
    RemovePartial(job->partial);
    return FALSE;
}

// Fewer bytes than the server announced: the connection ended early, which
// WebKit reports as a finished download.
static bool CutShort(WebKitDownload* download) {
    WebKitURIResponse* response = webkit_download_get_response(download);
    const guint64 announced =
        response != nullptr ? webkit_uri_response_get_content_length(response) : 0;
    return announced != 0 && webkit_download_get_received_data_length(download) < announced;
}

void CWebKitDownloads::OnFinished(WebKitDownload* download, gpointer data) {
    auto* job = static_cast<Job*>(data);
    if (!job->failed && !job->partial.empty() && CutShort(download)) {
        job->failed = true;
        Log(job->url, L"failed: the server sent less than it announced");
    }
    if (!job->failed && !job->partial.empty()) {
        const bool moved = job->replace ? ::rename(job->partial.c_str(), job->target.c_str()) == 0
                                        : MoveWithoutReplacing(job->partial, job->target);
        if (moved) {
            Log(job->url, L"saved as " + Wide(job->target));
        } else {
            Log(job->url, L"not saved as " + Wide(job->target) + L": " +
                              Wide(std::strerror(errno)) + L"; the file there is kept");
            RemovePartial(job->partial);
        }
    } else if (job->failed) {
        RemovePartial(job->partial);
    }
    job->owner->End(job);
}

void CWebKitDownloads::End(Job* job) {
    g_signal_handlers_disconnect_by_data(job->download.Get(), job);
    job->ended = true;
    m_jobs.erase(
        std::remove_if(m_jobs.begin(), m_jobs.end(),
                       [job](const std::shared_ptr<Job>& entry) { return entry.get() == job; }),
        m_jobs.end());
}

}  // namespace gtkplatform
