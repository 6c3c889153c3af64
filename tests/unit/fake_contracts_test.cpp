// The unit tests' fakes run through the boundaries' contract suites, so a
// fake cannot promise the core what no real backend does.

#include <memory>
#include <string>
#include <vector>

#include "contract/file_system_contract.h"
#include "contract/http_client_contract.h"
#include "contract/logon_start_contract.h"
#include "contract/notification_area_contract.h"
#include "contract/profile_store_contract.h"
#include "contract/url_cache_contract.h"
#include "contract/window_system_contract.h"
#include "fakes/fake_platform.h"

namespace {

// Both path-building fakes put their names under this folder. FakeFiles also plants it as an
// existing folder, while FakeProfiles only uses it as a prefix.
const std::wstring kScratch = NativePath(L"/scratch");

class FakeFiles : public FileSystemSubject {
public:
    // The assignment replaces whatever folder set the fake began with, so exactly the root and the
    // scratch folder exist before a suite plants anything. Paths from Path() with a plain name
    // therefore have a parent that exists.
    FakeFiles() { m_files.folders = {NativePath(L"/"), kScratch}; }
    platform::IFileSystem& Files() override { return m_files; }
    // The name goes through NativePath too, because it may hold separators of its own.
    // FakeProfiles::File below joins its name unconverted.
    std::wstring Path(const std::wstring& name) override {
        return kScratch + platform::kPathSeparator + NativePath(name);
    }
    // Writes straight into the fake's map, past the interface under test. An existing file of that
    // path is overwritten, and no parent folder is added for a new one.
    void PlantFile(const std::wstring& path, const std::string& bytes) override {
        m_files.files[path] = bytes;
    }
    void PlantFolder(const std::wstring& path) override { m_files.folders.insert(path); }
    // A missing file gives nullopt and an empty one gives an empty string, so a suite can tell the
    // two apart.
    std::optional<std::string> Contents(const std::wstring& path) override {
        const auto found = m_files.files.find(path);
        return found != m_files.files.end() ? std::optional<std::string>(found->second)
                                            : std::nullopt;
    }
    bool IsFolder(const std::wstring& path) override { return m_files.folders.count(path) != 0; }

private:
    FakeFileSystem m_files;
};

class FakeProfiles : public ProfileStoreSubject {
public:
    platform::IProfileStore& Store() override { return m_store; }
    std::wstring File(const std::wstring& name) override {
        return kScratch + platform::kPathSeparator + name;
    }

private:
    FakeProfileStore m_store;
};

class FakeLogonEntries : public LogonStartSubject {
public:
    platform::ILogonStart& LogonStart() override { return m_logonStart; }
    // The value holds no bar, so StartCommand gives it back whole as a single element.
    void PlantForeignEntry(const std::wstring& name) override {
        m_logonStart.entries[name] = L"written by hand";
    }
    // The fake's entries read "program path|argument".
    std::vector<std::wstring> StartCommand(const std::wstring& name) override {
        // A missing entry gives an empty vector. "a.exe|/x" gives "a.exe" and "/x", and an entry
        // without a bar comes back as one element. The split is at the first bar, so further bars
        // stay in the argument.
        const auto found = m_logonStart.entries.find(name);
        if (found == m_logonStart.entries.end()) {
            return {};
        }
        const std::size_t bar = found->second.find(L'|');
        if (bar == std::wstring::npos) {
            return {found->second};
        }
        return {found->second.substr(0, bar), found->second.substr(bar + 1)};
    }

private:
    FakeLogonStart m_logonStart;
};

// The fake scripted with the answer a server would give; what it recorded
// stands for what the server got.
class ScriptedHttp : public HttpClientSubject {
public:
    platform::IHttpClient& Client() override { return m_client; }
    // Without withLength the content length is nullopt rather than 0, which keeps an unannounced
    // length apart from an announced empty body.
    void Serve(const HttpAnswer& answer) override {
        m_client.status = answer.status;
        m_client.body = answer.body;
        m_client.contentLength =
            answer.withLength
                ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(answer.body.size()))
                : std::nullopt;
    }
    std::wstring Host() override { return L"127.0.0.1"; }
    std::uint16_t Port() override { return 8080; }
    // Replays the fake's whole call log. Each "open " entry starts the request afresh, so headers
    // of earlier requests drop out and the last one remains. "open GET /a" becomes "GET /a
    // HTTP/1.1".
    ReceivedRequest LastRequest() override {
        ReceivedRequest request;
        for (const std::string& call : m_client.Calls()) {
            if (call.rfind("open ", 0) == 0) {
                request = ReceivedRequest();
                request.requestLine = call.substr(5) + " HTTP/1.1";
            } else if (call.rfind("header ", 0) == 0) {
                std::string line = call.substr(7);
                // The line end is taken off so that a header is compared by its text alone,
                // however many CR and LF characters it was passed with.
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                    line.pop_back();
                }
                request.headers.push_back(line);
            }
        }
        // The body comes from its own field, not from the log, so it is filled in after the walk.
        request.body = m_client.sentBody;
        return request;
    }
    // The fake reports nothing to the diagnostic channel, so it runs no
    // case of the refusal.
    std::uint16_t RefusedPort() override { return 0; }
    // Fails if it is ever reached, so a suite that ran the refusal against port 0 would show up
    // instead of passing silently.
    void ExpectRefusalReason(const std::string&, std::uint16_t) override {
        ADD_FAILURE() << "the fake reports no reasons";
    }

private:
    FakeHttpClient m_client;
};

class FakeWindows : public WindowSystemSubject {
public:
    // The fake's loop waits for work from other threads as a real one does.
    FakeWindows() { m_windows.waitForPosts = std::chrono::milliseconds(5000); }
    platform::IWindowSystem& Windows() override { return m_windows; }

private:
    FakeWindowSystem m_windows;
};

// The fake's entries take the size of WinINet's record: the record and the
// address.
class FakeCacheEntries : public UrlCacheSubject {
public:
    // The flag lives in the fake itself and ClearsAtOnce() reads it back from there, so what the
    // suite is told and how the fake is set cannot drift apart.
    explicit FakeCacheEntries(bool clearsAtOnce) { m_cache.clearsAtOnce = clearsAtOnce; }
    platform::IUrlCache& Cache() override { return m_cache; }
    bool ClearsAtOnce() override { return m_cache.clearsAtOnce; }
    void Populate(const std::vector<std::wstring>& urls) override {
        for (const std::wstring& url : urls) {
            // The added 1 counts the terminating zero. An address of 10 characters takes 80 + 11 *
            // 2 = 102 bytes where wchar_t has two bytes, and 124 where it has four.
            m_cache.entries.push_back(
                {url, static_cast<std::uint32_t>(80 + (url.size() + 1) * sizeof(wchar_t))});
        }
    }
    bool InCache(const std::wstring& url) override {
        for (const FakeUrlCache::Entry& entry : m_cache.entries) {
            if (entry.url == url) {
                return true;
            }
        }
        return false;
    }

private:
    FakeUrlCache m_cache;
};

class FakeTray : public NotificationAreaSubject {
public:
    platform::INotificationArea& Tray() override { return m_tray; }
    InstanceHandle Instance() override { return nullptr; }
    // A made-up value that only has to differ from null; no window is created for it here.
    WindowHandle Window() override { return reinterpret_cast<WindowHandle>(0x10); }

private:
    FakeNotificationArea m_tray;
};

}  // namespace

// Each call of the lambda builds a new subject with its own fake, so nothing planted through one
// subject is seen by another.
TARVOLEN_CONTRACT(FileSystemContract, Fake, [] { return std::make_unique<FakeFiles>(); });
TARVOLEN_CONTRACT(ProfileStoreContract, Fake, [] { return std::make_unique<FakeProfiles>(); });
TARVOLEN_CONTRACT(HttpClientContract, Fake, [] { return std::make_unique<ScriptedHttp>(); });
TARVOLEN_CONTRACT(WindowSystemContract, Fake, [] { return std::make_unique<FakeWindows>(); });
// The general cache suite runs against both settings of the fake, here and in the next
// registration.
TARVOLEN_CONTRACT(UrlCacheContract, Fake, [] { return std::make_unique<FakeCacheEntries>(false); });
TARVOLEN_CONTRACT(UrlCacheContract, FakeClearingAtOnce,
                  [] { return std::make_unique<FakeCacheEntries>(true); });
// Registered only for the fake that does not clear at once.
TARVOLEN_CONTRACT(UrlCacheEntriesContract, Fake,
                  [] { return std::make_unique<FakeCacheEntries>(false); });
TARVOLEN_CONTRACT(NotificationAreaContract, Fake, [] { return std::make_unique<FakeTray>(); });
TARVOLEN_CONTRACT(LogonStartContract, Fake, [] { return std::make_unique<FakeLogonEntries>(); });
