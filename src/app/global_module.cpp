#include "app/global_module.h"

#include "base/diagnostics.h"
#include "resource_ids.h"
#include "ui/windows/private_messages.h"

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
      m_guids(std::make_shared<CGuidText>(platform.guids)) {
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
