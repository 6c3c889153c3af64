#pragma once
// Fakes of every boundary interface, bundled as one platform for tests:
// in-memory settings files and folders, a fixed clock and command line.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_browser.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_graphics.h"
#include "fakes/fake_http_client.h"
#include "fakes/fake_machine.h"
#include "fakes/fake_window_system.h"
#include "platform/platform.h"

// Settings files as maps; section and key names match whatever their case,
// reads take one pair of quotes off and integers are read from the leading
// digits, as the real stores do (the contract suite checks all three); the
// rest of the real stores' file rules are tested against the real stores.
class FakeProfileStore : public platform::IProfileStore {
public:
    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue, const std::wstring& file) override;
    bool WriteString(const std::wstring& section, const std::wstring& key,
                     const std::wstring& value, const std::wstring& file) override;
    int ReadInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                const std::wstring& file) override;

    bool Has(const std::wstring& file, const std::wstring& section, const std::wstring& key) const;
    std::wstring Get(const std::wstring& file, const std::wstring& section,
                     const std::wstring& key) const;
    // The stored entry of the key whatever its case; null when none.
    const std::pair<const std::wstring, std::wstring>* Find(const std::wstring& file,
                                                            const std::wstring& section,
                                                            const std::wstring& key) const;

    // file -> "section/key" -> value
    std::map<std::wstring, std::map<std::wstring, std::wstring>> files;
    std::vector<std::wstring> writes;  // "section/key=value", in order
    bool readOnly = false;
};

// Folders and files as sets of paths; a folder is made only under one that
// exists, as the real file systems make them.
class FakeFileSystem : public platform::IFileSystem {
public:
    bool PathExists(const std::wstring& path) override;
    bool CreateFolder(const std::wstring& path) override;
    std::unique_ptr<platform::IOutputFile> CreateOutputFile(const std::wstring& path) override;
    bool RemoveFile(const std::wstring& path) override;
    // Only in a folder it knows that is not read-only.
    bool CanWriteInFolder(const std::wstring& folder) override;

    std::set<std::wstring> folders;
    std::set<std::wstring> readOnlyFolders;  // folders where no file can be made
    std::vector<std::wstring> created;
    std::set<std::wstring> refuse;              // folders that cannot be made
    std::map<std::wstring, std::string> files;  // path -> content
    std::set<std::wstring> refuseFiles;         // files that cannot be created
    bool writesFail = false;
    std::vector<std::uint32_t> writeSizes;  // the length of every write, in order
    std::vector<std::wstring> removed;      // every RemoveFile call, in order
    // The two download workers may create and remove files at once.
    std::recursive_mutex lock;
};

class FakeSystemInfo : public platform::ISystemInfo {
public:
    std::wstring CommandLine() override { return commandLine; }
    std::wstring ModuleFileName() override { return moduleFileName; }
    std::wstring ApplicationDataFolder() override { return appData; }
    std::wstring TemporaryFolder() override { return temp; }
    std::wstring ConfigurationFolder() override { return config; }

    std::wstring commandLine;
    std::wstring moduleFileName;
    std::wstring appData;
    std::wstring temp;
    std::wstring config;  // empty: settings stay beside the program
};

// Pauses return at once and are only added up (both download workers may
// pause at the same time); onPause, when set, runs after each one.
class FixedClock : public platform::IClock {
public:
    bool NowLocal(platform::LocalTime& out) override {
        out = now;
        return valid;
    }
    void Pause(std::uint32_t milliseconds) override {
        paused += milliseconds;
        if (onPause) {
            onPause();
        }
    }
    platform::LocalTime now{2026, 12, 18, 9, 5, 7};
    bool valid = true;
    std::atomic<std::uint64_t> paused{0};
    std::function<void()> onPause;
};

class FakeShell : public platform::IShell {
public:
    void OpenUrlInBrowser(const std::wstring& url) override { opened.push_back(url); }
    void OpenMailAddress(const std::wstring& url) override { mailed.push_back(url); }
    bool ToggleDesktop() override {
        ++toggles;
        return desktopAvailable;
    }
    std::vector<std::wstring> opened;
    std::vector<std::wstring> mailed;
    int toggles = 0;
    bool desktopAvailable = true;
};

// The one-launcher lock, maybe held by another launcher, and the requests
// of later starts.
class FakeSingleInstance : public platform::ISingleInstance {
public:
    bool Acquire(const std::wstring& dataFolder) override {
        acquiredIn.push_back(dataFolder);
        return !heldElsewhere;
    }
    bool Listen(std::function<void()> comeForward, std::function<void()> quit) override {
        listener = std::move(comeForward);
        quitListener = std::move(quit);
        return true;
    }
    bool AskHolderToComeForward() override {
        ++asks;
        return true;
    }
    bool heldElsewhere = false;
    std::vector<std::wstring> acquiredIn;  // the data folder of each Acquire
    int asks = 0;
    std::function<void()> listener;
    std::function<void()> quitListener;
};

class FakeResources : public platform::IResources {
public:
    std::wstring LoadText(int id, int capacity) override;
    bool LoadMenuItems(int id, std::vector<platform::MenuItem>& out) override;
    bool LoadBitmapPixels(int id, platform::BitmapPixels& out) override;
    bool LoadResourceData(int id, const std::wstring& type,
                          std::vector<std::uint8_t>& out) override;

    std::map<int, std::wstring> strings{{103, L"Tarvolen"}, {109, L"XqVantel"}};
    std::map<int, std::vector<platform::MenuItem>> menus;
    std::map<int, platform::BitmapPixels> bitmaps;
    std::map<std::pair<int, std::wstring>, std::vector<std::uint8_t>> data;  // (id, type)
};

// Hands out a scripted image for the one file it knows; any other bytes
// fail to decode.
class FakeImageCodec : public platform::IImageCodec {
public:
    bool DecodePng(const std::uint8_t* data, std::size_t size, platform::PixelImage& out) override;

    std::vector<std::uint8_t> knownFile;
    platform::PixelImage image;
    int decodes = 0;
};

class FakeTextCodec : public platform::ITextCodec {
public:
    // Latin-1 stands in for the code page; other characters become '?'.
    std::string WideToAnsi(const std::wstring& text) override;
    std::wstring AnsiToWide(const std::string& text) override;
};

class FakeGuidSource : public platform::IGuidSource {
public:
    bool CreateGuid(platform::Guid& out) override;
    std::vector<platform::Guid> queue;  // handed out in order; empty: failure
};

class FakeProgramLauncher : public platform::IProgramLauncher {
public:
    bool OpenWithDefaultAction(const std::wstring& path) override {
        opened.push_back(path);
        return startSucceeds;
    }
    bool StartHidden(const std::wstring& path, const std::wstring& commandLineTail) override {
        started.push_back(path + L"|" + commandLineTail);
        return startSucceeds;
    }
    std::vector<std::wstring> opened;
    std::vector<std::wstring> started;  // "path|tail"
    bool startSucceeds = true;
};

class FakeCodeSignature : public platform::ICodeSignature {
public:
    bool VerifyPackage(const std::wstring& path) override {
        verified.push_back(path);
        return valid;
    }
    std::vector<std::wstring> verified;
    bool valid = true;
};

struct FakePlatform {
    FakePlatform();

    FakeWindowSystem windows;
    FakeProfileStore profiles;
    FakeFileSystem files;
    FakeSystemInfo system;
    FixedClock clock;
    FakeShell shell;
    FakeResources resources;
    FakeTextCodec codec;
    FakeGuidSource guids;
    FakeProgramLauncher launcher;
    FakeCodeSignature signatures;
    FakeHttpClient http;
    FakeProcessorControl processor;
    FakeDiskIdentification disks;
    FakeNetworkAdapters adapters;
    FakeRegistry registry;
    FakeProcessList processes;
    FakeOsVersion os;
    FakeMd5 md5;
    FakeImageCodec images;
    FakeGraphics graphics;
    FakeBrowserFactory browsers;
    FakeNotificationArea tray;
    FakeLogonStart logonStart;
    FakeUrlCache urlCache;
    FakeSingleInstance instance;
    platform::Platform platform;

    // The program folder and settings file the fakes use.
    std::wstring ProgramFolder() const;
    std::wstring SettingsFile() const;
};

// A path of the test's platform from '/'-separated parts.
std::wstring NativePath(const std::wstring& slashed);
