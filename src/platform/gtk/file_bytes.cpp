/*
 * Loads a file in binary mode into one string; bytes is left alone when the file cannot be opened.
 */
#include "platform/gtk/file_bytes.h"

#include <fstream>
#include <sstream>

namespace gtkplatform {

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    bytes = content.str();
    return true;
}

}  // namespace gtkplatform
