#include "app/global_module.h"

#include "base/diagnostics.h"
#include "base/local_time.h"
#include "base/run_switches.h"
#include "base/settings_keys.h"
#include "resource_ids.h"
#include "ui/forms/private_messages.h"

namespace {

// The module that the shared window class routes to; set while one exists.
CGlobalModule* g_routingModule = nullptr;

}  // namespace

CGlobalModule::CGlobalModule(platform::Platform& platform)
    : backWindow(platform, *this),
      loginWindow(platform, *this),
      statistics(*this),
      m_platform(platform),
      m_paths(platform.system, platform.files),
      m_settings(platform.profiles, m_paths),
      m_guids(std::make_shared<CGuidText>(platform.guids)),
      m_mainWindows(platform.windows, loginWindow, backWindow),
      m_updateChecker(platform, m_paths, m_settings, m_mainWindows, launch) {
    g_routingModule = this;
    // A second normal start only hands over to the running launcher: it
    // reads, writes and counts nothing.
    m_heldBack = IsNormalStart() && !platform.instance.Acquire(m_paths.GetAppDataFolder());
    if (!m_heldBack) {
        LoadSettings();
    }
    // The workers start with the first task.
    downloader = std::make_unique<CHttpDownloader>(
        DownloadServices{platform.http, platform.files, *m_guids, platform.clock}, m_guids);
    m_updateChecker.UseDownloader(downloader.get(), &CGlobalModule::OnDownloadEvent, this);
}

void CGlobalModule::LoadSettings() {
    launch = CLaunchParameters::Read(m_settings);
    const std::wstring installTime =
        CLaunchParameters::ReadInstallTime(m_settings, m_platform.clock);
    const std::wstring currentTime = FormatLocalTime(m_platform.clock, kCurrentTimePattern);
    // Read leaves runCount at 0; this counts the start unless its mode is
    // not counted.
    GetRunCount();
    launch.loginUrl = launch.ComposeLoginUrl(installTime, currentTime);
}

int CGlobalModule::GetRunCount() {
    const RunSwitches run = ReadRunSwitches(m_platform.system.CommandLine());
    if (launch.runCount == 0 && !run.installReport && !run.showDesktop) {
        launch.runCount = CLaunchParameters::CountRun(m_settings);
    }
    return launch.runCount;
}

bool CGlobalModule::IsActivated() {
    return m_settings.ReadIniInt(kSectionCommon, kKeyActiveCount, kDefaultActiveCount, L"") == 1;
}

void CGlobalModule::MarkActivated() {
    m_settings.WriteIniString(kSectionCommon, kKeyActiveCount, L"1", L"");
}

void CGlobalModule::LaunchIconAnimate() {
    const std::wstring path = m_paths.GetAppDataFolder() + L"iconAnimate.exe";
    if (m_platform.files.PathExists(path)) {
        m_platform.launcher.OpenWithDefaultAction(path);
    }
}

void CGlobalModule::ReportUrlSkipOnce(const std::wstring& first, const std::wstring& second) {
    if (urlSkipReported) {
        return;
    }
    statistics.ReportUrlSkip(first, second);
    urlSkipReported = true;
}

void CGlobalModule::OnDownloadEvent(void* context, std::int32_t taskId, std::int32_t event,
                                    std::int32_t result, std::intptr_t value) {
    if (event != DOWNLOAD_FINISHED || context == nullptr) {
        return;
    }
    auto* module = static_cast<CGlobalModule*>(context);
    module->OnDownloadFinished(result, taskId, reinterpret_cast<const CDownloadTask*>(value));
}

void CGlobalModule::OnDownloadFinished(std::int32_t result, std::int32_t taskId,
                                       const CDownloadTask* task) {
    switch (taskId) {
        case kVersionFileTask:
            m_updateChecker.OnVersionFileFinished(result, task);
            break;
        case kPackageTask:
            m_updateChecker.OnPackageFinished(result, task);
            break;
        case kInstallReportTask:
        case kUninstallReportTask:
            m_mainWindows.PostToLogin(WM_QUIT_APP);
            break;
        default:
            break;
    }
}

CGlobalModule::~CGlobalModule() {
    if (downloader) {
        // The completion callback reaches into the module: none starts from
        // here on, and one that is running (a package check and launch take
        // a while) returns before anything of the module goes.
        downloader->CloseCallbacks();
        downloader->StopWorkers();
        downloader.reset();
    }
    if (g_routingModule == this) {
        g_routingModule = nullptr;
    }
}

bool CGlobalModule::CommandLineHas(const std::wstring& switchText) {
    return m_platform.system.CommandLine().find(switchText) != std::wstring::npos;
}

LResult CGlobalModule::SharedWindowProcedure(WindowHandle window, MessageId message, WParam wParam,
                                             LParam lParam) {
    if (g_routingModule == nullptr) {
        return 0;
    }
    return g_routingModule->MainWindowProc(window, message, wParam, lParam);
}

LResult CGlobalModule::MainWindowProc(WindowHandle window, MessageId message, WParam wParam,
                                      LParam lParam) {
    ++m_windowProcDepth;
    const LResult result = RouteMessage(window, message, wParam, lParam);
    --m_windowProcDepth;
    return result;
}

LResult CGlobalModule::RouteMessage(WindowHandle window, MessageId message, WParam wParam,
                                    LParam lParam) {
    if (message == WM_ENTER_GAME) {
        EnterGame();
        return 0;
    }
    if (message == WM_PREPARE_GAME) {
        PrepareGame();
        return 0;
    }
    // A form's handle is known only once its Create has returned; messages
    // sent during creation fall through to the default procedure.
    if (window != nullptr && window == loginWindow.GetHWND()) {
        return loginWindow.WindowProc(window, message, wParam, lParam);
    }
    if (window != nullptr && window == backWindow.GetHWND()) {
        return backWindow.WindowProc(window, message, wParam, lParam);
    }
    if (gameWindow && window != nullptr && window == gameWindow->GetHWND()) {
        if (message == WM_DESTROY) {
            return OnGameWindowDestroyed(window, wParam, lParam);
        }
        return gameWindow->WindowProc(window, message, wParam, lParam);
    }
    return m_platform.windows.DefaultProcedure(window, message, wParam, lParam);
}

void CGlobalModule::StartUpdateCheck() {
    m_updateChecker.StartUpdateCheck();
    if (!m_gamePrepared) {
        // Posted: the windows just shown reach the screen first.
        m_gamePrepared = true;
        m_platform.windows.Post(loginWindow.GetHWND(), WM_PREPARE_GAME, 0, 0);
    }
}

void CGlobalModule::PrepareGame() {
    CFormGame::PrepareTitleText(m_platform);
}

void CGlobalModule::EnterGame() {
    if (gameWindow) {
        // The hidden login page may keep asking: the running game stays as
        // it is, and nothing takes the focus from the player.
        Diagnose(L"Entering the game", L"a game window is open; the request is ignored");
        return;
    }
    auto game = std::make_unique<CFormGame>(m_platform, *this);
    game->SetBounds(WindowRect{0, 0, kGameWindowWidth, kGameWindowHeight});
    if (!game->Initialize(loginWindow.GetEnterGameUrl())) {
        return;
    }
    gameWindow = std::move(game);
    gameWindow->Maximize();
    m_platform.windows.Show(loginWindow.GetHWND(), SW_HIDE);
    m_platform.windows.Show(backWindow.GetHWND(), SW_HIDE);
}

LResult CGlobalModule::OnGameWindowDestroyed(WindowHandle window, WParam wParam, LParam lParam) {
    gameWindow->WindowProc(window, WM_DESTROY, wParam, lParam);
    RetireGameWindow();
    loginWindow.ReloadAfterGame();
    platform::IWindowSystem& windows = m_platform.windows;
    windows.SetPosition(backWindow.GetHWND(), InsertAfterTop(), 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    windows.Show(backWindow.GetHWND(), SW_SHOWNA);
    windows.Show(loginWindow.GetHWND(), SW_SHOWNA);
    windows.SetForeground(loginWindow.GetHWND());
    windows.RedrawWindow(loginWindow.GetHWND(), nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

void CGlobalModule::RetireGameWindow() {
    m_retiredGameWindows.push_back(std::move(gameWindow));
    // A message, so the loop comes back to the filter, which lets it go.
    m_platform.windows.Post(loginWindow.GetHWND(), WM_NULL, 0, 0);
}

bool CGlobalModule::PreTranslateMessage(WindowMessage& message) {
    // Nested loops (message boxes, menus) run inside a window's procedure,
    // where a retired game window may still be on the call stack.
    if (m_windowProcDepth == 0) {
        m_retiredGameWindows.clear();
    }
    WindowHandle login = loginWindow.GetHWND();
    if (login != nullptr && m_platform.windows.IsVisible(login) &&
        loginWindow.PreTranslateMessage(message)) {
        return true;
    }
    return gameWindow && gameWindow->PreTranslateMessage(message);
}

bool CGlobalModule::RegisterWindowClass() {
    platform::WindowClassInfo info;
    info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    info.procedure = &CGlobalModule::SharedWindowProcedure;
    info.instance = instance;
    info.iconResourceId = IDI_APP_ICON;
    info.className = windowClassName;
    return m_platform.windows.RegisterSharedClass(info);
}

int CGlobalModule::RunEntry(InstanceHandle moduleInstance) {
    if (m_heldBack) {
        m_platform.instance.AskHolderToComeForward();
        return 0;
    }
    m_platform.windows.InitializeUiThread();
    instance = moduleInstance;
    title = m_platform.resources.LoadText(IDS_APP_TITLE, kResourceTextCapacity);
    windowClassName = m_platform.resources.LoadText(IDS_WINDOW_CLASS, kResourceTextCapacity);
    RegisterWindowClass();
    const int result = Run();
    m_platform.windows.UninitializeUiThread();
    return result;
}

void CGlobalModule::ReportActive() {
    statistics.ReportActive();
}

void CGlobalModule::WriteSetting(const std::wstring& section, const std::wstring& key,
                                 const std::wstring& value) {
    m_settings.WriteIniString(section, key, value, L"");
}

std::wstring CGlobalModule::ReadSetting(const std::wstring& section, const std::wstring& key,
                                        const std::wstring& defaultValue) {
    return m_settings.ReadIniString(section, key, defaultValue, L"");
}

int CGlobalModule::ReadSettingInt(const std::wstring& section, const std::wstring& key,
                                  int defaultValue) {
    return m_settings.ReadIniInt(section, key, defaultValue, L"");
}
