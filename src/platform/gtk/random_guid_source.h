#pragma once

#include "platform/guid_source.h"

namespace gtkplatform {

// Random (version 4) GUIDs from the kernel's random source.
class CRandomGuidSource : public platform::IGuidSource {
public:
    bool CreateGuid(platform::Guid& out) override;
};

}  // namespace gtkplatform
