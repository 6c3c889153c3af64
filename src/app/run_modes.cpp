// The four run modes and the message loop that every mode ends in.

#include "app/global_module.h"
#include "base/run_switches.h"
#include "ui/forms/private_messages.h"

namespace {

// The hidden login window is a tool window without caption or frame, so it
// never shows in the taskbar.
constexpr std::uint32_t kHiddenExStyleClear =
    WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
constexpr std::uint32_t kHiddenExStyleSet = WS_EX_TOOLWINDOW;

constexpr int kFormWidth = 1024;
constexpr int kFormHeight = 700;

// The exit code of a report or show-desktop start whose hidden window cannot
// be made: such a start would never receive its quit message.
constexpr int kNoWindowExitCode = 1;

}  // namespace

int CGlobalModule::Run() {
    platform::IWindowSystem& windows = m_platform.windows;
    const RunSwitches run = ReadRunSwitches(m_platform.system.CommandLine());
    if (run.installReport || run.uninstallReport) {
        if (!CreateHiddenLoginWindow()) {
            return kNoWindowExitCode;
        }
        if (run.installReport) {
            statistics.ReportInstall();
        } else {
            statistics.ReportUninstall();
        }
        // Without a downloader no request can finish and end the run.
        if (!downloader) {
            m_mainWindows.PostToLogin(WM_QUIT_APP);
        }
    } else if (run.showDesktop) {
        if (!CreateHiddenLoginWindow()) {
            return kNoWindowExitCode;
        }
        ShowDesktop();
        windows.Post(loginWindow.GetHWND(), WM_QUIT_APP, 0, 0);
    } else {
        loginWindow.SetBounds(WindowRect{0, 0, kFormWidth, kFormHeight});
        loginWindow.Initialize();
        loginWindow.ShowOffscreen(launch.topMost == 1);
        backWindow.SetBounds(WindowRect{0, 0, kFormWidth, kFormHeight});
        backWindow.Initialize();
        backWindow.ShowOffscreen(launch.topMost == 1);
        LaunchIconAnimate();
        m_platform.instance.Listen([this] { BringForward(); }, [this] { QuitForInstaller(); });
    }
    return windows.RunMessageLoop(this);
}

bool CGlobalModule::IsNormalStart() {
    return RunShowsWindows(ReadRunSwitches(m_platform.system.CommandLine()));
}

void CGlobalModule::BringForward() {
    platform::IWindowSystem& windows = m_platform.windows;
    if (gameWindow) {
        gameWindow->ComeForward();
        return;
    }
    const WindowHandle login = loginWindow.GetHWND();
    if (login == nullptr || !windows.IsVisible(login)) {
        return;
    }
    // The minimise button minimises the skin window; restoring it brings
    // the pair back, and its activation puts the login window above it.
    windows.Show(backWindow.GetHWND(), SW_RESTORE);
    windows.SetForeground(login);
}

void CGlobalModule::QuitForInstaller() {
    // The player has agreed in the installer already: no question, and no
    // icon left behind in the notification area.
    if (gameWindow) {
        gameWindow->RemoveTrayIcon();
    }
    m_mainWindows.PostToLogin(WM_QUIT_APP);
}

bool CGlobalModule::CreateHiddenLoginWindow() {
    if (!loginWindow.Create(windowClassName, title, instance)) {
        return false;
    }
    loginWindow.ChangeStyle(kBorderlessStyleKeep, kBorderlessStyleSet);
    loginWindow.ChangeExStyle(kHiddenExStyleClear, kHiddenExStyleSet);
    return true;
}

void CGlobalModule::ShowDesktop() {
    m_platform.shell.ToggleDesktop();
}
