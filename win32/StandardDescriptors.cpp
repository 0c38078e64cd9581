// SPDX-License-Identifier: MIT
#include "base/StandardStreamsSeam.h"

namespace vekkar {

// Windows hands out no small numbers that a later file could take in place
// of a missing standard stream: nothing to reserve.
void OpenClosedStandardDescriptors() noexcept {}

}  // namespace vekkar
