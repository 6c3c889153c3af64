#pragma once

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
