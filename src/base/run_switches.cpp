#include "base/run_switches.h"

RunSwitches ReadRunSwitches(const std::wstring& commandLine) {
    const auto has = [&commandLine](const wchar_t* text) {
        return commandLine.find(text) != std::wstring::npos;
    };
    RunSwitches switches;
    switches.installReport = has(L"/setupsucc");
    switches.uninstallReport = has(L"/uninstallsucc");
    switches.showDesktop = has(L"/ShowDeskTop");
    return switches;
}

bool RunShowsWindows(const RunSwitches& switches) {
    return !switches.installReport && !switches.uninstallReport && !switches.showDesktop;
}
