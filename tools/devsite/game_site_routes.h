#pragma once
// The game platform's side of the launcher's contract: the login, game and
// payment pages with the navigation markers, the link pages, the remote
// version file and package of the download server, and the statistics
// endpoint.

#include <string>

#include "dev_site.h"

namespace devsite {

struct GameSiteFiles {
    // Served as the remote version file and the package when set; read at
    // every request, so a test may change them while the site runs.
    std::string versionFile;
    std::string packageFile;
};

RouteHandler GameSiteRoutes(GameSiteFiles files);

}  // namespace devsite
