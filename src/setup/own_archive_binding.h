// The binding block this program's own image carries (see host/archive_binding.h).
#pragma once

#include "host/archive_binding.h"

namespace velmora {

// The binding as the image that runs holds it: bound to nothing as linked, bound to the
// archive's SHA-256 once the distribution builder has written it (before signing); or why the
// block cannot be read (a builder that wrote a state this program does not know).
TextResult<ArchiveBinding> ownArchiveBinding();

}  // namespace velmora
