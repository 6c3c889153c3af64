#pragma once
// The devsite's listening socket. It reads the head of the first request of
// each connection: a raw route answers it on the socket itself (see
// scripted_routes.h), everything else is passed on, byte for byte in both
// directions, to the server library listening on a port of its own.

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

#include "scripted_routes.h"

namespace devsite {

class CFrontDoor {
public:
    // Records the requests that raw routes answer.
    using Recorder = std::function<void(const httplib::Request&)>;

    CFrontDoor(std::vector<ScriptedRoute> rawRoutes, Recorder recorder);
    ~CFrontDoor();
    CFrontDoor(const CFrontDoor&) = delete;
    CFrontDoor& operator=(const CFrontDoor&) = delete;

    // Binds to the port (0: any free one); the port taken, or -1.
    int Bind(const std::string& host, int port);
    // Accepts connections for ever, passing the others on to backPort.
    void Serve(int backPort);

private:
    void Handle(int client, int backPort) const;

    std::vector<ScriptedRoute> m_rawRoutes;
    Recorder m_recorder;
    int m_socket = -1;
};

}  // namespace devsite
