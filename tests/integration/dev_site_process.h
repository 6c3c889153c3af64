#pragma once
// The devsite started for one test on a free port, with a folder of files,
// a routes file and a request log of its own; ended with the test.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "integration/temp_folder.h"

class DevSiteProcess {
public:
    // routes: the lines of the routes file.
    explicit DevSiteProcess(const std::string& routes) {
        WriteBytes(m_folder.File("routes.txt"), routes);
        std::filesystem::create_directory(FilesFolder());
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // Ends with a test that dies, so it holds no output pipe of the
            // test runner open after it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            const std::string files = FilesFolder();
            const std::string routesFile = m_folder.File("routes.txt");
            const std::string log = LogFile();
            ::execl(TARVOLEN_DEVSITE_PATH, "devsite", "--port", "0", "--files", files.c_str(),
                    "--routes", routesFile.c_str(), "--log", log.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        std::string line;
        char ch = 0;
        while (::read(pipeEnds[0], &ch, 1) == 1 && ch != '\n') {
            line.push_back(ch);
        }
        ::close(pipeEnds[0]);
        m_port = std::atoi(line.c_str());
    }

    ~DevSiteProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // A copy would signal and wait for the same process a second time.
    DevSiteProcess(const DevSiteProcess&) = delete;
    DevSiteProcess& operator=(const DevSiteProcess&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::string FilesFolder() const { return m_folder.File("files"); }
    std::string LogFile() const { return m_folder.File("requests.jsonl"); }

    // The recorded requests, one JSON line each.
    std::vector<std::string> Requests() const {
        std::vector<std::string> lines;
        std::ifstream in(LogFile());
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    TempFolder m_folder;
    pid_t m_pid = -1;
    int m_port = 0;
};
