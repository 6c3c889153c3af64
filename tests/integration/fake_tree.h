#pragma once
// Builds folders, files and symbolic links under a test folder, the way the
// kernel lays out /sys and /proc.

#include <filesystem>
#include <fstream>
#include <string>

class FakeTree {
public:
    explicit FakeTree(std::filesystem::path root) : m_root(std::move(root)) {}

    const std::filesystem::path& Root() const { return m_root; }

    void Folder(const std::string& path) const {
        std::filesystem::create_directories(m_root / path);
    }

    void File(const std::string& path, const std::string& bytes) const {
        Folder(std::filesystem::path(path).parent_path().string());
        std::ofstream(m_root / path, std::ios::binary) << bytes;
    }

    // A link at path whose target is written as given (it may dangle).
    void Link(const std::string& path, const std::string& target) const {
        Folder(std::filesystem::path(path).parent_path().string());
        std::filesystem::create_symlink(target, m_root / path);
    }

private:
    std::filesystem::path m_root;
};
