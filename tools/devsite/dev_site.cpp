/*
 * Ties two listeners into one site: the front door takes the public port, the server library a
 * loopback port picked in Bind. One catch-all pattern per method sends GET, POST, PUT and DELETE
 * requests to Dispatch. Bind must come before Serve, which needs the front door and the stored
 * back port.
 */
#include "dev_site.h"

#include <thread>

#include "front_door.h"
#include "scripted_routes.h"

namespace devsite {

CDevSite::CDevSite(const std::string& logPath) : m_log(logPath) {
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    };
    m_server.Get(".*", dispatch);
    m_server.Post(".*", dispatch);
    m_server.Put(".*", dispatch);
    m_server.Delete(".*", dispatch);
}

CDevSite::~CDevSite() = default;

void CDevSite::AddRoutes(RouteHandler handler) {
    m_routes.push_back(std::move(handler));
}

void CDevSite::SetRawRoutes(std::vector<ScriptedRoute> routes) {
    std::vector<ScriptedRoute> raw;
    for (ScriptedRoute& route : routes) {
        if (route.raw) {
            raw.push_back(std::move(route));
        }
    }
    // Raw requests never reach Dispatch, so the front door gets a recorder that writes to the same
    // log.
    m_front = std::make_unique<CFrontDoor>(
        std::move(raw), [this](const httplib::Request& request) { m_log.Record(request); });
}

int CDevSite::Bind(const std::string& host, int port) {
    // The front door owns the public port, so it must exist even without raw routes.
    if (m_front == nullptr) {
        SetRawRoutes({});
    }
    m_backPort = m_server.bind_to_any_port("127.0.0.1");
    if (m_backPort < 0) {
        return -1;
    }
    return m_front->Bind(host, port);
}

bool CDevSite::Serve() {
    std::thread back([this] { m_server.listen_after_bind(); });
    back.detach();
    m_front->Serve(m_backPort);
    return false;
}

void CDevSite::Dispatch(const httplib::Request& request, httplib::Response& response) {
    // Recorded before the answer, so the line is in the log by the time the
    // client has its answer.
    m_log.Record(request);
    for (const RouteHandler& route : m_routes) {
        if (route(request, response)) {
            return;
        }
    }
    response.status = 404;
    response.set_content("not found\n", "text/plain");
}

}  // namespace devsite
