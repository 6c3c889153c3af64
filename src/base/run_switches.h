#pragma once
// The command line's run switches, named once for the core's run modes and
// for a backend that must know at start whether the run shows windows.

#include <string>

struct RunSwitches {
    bool installReport = false;    // /setupsucc: report the installation and end
    bool uninstallReport = false;  // /uninstallsucc: report the removal and end
    bool showDesktop = false;      // /ShowDeskTop: toggle the desktop and end
};

// The switches the command line holds anywhere in its text, as the program
// has always read them.
RunSwitches ReadRunSwitches(const std::wstring& commandLine);

// Whether a run with these switches shows windows on the screen: only a
// normal start does; the report and show-desktop runs post to a hidden
// window and end.
bool RunShowsWindows(const RunSwitches& switches);
