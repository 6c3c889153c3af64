#pragma once
// Implements platform::IProgramLauncher on Linux with GLib, both operations,
// detached and in a new process group.
//
// Cannot: open a document: there are no file associations, so only executable
// files open. Linux has no show state to hand a program, so one started hidden
// shows its windows as it likes; its arguments are split at blanks, with no
// quoting rules.

#include "platform/program_launcher.h"

namespace gtkplatform {

// Set for a program started hidden: the full path of the running launcher
// and its process id.
inline constexpr char kLauncherPathVariable[] = "TARVOLEN_LAUNCHER";
inline constexpr char kLauncherProcessVariable[] = "TARVOLEN_LAUNCHER_PID";

class CPosixProgramLauncher : public platform::IProgramLauncher {
public:
    // Runs the file when it is an executable regular file; a program with no
    // such bit is not started (there is no file association to fall back on).
    bool OpenWithDefaultAction(const std::wstring& path) override;
    // Sets the owner's run bit first, so a freshly downloaded program can run;
    // the program finds the launcher's path and process id in its
    // environment.
    bool StartHidden(const std::wstring& path, const std::wstring& commandLineTail) override;
};

}  // namespace gtkplatform
