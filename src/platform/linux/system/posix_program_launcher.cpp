#include "platform/linux/system/posix_program_launcher.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

struct EnvironmentFreer {
    void operator()(gchar** environment) const { g_strfreev(environment); }
};
using Environment = std::unique_ptr<gchar*, EnvironmentFreer>;

// Starts argv[0] with the arguments, detached: GLib reaps the child itself,
// the new process gets its own process group. Without an environment the
// child gets this process's own.
bool Spawn(const std::vector<std::string>& arguments, gchar** environment = nullptr) {
    std::vector<gchar*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    GError* error = nullptr;
    const gboolean started = g_spawn_async(
        nullptr, argv.data(), environment,
        static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        [](gpointer) { setpgid(0, 0); }, nullptr, nullptr, &error);
    if (error != nullptr) {
        Diagnose(L"starting " + DecodeUtf8Lenient(arguments.front()),
                 DecodeUtf8Lenient(error->message));
        g_error_free(error);
    }
    return started != FALSE;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool CPosixProgramLauncher::OpenWithDefaultAction(const std::wstring& path) {
    const std::string file = EncodeUtf8(path);
    return IsExecutableFile(file) && Spawn({file});
}

bool CPosixProgramLauncher::StartHidden(const std::wstring& path,
                                        const std::wstring& commandLineTail) {
    const std::string file = EncodeUtf8(path);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    ::chmod(file.c_str(), info.st_mode | S_IXUSR);
    std::vector<std::string> arguments{file};
    gchar** words = g_strsplit_set(EncodeUtf8(commandLineTail).c_str(), " \t", -1);
    for (gchar** word = words; *word != nullptr; ++word) {
        if (**word != '\0') {
            arguments.emplace_back(*word);
        }
    }
    g_strfreev(words);
    // An upgrader replaces the program that started it: it learns which one,
    // and which process to wait for, from these two variables (on Windows
    // the installer finds its folder in the registry).
    Environment environment(g_get_environ());
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        environment.reset(
            g_environ_setenv(environment.release(), kLauncherPathVariable, self, TRUE));
    }
    environment.reset(g_environ_setenv(environment.release(), kLauncherProcessVariable,
                                       std::to_string(::getpid()).c_str(), TRUE));
    return Spawn(arguments, environment.get());
}

}  // namespace gtkplatform
