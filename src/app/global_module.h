#pragma once
// The one application object: it owns the windows, the downloader, the
// statistics reporter, the update checker and the launch values read from the
// settings file, chooses the run mode, is the message loop's filter and
// routes every message of the shared window class by window handle. The
// operations the windows and the reporter call on it forward to the part
// that does the work.

#include <memory>
#include <string>
#include <vector>

#include "app/launch_parameters.h"
#include "app/main_windows.h"
#include "app/settings_store.h"
#include "app/update_checker.h"
#include "base/app_paths.h"
#include "base/guid_text.h"
#include "net/http_downloader.h"
#include "platform/platform.h"
#include "telemetry/statistics_reporter.h"
#include "ui/forms/form_back.h"
#include "ui/forms/form_game.h"
#include "ui/forms/form_login.h"
#include "ui/forms/window_host.h"

class CGlobalModule : public CMessageFilter, public IWindowHost, public IReportHost {
public:
    // Reads the settings, writes a missing install time, counts the run and
    // composes the login address.
    explicit CGlobalModule(platform::Platform& platform);
    ~CGlobalModule() override;
    CGlobalModule(const CGlobalModule&) = delete;
    CGlobalModule& operator=(const CGlobalModule&) = delete;

    bool PreTranslateMessage(WindowMessage& message) override;

    // Registers the window class that all top-level windows share.
    bool RegisterWindowClass();
    // Picks the run mode from the command line, prepares its windows and runs
    // the message loop; returns the loop's result.
    int Run();
    LResult MainWindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    // Whether this start is in normal mode: none of the run-mode switches.
    bool IsNormalStart();
    // Whether another launcher already ran when this normal start began; the
    // entry function then only asks that one to come forward and ends.
    bool HeldBack() const { return m_heldBack; }
    // A later start's request: the visible window of this launcher comes to
    // the front (the game window while in the game, brought back from the
    // tray or restored when minimised).
    void BringForward();
    // An installer's request to end: the launcher closes as after its
    // upgrade, without asking.
    void QuitForInstaller();

    // Whether the whole command line contains the text (case-sensitive).
    bool CommandLineHas(const std::wstring& switchText) override;
    // The run counter of this start, counted at most once per process; a
    // start with "/setupsucc" or "/ShowDeskTop" is not counted (0).
    int GetRunCount();
    std::wstring GetLoginUrl() const override { return launch.loginUrl; }
    // The payment page for the game server and player name seen so far.
    std::wstring GetPayUrl() const override { return ComposePayUrl(gameServer, userName); }
    std::wstring GetRefer() const override { return launch.refer; }
    std::wstring GetUid() const override { return launch.uid; }
    bool IsActivated() override;
    void MarkActivated() override;
    // Starts the companion program from the per-user data folder when it is
    // there; not waited for.
    void LaunchIconAnimate();
    // Passes the first URL skip of the process on to the statistics.
    void ReportUrlSkipOnce(const std::wstring& first, const std::wstring& second) override;

    // The login screen is up: queues the remote version file (only the first
    // call of a process acts) and, once, has the game window's title text
    // prepared after the loop has shown the screen.
    void StartUpdateCheck() override;
    void StartPackageDownload() { m_updateChecker.StartPackageDownload(); }
    // The callback of every task the module and its reporter queue; acts on
    // DOWNLOAD_FINISHED only. Runs on a download worker.
    static void OnDownloadEvent(void* context, std::int32_t taskId, std::int32_t event,
                                std::int32_t result, std::intptr_t value);
    // The update checker's tasks go back to it; a finished install or
    // uninstall report ends its run mode.
    void OnDownloadFinished(std::int32_t result, std::int32_t taskId, const CDownloadTask* task);

    // What the statistics reporter reads and writes of the module.
    ReportMachine Machine() override { return ReportMachine::Of(m_platform); }
    std::wstring NewGuidString() override { return m_guids->NewGuidString(); }
    std::wstring TemporaryFolder() override { return m_paths.GetTempFolder(); }
    std::wstring ReadSetting(const std::wstring& section, const std::wstring& key,
                             const std::wstring& defaultValue) override;
    int ReadSettingInt(const std::wstring& section, const std::wstring& key,
                       int defaultValue) override;
    CHttpDownloader* Downloader() override { return downloader.get(); }
    DownloadCallback ReportCallback() override { return &CGlobalModule::OnDownloadEvent; }
    void* ReportCallbackContext() override { return this; }

    // The entry function's work once the platform has given it the instance:
    // prepares the main thread, loads the texts, registers the window class
    // and runs. Returns the exit code.
    int RunEntry(InstanceHandle moduleInstance);

    CAppPaths& Paths() { return m_paths; }
    CUpdateChecker& UpdateChecker() { return m_updateChecker; }

    InstanceHandle instance = nullptr;
    std::wstring title;
    std::wstring windowClassName;
    // What the windows read and write of the module.
    const std::wstring& WindowClassName() const override { return windowClassName; }
    const std::wstring& WindowTitle() const override { return title; }
    InstanceHandle Instance() const override { return instance; }
    int TopMost() const override { return launch.topMost; }
    CFormBack& BackWindow() override { return backWindow; }
    CFormLogin& LoginWindow() override { return loginWindow; }
    void SetUserName(const std::wstring& name) override { userName = name; }
    void SetGameServer(const std::wstring& server) override { gameServer = server; }
    void ReportActive() override;
    void WriteSetting(const std::wstring& section, const std::wstring& key,
                      const std::wstring& value) override;

    CFormBack backWindow;
    CFormLogin loginWindow;
    std::unique_ptr<CFormGame> gameWindow;
    std::unique_ptr<CHttpDownloader> downloader;
    CStatisticsReporter statistics;
    bool urlSkipReported = false;
    // The values read from the settings file and the login address.
    CLaunchParameters launch;
    std::wstring userName;
    std::wstring gameServer;

private:
    void LoadSettings();
    // WM_ENTER_GAME: the game window on the address the login page asked
    // for, the login screen hidden.
    void EnterGame();
    // WM_PREPARE_GAME: the game title's font loaded and its text drawn once
    // while the player is on the login screen, so entering the game does
    // not wait for them before its page's request leaves.
    void PrepareGame();
    // The game window's WM_DESTROY: the login screen comes back.
    LResult OnGameWindowDestroyed(WindowHandle window, WParam wParam, LParam lParam);
    // Puts the game window object aside until the message loop is back at
    // its top: it may be destroyed from inside its own or its browser's
    // calls, which still run on it.
    void RetireGameWindow();
    LResult RouteMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
    bool CreateHiddenLoginWindow();
    void ShowDesktop();
    static LResult SharedWindowProcedure(WindowHandle window, MessageId message, WParam wParam,
                                         LParam lParam);

    platform::Platform& m_platform;
    CAppPaths m_paths;
    CSettingsStore m_settings;
    // Shared with the downloader: a worker let go at shutdown may still name
    // a file with it after the module is gone.
    std::shared_ptr<CGuidText> m_guids;
    CMainWindows m_mainWindows;
    // Its tasks' results come back through OnDownloadEvent.
    CUpdateChecker m_updateChecker;
    std::vector<std::unique_ptr<CFormGame>> m_retiredGameWindows;
    // How many window procedures of the module are running on the stack.
    int m_windowProcDepth = 0;
    bool m_heldBack = false;
    // WM_PREPARE_GAME was posted.
    bool m_gamePrepared = false;
};

// Capacity of the title and window-class buffers, terminator included.
inline constexpr int kResourceTextCapacity = 100;
