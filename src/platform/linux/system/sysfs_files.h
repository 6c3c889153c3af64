#pragma once
// A helper of the Linux processor, process, disk and adapter backends: reading
// the small text files and links of /sys and /proc.

#include <string>
#include <vector>

namespace gtkplatform {

// The whole file (at most limit bytes); false when it cannot be read.
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t limit = 65536);

// The text without surrounding blanks, line ends and zero bytes.
std::string TrimBlanks(const std::string& text);

// A decimal or 0x-prefixed number that fills the whole (trimmed) file.
bool ReadNumberFile(const std::string& path, long long& out);

// The target of a symbolic link as written; false when path is no link.
bool ReadLinkTarget(const std::string& path, std::string& out);

// The names in a folder, without "." and ".."; false when it cannot be read.
bool ListFolder(const std::string& path, std::vector<std::string>& names);

// The last component of a path written with '/'.
std::string LastPathComponent(const std::string& path);

// A kernel processor list such as "0-3,8,10-11"; false when it is malformed.
bool ParseCpuList(const std::string& text, std::vector<int>& out);

}  // namespace gtkplatform
