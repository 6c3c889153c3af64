#include "dev_site.h"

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

void CDevSite::AddRoutes(RouteHandler handler) {
    m_routes.push_back(std::move(handler));
}

int CDevSite::Bind(const std::string& host, int port) {
    if (port == 0) {
        return m_server.bind_to_any_port(host);
    }
    return m_server.bind_to_port(host, port) ? port : -1;
}

bool CDevSite::Serve() {
    return m_server.listen_after_bind();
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
