#pragma once
// A helper of the Linux backend (the file update, the single-instance lock): a
// POSIX file descriptor that is closed once, on every path.

#include <unistd.h>

namespace gtkplatform {

class CDescriptor {
public:
    explicit CDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~CDescriptor() { Reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int Get() const { return m_descriptor; }
    bool Valid() const { return m_descriptor >= 0; }
    // Closes the descriptor held, if any, and holds the one given.
    void Reset(int descriptor = -1) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

}  // namespace gtkplatform
