#pragma once
// The local stand-in for every outside party of the launcher: one HTTP
// server whose requests are all recorded and then offered, in order, to the
// route groups added to it; the first group that answers wins. The server
// library listens on a loopback port of its own behind the front door, which
// answers the raw routes.

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "request_log.h"

namespace devsite {

struct ScriptedRoute;
class CFrontDoor;

// Answers the request and returns true, or returns false to pass it on.
using RouteHandler = std::function<bool(const httplib::Request&, httplib::Response&)>;

class CDevSite {
public:
    explicit CDevSite(const std::string& logPath);
    ~CDevSite();

    void AddRoutes(RouteHandler handler);
    // Routes answered on the socket itself, before any other route.
    void SetRawRoutes(std::vector<ScriptedRoute> routes);
    // Binds to the port (0: any free one); the port taken, or -1.
    int Bind(const std::string& host, int port);
    // Serves until the process ends.
    bool Serve();

private:
    void Dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    CRequestLog m_log;
    std::vector<RouteHandler> m_routes;
    std::unique_ptr<CFrontDoor> m_front;
    int m_backPort = -1;
};

}  // namespace devsite
