// devsite [--port N] [--files FOLDER] [--routes FILE] [--log FILE]
//         [--version-file FILE] [--package FILE]
//
// Listens on 127.0.0.1, port 18080 unless told; with --port 0 it takes a
// free port and prints its number on the first line of its output. Answers
// the configured routes first, then the game site (login, game, payment and
// link pages, the version file and package when given, the statistics
// endpoint), then the files of the folder; everything else is 404. Every
// request goes to the log as one JSON line.

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dev_site.h"
#include "file_routes.h"
#include "game_site_routes.h"
#include "scripted_routes.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: devsite [--port N] [--files FOLDER] [--routes FILE] [--log FILE]\n"
                 "               [--version-file FILE] [--package FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 18080;
    std::string files;
    std::string routesFile;
    std::string logFile;
    devsite::GameSiteFiles gameFiles;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return Usage();
        }
        const std::string value = argv[++i];
        if (option == "--port") {
            port = std::atoi(value.c_str());
        } else if (option == "--files") {
            files = value;
        } else if (option == "--routes") {
            routesFile = value;
        } else if (option == "--log") {
            logFile = value;
        } else if (option == "--version-file") {
            gameFiles.versionFile = value;
        } else if (option == "--package") {
            gameFiles.packageFile = value;
        } else {
            return Usage();
        }
    }

    devsite::CDevSite site(logFile);
    if (!routesFile.empty()) {
        std::vector<devsite::ScriptedRoute> routes;
        std::string error;
        if (!devsite::ReadScriptedRoutes(routesFile, routes, error)) {
            std::fprintf(stderr, "devsite: %s\n", error.c_str());
            return 2;
        }
        site.SetRawRoutes(routes);
        site.AddRoutes(devsite::ScriptedRoutes(std::move(routes)));
    }
    site.AddRoutes(devsite::GameSiteRoutes(std::move(gameFiles)));
    if (!files.empty()) {
        site.AddRoutes(devsite::FileRoutes(files));
    }

    const int bound = site.Bind("127.0.0.1", port);
    if (bound < 0) {
        std::fprintf(stderr, "devsite: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (port == 0) {
        std::printf("%d\n", bound);
        std::fflush(stdout);
    }
    return site.Serve() ? 0 : 1;
}
