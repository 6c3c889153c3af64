#pragma once
// A D-Bus session bus of the test program's own (dbus-daemon without any
// service to start), so tests of the notification area put their watcher on
// a bus nobody else uses. Started by the program's main before GLib connects.

#include <sys/types.h>

#include <string>

class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it.
    bool Start();

private:
    pid_t m_daemon = -1;
    std::string m_configFile;
};
