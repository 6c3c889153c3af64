// The Linux backend's files, settings, logon start, libcurl client and
// window system (without a display: windows as message targets) run through
// the boundaries' contract suites, on real files in scratch folders and
// against a local server.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contract/file_system_contract.h"
#include "contract/http_client_contract.h"
#include "contract/logon_start_contract.h"
#include "contract/profile_store_contract.h"
#include "contract/window_system_contract.h"
#include "integration/desktop_entry.h"
#include "integration/temp_folder.h"
#include "platform/linux/desktop/xdg_logon_start.h"
#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/net/curl_http_client.h"
#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/message_window_system.h"

namespace {

using gtkplatform::DecodeUtf8Lenient;
using gtkplatform::EncodeUtf8;

// Adapters let the shared contract suites run against the real Linux backend objects. A subject
// owns its backend object and, where it works on disk, a scratch folder. It hands out the object
// through the boundary interface and offers helpers that set up or inspect state without going
// through that object. Paths cross the boundary as wide strings and are turned into UTF-8 for the
// disk calls. The factories at the end build a new subject on each call, so no state is shared
// between subjects.
class PosixFiles : public FileSystemSubject {
public:
    platform::IFileSystem& Files() override { return m_files; }
    std::wstring Path(const std::wstring& name) override {
        return DecodeUtf8Lenient(m_folder.File(EncodeUtf8(name)));
    }
    // Writes with the test's own helper and not through m_files, so a fault in the file system
    // under test cannot hide itself by writing and reading the same wrong way.
    void PlantFile(const std::wstring& path, const std::string& bytes) override {
        WriteBytes(EncodeUtf8(path), bytes);
    }
    void PlantFolder(const std::wstring& path) override {
        // Makes only the last level of the path. A missing parent raises an exception, so outer
        // folders must be planted before inner ones.
        std::filesystem::create_directory(EncodeUtf8(path));
    }
    std::optional<std::string> Contents(const std::wstring& path) override {
        // False for a missing path and for a folder alike, so both give nullopt, while an existing
        // empty file goes on to be read and stays distinguishable from a missing one.
        if (!std::filesystem::is_regular_file(EncodeUtf8(path))) {
            return std::nullopt;
        }
        return ReadBytes(EncodeUtf8(path));
    }
    bool IsFolder(const std::wstring& path) override {
        return std::filesystem::is_directory(EncodeUtf8(path));
    }

private:
    TempFolder m_folder;
    gtkplatform::CPosixFileSystem m_files;
};

class IniProfiles : public ProfileStoreSubject {
public:
    platform::IProfileStore& Store() override { return m_store; }
    std::wstring File(const std::wstring& name) override {
        return DecodeUtf8Lenient(m_folder.File(EncodeUtf8(name)));
    }

private:
    TempFolder m_folder;
    gtkplatform::CIniProfileStore m_store{936};
};

// The configuration folder of the logon start is a scratch folder.
class ScratchConfiguration : public platform::ISystemInfo {
public:
    explicit ScratchConfiguration(std::wstring folder) : m_folder(std::move(folder)) {}
    // Only the configuration folder carries a value here. The other answers are empty, so code
    // that began to depend on them would get no usable path.
    std::wstring CommandLine() override { return std::wstring(); }
    std::wstring ModuleFileName() override { return std::wstring(); }
    std::wstring ApplicationDataFolder() override { return std::wstring(); }
    std::wstring TemporaryFolder() override { return std::wstring(); }
    std::wstring ConfigurationFolder() override { return m_folder; }

private:
    std::wstring m_folder;
};

class XdgLogonEntries : public LogonStartSubject {
public:
    platform::ILogonStart& LogonStart() override { return m_logonStart; }
    void PlantForeignEntry(const std::wstring& name) override {
        // The folder has to exist before the entry can be written into it. The call does no harm
        // when the folder is already there.
        std::filesystem::create_directories(m_folder.Path() / "autostart");
        // The path comes from the object under test, so the foreign text lies exactly where that
        // object will look for its own entry of this name.
        WriteBytes(m_logonStart.EntryPath(name), "written by hand, no desktop entry at all");
    }
    // Reads the entry back from disk with the tests' own parser, so the suite judges what was
    // written and not what the object reports. The arguments keep their order, one element each.
    std::vector<std::wstring> StartCommand(const std::wstring& name) override {
        const ParsedEntry entry = ParseDesktopEntry(m_logonStart.EntryPath(name));
        std::vector<std::wstring> command;
        for (const std::string& argument : entry.command) {
            command.push_back(DecodeUtf8Lenient(argument));
        }
        return command;
    }

private:
    TempFolder m_folder;
    // Members are built in the order they are declared: the folder first, then the system facts
    // that read its path, then the logon start that is given those facts. Reordering them would
    // use a member before it is built.
    ScratchConfiguration m_system{DecodeUtf8Lenient(m_folder.Path().string())};
    gtkplatform::CXdgLogonStart m_logonStart{m_system};
};

class CurlHttp : public LocalServerHttpSubject {
public:
    platform::IHttpClient& Client() override { return m_client; }
    // Both pieces are matched as literal text: the connection failure and the port that refused.
    // For port 8080 the log must contain "port 8080". A failed check prints the whole log.
    void ExpectRefusalReason(const std::string& log, std::uint16_t port) override {
        EXPECT_NE(log.find("Couldn't connect to server"), std::string::npos) << log;
        EXPECT_NE(log.find("port " + std::to_string(port)), std::string::npos) << log;
    }

private:
    gtkplatform::CCurlHttpClient m_client{5};
};

// Both Linux window systems without a display: the GTK one, and the one of
// runs without screen windows. Each gets the messages of the contract and
// nothing else.
template <class System>
class HeadlessWindows : public WindowSystemSubject {
public:
    platform::IWindowSystem& Windows() override { return m_windows; }
    void ExpectNoOtherMessages(const std::vector<MessageId>& all,
                               const std::vector<MessageId>& contractual) override {
        // Compares the complete lists, so an extra, missing, repeated or reordered message fails.
        EXPECT_EQ(all, contractual);
    }

private:
    System m_windows;
};
using GtkWindows = HeadlessWindows<gtkplatform::CGtkWindowSystem>;
using MessageWindows = HeadlessWindows<gtkplatform::CMessageWindowSystem>;

}  // namespace

TARVOLEN_CONTRACT(FileSystemContract, Posix, [] { return std::make_unique<PosixFiles>(); });
TARVOLEN_CONTRACT(ProfileStoreContract, Ini, [] { return std::make_unique<IniProfiles>(); });
TARVOLEN_CONTRACT(HttpClientContract, Curl, [] { return std::make_unique<CurlHttp>(); });
// The same subject serves a second suite, so a change to CurlHttp affects both HTTP contracts.
TARVOLEN_CONTRACT(HttpClientDiagnosticsContract, Curl, [] { return std::make_unique<CurlHttp>(); });
TARVOLEN_CONTRACT(WindowSystemContract, Gtk, [] { return std::make_unique<GtkWindows>(); });
TARVOLEN_CONTRACT(WindowSystemContract, MessageTargets,
                  [] { return std::make_unique<MessageWindows>(); });
TARVOLEN_CONTRACT(LogonStartContract, Xdg, [] { return std::make_unique<XdgLogonEntries>(); });
