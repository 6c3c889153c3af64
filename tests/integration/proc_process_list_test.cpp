// The Linux process list: a /proc tree with the cases the kernel shows, and
// real processes started under the names of the detection table.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "integration/fake_tree.h"
#include "integration/temp_folder.h"
#include "platform/linux/files/absent_registry.h"
#include "platform/linux/system/proc_process_list.h"
#include "telemetry/netbar_detection.h"

extern char** environ;

namespace {

using gtkplatform::CProcProcessList;

std::string Arguments(std::initializer_list<std::string> arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += argument;
        text.push_back('\0');
    }
    return text;
}

TEST(ProcProcessList, NamesProcessesByExecutableOrWindowsImage) {
    TempFolder folder;
    FakeTree proc(folder.Path());
    proc.Link("100/exe", "/usr/bin/bash");
    proc.File("100/cmdline", Arguments({"-bash"}));
    proc.Link("200/exe", "/opt/cafe/QQmenu.exe (deleted)");
    proc.File("200/cmdline", Arguments({"./QQmenu.exe", "--quiet"}));
    // Programs run under Wine: the loader is the executable, the Windows
    // image is the first argument.
    proc.Link("300/exe", "/usr/lib/wine/wine64-preloader");
    proc.File("300/cmdline", Arguments({"C:\\Program Files\\Cafe\\Txwu.exe", "/s"}));
    proc.Link("301/exe", "/usr/lib/wine/wine64");
    proc.File("301/cmdline", Arguments({"./娱乐中心.exe"}));
    // Another user's process: only its arguments can be read.
    proc.File("400/cmdline", Arguments({"/usr/sbin/sshd", "-D"}));
    // A kernel thread has neither.
    proc.File("2/cmdline", "");
    proc.Folder("self");
    proc.File("uptime", "1.0 1.0\n");

    CProcProcessList list(folder.Path().string());
    std::vector<std::wstring> names;
    ASSERT_TRUE(list.Snapshot(names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"QQmenu.exe", L"Txwu.exe", L"bash", L"sshd",
                                                L"娱乐中心.exe"}));

    std::vector<std::wstring> none;
    EXPECT_FALSE(CProcProcessList((folder.Path() / "gone").string()).Snapshot(none));
}

// A copy of a small program running under a given file name.
class NamedProcess {
public:
    NamedProcess(const TempFolder& folder, const std::string& fileName) {
        const std::string path = folder.File(fileName);
        std::filesystem::copy_file("/bin/sleep", path);
        std::string argument0 = path;
        std::string seconds = "30";
        char* argv[] = {argument0.data(), seconds.data(), nullptr};
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
            m_pid = -1;
        }
    }
    ~NamedProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    // The name the process list gives the process, once it has started.
    std::wstring ListedName() const {
        CProcProcessList list;
        std::wstring name;
        for (int i = 0; i < 100; ++i) {
            if (list.NameOf(std::to_string(m_pid), name) && name != L"tarvolen_integration_tests") {
                return name;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return name;
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

TEST(ProcProcessList, ARealProcessNamedQQmenuExeIsDetectedAndTheSmallLetterOneIsNot) {
    TempFolder folder;
    NamedProcess lower(folder, "qqmenu.exe");
    ASSERT_TRUE(lower.Started());
    EXPECT_EQ(lower.ListedName(), L"qqmenu.exe");

    NamedProcess exact(folder, "QQmenu.exe");
    ASSERT_TRUE(exact.Started());
    EXPECT_EQ(exact.ListedName(), L"QQmenu.exe");

    CProcProcessList processes;
    std::vector<std::wstring> names;
    ASSERT_TRUE(processes.Snapshot(names));
    EXPECT_NE(std::find(names.begin(), names.end(), L"QQmenu.exe"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), L"tarvolen_integration_tests"), names.end());
    gtkplatform::CAbsentRegistry registry;
    EXPECT_EQ(DetectNetbarSoftware(registry, processes), 20);
}

}  // namespace
