// The Windows backend's files, settings, logon start, WinINet client and
// window system run through the boundaries' contract suites: real files in
// scratch folders, the profile functions, the per-user Run key (of the Wine
// prefix under Wine), a local server and real windows.

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "contract/browser_engine_contract.h"
#include "contract/file_system_contract.h"
#include "contract/http_client_contract.h"
#include "contract/logon_start_contract.h"
#include "contract/profile_store_contract.h"
#include "contract/window_system_contract.h"
#include "platform/platform.h"
#include "platform/win32/desktop/win32_logon_start.h"
#include "platform/win32/files/win32_profile_store.h"
#include "platform/win32/net/wininet_http_client.h"
#include "platform/win32/system/win32_services.h"
#include "platform/win32/web/scripted_browser_engine.h"
#include "win32_temp_folder.h"

namespace {

std::wstring Native(const std::wstring& slashed) {
    std::wstring path = slashed;
    for (wchar_t& ch : path) {
        if (ch == L'/') {
            ch = L'\\';
        }
    }
    return path;
}

class Win32Files : public FileSystemSubject {
public:
    platform::IFileSystem& Files() override { return m_files; }
    std::wstring Path(const std::wstring& name) override { return m_folder.File(Native(name)); }
    void PlantFile(const std::wstring& path, const std::string& bytes) override {
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    void PlantFolder(const std::wstring& path) override {
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    }
    std::optional<std::string> Contents(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        return ReadBytes(path);
    }
    bool IsFolder(const std::wstring& path) override {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

private:
    TempFolder m_folder;
    win32platform::CWin32FileSystem m_files;
};

class Win32Profiles : public ProfileStoreSubject {
public:
    platform::IProfileStore& Store() override { return m_store; }
    std::wstring File(const std::wstring& name) override { return m_folder.File(name); }

private:
    TempFolder m_folder;
    win32platform::CWin32ProfileStore m_store;
};

// The entries of the cases' names in the real Run key, removed before and
// after, so a run on a real machine leaves the launcher's own entry alone.
class Win32LogonEntries : public LogonStartSubject {
public:
    Win32LogonEntries() { RemoveEntries(); }
    ~Win32LogonEntries() override { RemoveEntries(); }
    platform::ILogonStart& LogonStart() override { return m_logonStart; }
    void PlantForeignEntry(const std::wstring& name) override {
        const DWORD number = 7;
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, win32platform::kRunKeyPath, name.c_str(),
                                  REG_DWORD, &number, sizeof number),
                  ERROR_SUCCESS);
    }
    // Logging on runs the value as a command line.
    std::vector<std::wstring> StartCommand(const std::wstring& name) override {
        wchar_t text[1024] = {};
        DWORD size = sizeof text - sizeof(wchar_t);
        if (RegGetValueW(HKEY_CURRENT_USER, win32platform::kRunKeyPath, name.c_str(), RRF_RT_REG_SZ,
                         nullptr, text, &size) != ERROR_SUCCESS) {
            return {};
        }
        int count = 0;
        LPWSTR* arguments = CommandLineToArgvW(text, &count);
        std::vector<std::wstring> command;
        for (int i = 0; arguments != nullptr && i < count; ++i) {
            command.emplace_back(arguments[i]);
        }
        LocalFree(arguments);
        return command;
    }

private:
    static void RemoveEntries() {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, win32platform::kRunKeyPath, kContractEntryName);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, win32platform::kRunKeyPath, kContractOtherEntryName);
    }

    win32platform::CWin32LogonStart m_logonStart;
};

class WinInetHttp : public LocalServerHttpSubject {
public:
    platform::IHttpClient& Client() override { return m_client; }
    void ExpectRefusalReason(const std::string& log, std::uint16_t port) override {
        EXPECT_NE(log.find("HTTP GET http://127.0.0.1:" + std::to_string(port) +
                           "/dir/file.ini?x=1: HttpSendRequestW: "),
                  std::string::npos)
            << log;
        // ERROR_INTERNET_CANNOT_CONNECT in the words of WinINet's own message
        // table (Wine's, or Windows'), not a bare number.
        const bool worded =
            log.find("The attempt to connect to the server failed. (error 12029)") !=
                std::string::npos ||
            log.find("A connection with the server could not be established") != std::string::npos;
        EXPECT_TRUE(worded) << log;
    }

private:
    win32platform::CWinInetHttpClient m_client{5000};
};

// The program's own window system, with its message-only dispatch window
// made and destroyed around each case.
class Win32Windows : public WindowSystemSubject {
public:
    Win32Windows() { Windows().InitializeUiThread(); }
    ~Win32Windows() override { Windows().UninitializeUiThread(); }
    platform::IWindowSystem& Windows() override { return platform::GetPlatform().windows; }
    std::uint32_t SystemStyles() override { return WS_CLIPSIBLINGS; }
};

// The scripted engine of the Windows test build (the WebBrowser control
// loads no page under Wine), fetching with the program's WinINet client, in
// a shown top-level window of its own.
class ScriptedEngine : public BrowserEngineSubject {
public:
    ScriptedEngine() {
        platform::GetPlatform().windows.InitializeUiThread();
        WNDCLASSW info{};
        info.lpfnWndProc = &DefWindowProcW;
        info.hInstance = GetModuleHandleW(nullptr);
        info.lpszClassName = L"TarvolenBrowserContractParent";
        RegisterClassW(&info);
        m_parent = CreateWindowExW(0, info.lpszClassName, L"browser engine contract",
                                   WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 500,
                                   400, nullptr, nullptr, info.hInstance, nullptr);
        m_engine = std::make_unique<win32platform::CScriptedBrowserEngine>(
            platform::GetPlatform().windows, platform::GetPlatform().http);
    }
    ~ScriptedEngine() override {
        m_engine.reset();
        if (m_parent != nullptr) {
            DestroyWindow(m_parent);
        }
        platform::GetPlatform().windows.UninitializeUiThread();
    }
    platform::IBrowserEngine& Engine() override { return *m_engine; }
    WindowHandle Parent() override { return reinterpret_cast<WindowHandle>(m_parent); }
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds) override {
        const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
        for (;;) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            if (condition()) {
                return true;
            }
            if (GetTickCount64() >= end) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

private:
    HWND m_parent = nullptr;
    std::unique_ptr<win32platform::CScriptedBrowserEngine> m_engine;
};

}  // namespace

TARVOLEN_CONTRACT(BrowserEngineContract, Scripted,
                  [] { return std::make_unique<ScriptedEngine>(); });
TARVOLEN_CONTRACT(FileSystemContract, Win32, [] { return std::make_unique<Win32Files>(); });
TARVOLEN_CONTRACT(ProfileStoreContract, Win32, [] { return std::make_unique<Win32Profiles>(); });
TARVOLEN_CONTRACT(HttpClientContract, WinInet, [] { return std::make_unique<WinInetHttp>(); });
TARVOLEN_CONTRACT(HttpClientDiagnosticsContract, WinInet,
                  [] { return std::make_unique<WinInetHttp>(); });
TARVOLEN_CONTRACT(WindowSystemContract, Win32, [] { return std::make_unique<Win32Windows>(); });
TARVOLEN_CONTRACT(LogonStartContract, Win32, [] { return std::make_unique<Win32LogonEntries>(); });
