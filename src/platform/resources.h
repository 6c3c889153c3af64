#pragma once
// The program's own resources, found by their fixed ids.

#include <string>

namespace platform {

class IResources {
public:
    virtual ~IResources() = default;
    // The string resource, cut to capacity - 1 characters (the capacity
    // counts the terminator); empty when there is none.
    virtual std::wstring LoadText(int id, int capacity) = 0;
};

}  // namespace platform
