#pragma once
// Gathers the pieces of a body into blocks of whole pages before they are
// written. The body is read in pieces of 10240 bytes, which end inside a
// page: ext4 writes such pieces at about twice the cost of whole pages, and
// every write is a system call. Reads go straight into the block, so the
// bytes are not copied once more.

#include <cstdint>
#include <memory>

#include "platform/file_system.h"

class CBlockFileWriter {
public:
    // The size of a block, a whole number of pages.
    static constexpr std::uint32_t kBlockSize = 64 * 1024;
    static constexpr std::uint32_t kPageSize = 4096;

    explicit CBlockFileWriter(platform::IOutputFile& file);

    // Room for the next piece of at most `wanted` bytes, which must be at
    // most a block less a page (callers assert it when compiled), writing
    // out the whole pages gathered so far when the block has less room.
    // Null when that write, or an earlier one, failed.
    std::uint8_t* Room(std::uint32_t wanted);
    // The piece put into the room holds `count` bytes.
    void Add(std::uint32_t count);
    // Writes what is gathered. False when this or an earlier write failed.
    bool Flush();

private:
    bool WriteOut(std::uint32_t count);

    platform::IOutputFile& m_file;
    std::unique_ptr<std::uint8_t[]> m_block;
    std::uint32_t m_used = 0;
    bool m_failed = false;
};
