#include "platform/linux/system/proc_process_list.h"

#include <algorithm>
#include <cctype>

#include "platform/linux/files/utf8.h"
#include "platform/linux/system/sysfs_files.h"

namespace gtkplatform {

namespace {

bool IsWineLoader(const std::string& fileName) {
    return fileName == "wine" || fileName == "wine64" || fileName == "wine-preloader" ||
           fileName == "wine64-preloader";
}

// The file name of a Windows or a Linux path.
std::string FileNameOfAnyPath(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

CProcProcessList::CProcProcessList(std::string procRoot) : m_procRoot(std::move(procRoot)) {}

bool CProcProcessList::NameOf(const std::string& pid, std::wstring& name) const {
    const std::string folder = m_procRoot + "/" + pid;
    // The first argument is read only where the executable does not name the
    // process: one read of a link is all most processes cost.
    const auto firstArgument = [&folder] {
        std::string commandLine;
        ReadSmallFile(folder + "/cmdline", commandLine, 8192);
        return commandLine.substr(0, commandLine.find('\0'));
    };

    std::string executable;
    std::string fileName;
    if (ReadLinkTarget(folder + "/exe", executable)) {
        const std::string deleted = " (deleted)";
        if (executable.size() > deleted.size() &&
            executable.compare(executable.size() - deleted.size(), deleted.size(), deleted) == 0) {
            executable.resize(executable.size() - deleted.size());
        }
        fileName = LastPathComponent(executable);
        if (IsWineLoader(fileName)) {
            const std::string image = firstArgument();
            if (!image.empty()) {
                fileName = FileNameOfAnyPath(image);
            }
        }
    } else {
        const std::string argument = firstArgument();
        if (!argument.empty()) {
            fileName = FileNameOfAnyPath(argument);
        }
    }
    if (fileName.empty()) {
        return false;
    }
    name = DecodeUtf8Lenient(fileName);
    return true;
}

bool CProcProcessList::Snapshot(std::vector<std::wstring>& exeFileNames) {
    std::vector<std::string> entries;
    if (!ListFolder(m_procRoot, entries)) {
        return false;
    }
    exeFileNames.clear();
    for (const std::string& pid : entries) {
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char ch) {
                return std::isdigit(static_cast<unsigned char>(ch)) != 0;
            })) {
            continue;
        }
        std::wstring name;
        if (NameOf(pid, name)) {
            exeFileNames.push_back(name);
        }
    }
    return true;
}

}  // namespace gtkplatform
