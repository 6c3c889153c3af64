/*
 * Plays the game platform's web site with fixed pages and two optional files. GameSiteRoutes
 * returns one handler that compares the path with a chain of known addresses and sets the
 * response, or returns false so that the next route group gets the request. The login form submits
 * to enter.php, which shows the game page, whose link comes back to enter.php with the return
 * marker. Nothing is remembered between requests; what varies in a page comes from its own
 * request.
 */
#include "game_site_routes.h"

#include <fstream>
#include <sstream>

namespace devsite {

namespace {

// A page in the style of the game, with a body of its own.
std::string Page(const std::string& title, const std::string& body) {
    // The body goes in as markup, unchanged, so callers put request values through Escape before
    // joining them in.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>"
           "body{margin:0;font-family:sans-serif;background:#14101f;color:#e8d9b0}"
           "main{padding:24px}a{color:#ffcf6b;display:inline-block;margin:8px 12px 8px 0}"
           "h1{font-size:22px;margin:0 0 12px}input{margin:4px 0;padding:4px}"
           "</style></head><body><main>" +
           body + "</main></body></html>\n";
}

std::string Escape(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersand that begins each entity is never itself escaped.
    for (char ch : text) {
        switch (ch) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(ch);
        }
    }
    return out;
}

// The login page: entering the game navigates to an address with the enter
// marker, the server and the player name (the name last, as everything after
// its marker is taken).
std::string LoginPage(const httplib::Request& request) {
    const std::string refer = Escape(request.get_param_value("refer"));
    // The form uses GET and sends its fields in page order, so the defaults give
    // /controller/enter.php?wd_entergame=1&wd_server=12&wd_username=demo. The button has no name
    // and adds nothing.
    return Page("Tarvolen",
                "<h1>Tarvolen</h1>"
                "<form id=\"login\" action=\"/controller/enter.php\" method=\"get\">"
                "<input type=\"hidden\" name=\"wd_entergame\" value=\"1\">"
                "<label>Server <select name=\"wd_server\"><option>12</option><option>7</option>"
                "</select></label><br>"
                "<label>Player <input name=\"wd_username\" value=\"demo\"></label><br>"
                "<button id=\"enter\" type=\"submit\">Enter the game</button></form>"
                "<p>Channel: " +
                    refer +
                    "</p>"
                    "<a id=\"elsewhere\" href=\"/elsewhere.html\">An unexpected page</a>");
}

// The game page: its title changes once it runs, and it can send the player
// back to the login page.
std::string GamePage(const httplib::Request& request) {
    const std::string server = Escape(request.get_param_value("wd_server"));
    // With wd_server=12 the title goes from "Tarvolen - loading" to "Tarvolen - server 12" when
    // the script runs.
    return Page(
        "Tarvolen - loading",
        "<h1>Tarvolen, server " + server +
            "</h1>"
            "<p id=\"state\">In the game.</p>"
            "<a id=\"return\" href=\"/controller/enter.php?wd_returnlogin=1\">Back to login</a>"
            "<script>document.title = 'Tarvolen - server " +
            server + "';</script>");
}

bool ServeFile(const std::string& path, const char* type, httplib::Response& response) {
    std::ifstream in(path, std::ios::binary);
    // An unset path and a file that cannot be opened both give false, as if the address were
    // unknown.
    if (path.empty() || !in) {
        return false;
    }
    std::ostringstream content;
    // An empty file sets the failbit of content, but str() still gives an empty string and the
    // answer goes out.
    content << in.rdbuf();
    response.set_content(content.str(), type);
    return true;
}

}  // namespace

RouteHandler GameSiteRoutes(GameSiteFiles files) {
    return [files = std::move(files)](const httplib::Request& request,
                                      httplib::Response& response) {
        // The method is not looked at, so a POST gets the same answer as a GET. No branch sets a
        // status, which leaves the library's default of 200.
        const std::string& path = request.path;
        if (path == "/controller/client.php") {
            response.set_content(LoginPage(request), "text/html; charset=utf-8");
        } else if (path == "/controller/enter.php") {
            // Only the presence of the marker counts, not its value, and it wins over an enter
            // marker in the same query.
            if (request.has_param("wd_returnlogin")) {
                response.set_content(Page("Tarvolen", "<p>Returning to the login.</p>"),
                                     "text/html; charset=utf-8");
            } else {
                response.set_content(GamePage(request), "text/html; charset=utf-8");
            }
        } else if (path == "/select.php") {
            response.set_content(
                Page("Recharge", "<h1>Recharge</h1><p id=\"pay\">Server " +
                                     Escape(request.get_param_value("gameserver")) + ", player " +
                                     Escape(request.get_param_value("username")) + "</p>"),
                "text/html; charset=utf-8");
        } else if (path == "/getcard_313.html" || path == "/service.html" ||
                   path == "/list-3268-1.html" || path == "/" || path == "/elsewhere.html") {
            response.set_content(Page("Tarvolen", "<h1>Tarvolen</h1><p>" + Escape(path) + "</p>"),
                                 "text/html; charset=utf-8");
        } else if (path == "/Xq/qk/official/app.ini") {
            // A false here lets a later group, such as the files of a folder, serve the same path.
            return ServeFile(files.versionFile, "text/plain", response);
        } else if (path == "/Xq/qk/official/Xqqk.exe") {
            return ServeFile(files.packageFile, "application/octet-stream", response);
        } else if (path == "/controller/istat.controller.php") {
            // The request itself is the record (the request log); the answer
            // only has to count as done: a status below 400 and a length.
            response.set_content("ok", "text/plain");
        } else {
            return false;
        }
        return true;
    };
}

}  // namespace devsite
