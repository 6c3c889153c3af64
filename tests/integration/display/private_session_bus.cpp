/*
 * Runs a dbus-daemon as a child process on a config file written for it, and reads the bus address
 * that it prints into a pipe. That read is also the wait for the daemon, and an empty address
 * means that it failed. The address goes into the environment, where D-Bus clients look for the
 * session bus. The destructor stops the daemon, then removes the config file.
 */
#include "private_session_bus.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// A session bus that lets every client own any name and activates nothing.
constexpr char kConfig[] =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>\n"
    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";

}  // namespace

PrivateSessionBus::~PrivateSessionBus() {
    if (m_daemon > 0) {
        kill(m_daemon, SIGTERM);
        waitpid(m_daemon, nullptr, 0);
    }
    if (!m_configFile.empty()) {
        unlink(m_configFile.c_str());
    }
}

bool PrivateSessionBus::Start() {
    char name[] = "/tmp/tarvolen-bus-XXXXXX";
    const int file = mkstemp(name);
    if (file < 0) {
        return false;
    }
    close(file);
    // Stored before the later steps can fail, so the destructor removes the file after a failed
    // start too.
    m_configFile = name;
    std::ofstream(m_configFile) << kConfig;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    const std::string config = "--config-file=" + m_configFile;
    const std::string print = "--print-address=" + std::to_string(pipeEnds[1]);
    m_daemon = fork();
    if (m_daemon == 0) {
        // The bus goes with the test program, also when it crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeEnds[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
        }
        // The child keeps the write end open across the exec, since the daemon prints to that
        // descriptor number.
        execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", print.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy open, the read below would not end if the daemon died silently.
    close(pipeEnds[1]);
    std::string address;
    char ch = 0;
    while (read(pipeEnds[0], &ch, 1) == 1 && ch != '\n') {
        address.push_back(ch);
    }
    close(pipeEnds[0]);
    if (address.empty()) {
        std::fprintf(stderr, "private session bus: dbus-daemon did not start\n");
        return false;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return true;
}
