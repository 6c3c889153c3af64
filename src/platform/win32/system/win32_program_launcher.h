#pragma once
// Implements platform::IProgramLauncher on Windows, both operations: the
// shell's default action, and CreateProcessW with the window hidden in a new
// process group; complete.

#include "platform/program_launcher.h"

namespace win32platform {

class CWin32ProgramLauncher : public platform::IProgramLauncher {
public:
    bool OpenWithDefaultAction(const std::wstring& path) override;
    bool StartHidden(const std::wstring& path, const std::wstring& commandLineTail) override;
};

}  // namespace win32platform
