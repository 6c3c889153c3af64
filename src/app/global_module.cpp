#include "app/global_module.h"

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
    LoadSettings();
    // The workers start with the first task.
    downloader = std::make_unique<CHttpDownloader>(
        DownloadServices{platform.http, platform.files, *m_guids}, m_guids);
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
    if (message == WM_ENTER_GAME) {
        // The game window takes the address from here; until it exists the
        // request is taken and the login screen stays.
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
    return m_platform.windows.DefaultProcedure(window, message, wParam, lParam);
}

bool CGlobalModule::PreTranslateMessage(WindowMessage& message) {
    WindowHandle login = loginWindow.GetHWND();
    if (login != nullptr && m_platform.windows.IsVisible(login) &&
        loginWindow.PreTranslateMessage(message)) {
        return true;
    }
    return false;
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
