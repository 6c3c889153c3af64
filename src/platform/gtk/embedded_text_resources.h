/*
 * Serves text resources from the strings built into the program.
 */
#pragma once

#include "platform/resources.h"

namespace gtkplatform {

class CEmbeddedTextResources : public platform::IResources {
public:
    std::wstring LoadText(int id, int capacity) override;
};

}  // namespace gtkplatform
