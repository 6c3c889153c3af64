#include "file_routes.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace devsite {

RouteHandler FileRoutes(std::string folder) {
    return [folder = std::move(folder)](const httplib::Request& request,
                                        httplib::Response& response) {
        const std::filesystem::path relative = std::filesystem::path(request.path).relative_path();
        for (const auto& part : relative) {
            if (part == "..") {
                return false;
            }
        }
        const std::filesystem::path file = std::filesystem::path(folder) / relative;
        std::error_code error;
        if (relative.empty() || !std::filesystem::is_regular_file(file, error)) {
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        response.status = 200;
        response.set_content(content.str(), "application/octet-stream");
        return true;
    };
}

}  // namespace devsite
