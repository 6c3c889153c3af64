#pragma once
// Implements platform::IGuidSource on Linux: random (version 4) GUIDs from the
// kernel's random source; complete.

#include "platform/guid_source.h"

namespace gtkplatform {

class CRandomGuidSource : public platform::IGuidSource {
public:
    bool CreateGuid(platform::Guid& out) override;
};

}  // namespace gtkplatform
