#pragma once
// The small Windows services, each a thin forwarder: platform::ISystemInfo,
// IFileSystem, IClock, ITextCodec, IGuidSource and IOsVersion, all complete.
//
// Cannot: give a configuration folder (the settings file stays beside the
// program, so it is empty), nor a data or temporary folder whose path is
// longer than MAX_PATH (returned as empty).

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/guid_source.h"
#include "platform/os_version.h"
#include "platform/system_info.h"
#include "platform/text_codec.h"

namespace win32platform {

class CWin32SystemInfo : public platform::ISystemInfo {
public:
    std::wstring CommandLine() override;
    std::wstring ModuleFileName() override;
    std::wstring ApplicationDataFolder() override;
    std::wstring TemporaryFolder() override;
    std::wstring ConfigurationFolder() override;
};

class CWin32FileSystem : public platform::IFileSystem {
public:
    bool PathExists(const std::wstring& path) override;
    bool CreateFolder(const std::wstring& path) override;
    std::unique_ptr<platform::IOutputFile> CreateOutputFile(const std::wstring& path) override;
    bool RemoveFile(const std::wstring& path) override;
    bool CanWriteInFolder(const std::wstring& folder) override;
};

class CWin32Clock : public platform::IClock {
public:
    bool NowLocal(platform::LocalTime& out) override;
    void Pause(std::uint32_t milliseconds) override;
};

class CWin32TextCodec : public platform::ITextCodec {
public:
    std::string WideToAnsi(const std::wstring& text) override;
    std::wstring AnsiToWide(const std::string& text) override;
};

class CWin32GuidSource : public platform::IGuidSource {
public:
    bool CreateGuid(platform::Guid& out) override;
};

class CWin32OsVersion : public platform::IOsVersion {
public:
    bool GetVersion(platform::OsVersionInfo& out) override;
};

}  // namespace win32platform
