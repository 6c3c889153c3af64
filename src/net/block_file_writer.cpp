#include "net/block_file_writer.h"

#include <cstring>

CBlockFileWriter::CBlockFileWriter(platform::IOutputFile& file) : m_file(file) {}

std::uint8_t* CBlockFileWriter::Room(std::uint32_t wanted) {
    if (m_failed) {
        return nullptr;
    }
    if (m_block == nullptr) {
        // Left uninitialised: every byte written out was put in first.
        m_block.reset(new std::uint8_t[kBlockSize]);
    }
    if (kBlockSize - m_used < wanted) {
        // Whole pages only, so that the file's end stays on a page boundary;
        // the rest (less than a page) moves to the block's start.
        const std::uint32_t whole = m_used - m_used % kPageSize;
        if (!WriteOut(whole)) {
            return nullptr;
        }
        std::memmove(m_block.get(), m_block.get() + whole, m_used - whole);
        m_used -= whole;
    }
    return m_block.get() + m_used;
}

void CBlockFileWriter::Add(std::uint32_t count) {
    m_used += count;
}

bool CBlockFileWriter::Flush() {
    if (m_failed) {
        return false;
    }
    if (m_used == 0) {
        return true;
    }
    if (!WriteOut(m_used)) {
        return false;
    }
    m_used = 0;
    return true;
}

bool CBlockFileWriter::WriteOut(std::uint32_t count) {
    if (!m_file.Write(m_block.get(), count)) {
        m_failed = true;
        return false;
    }
    return true;
}
