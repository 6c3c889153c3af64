#pragma once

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
