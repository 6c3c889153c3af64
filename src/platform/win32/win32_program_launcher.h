#pragma once

#include "platform/program_launcher.h"

namespace win32platform {

class CWin32ProgramLauncher : public platform::IProgramLauncher {
public:
    bool OpenWithDefaultAction(const std::wstring& path) override;
    bool StartHidden(const std::wstring& path, const std::wstring& commandLineTail) override;
};

}  // namespace win32platform
