#pragma once
// A whole file's bytes.

#include <string>

namespace gtkplatform {

// False when the file cannot be opened.
bool ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace gtkplatform
