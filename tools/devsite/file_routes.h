#pragma once
// Files from a folder, by their path below it, with a length header.

#include <string>

#include "dev_site.h"

namespace devsite {

RouteHandler FileRoutes(std::string folder);

}  // namespace devsite
