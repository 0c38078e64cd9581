// SPDX-License-Identifier: MIT
// Linked into the program of a distribution's build only.
#include "linux/SystemDefaults.h"

namespace vekkar {

std::optional<std::string> SystemDefaultsFile() { return VEKKAR_SYSTEM_SETTINGS_FILE; }

}  // namespace vekkar
