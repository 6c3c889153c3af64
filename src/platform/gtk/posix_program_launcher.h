#pragma once
// Starting programs on Linux with GLib, detached and in a new process group.
// There are no file associations, so only executable files open. Linux has
// no show state to hand a program, so one started hidden shows its windows
// as it likes; its arguments are split at blanks, with no quoting rules.

#include "platform/program_launcher.h"

namespace gtkplatform {

class CPosixProgramLauncher : public platform::IProgramLauncher {
public:
    // Runs the file when it is an executable regular file; a program with no
    // such bit is not started (there is no file association to fall back on).
    bool OpenWithDefaultAction(const std::wstring& path) override;
    // Sets the owner's run bit first, so a freshly downloaded program can run.
    bool StartHidden(const std::wstring& path, const std::wstring& commandLineTail) override;
};

}  // namespace gtkplatform
