// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace vekkar {

// A distribution's build (VEKKAR_USER_SETTINGS): the system-wide defaults
// file, /etc/vekkar.ini, beside which each user keeps a file of their own.
// None where the program keeps its file beside itself.
//
// The program's own link decides: the settings library holds the portable
// answer as a weak definition, and a distribution's build links the
// program with linux/SystemDefaults.cpp, whose definition takes its place.
// The tests link the library alone, so that one suite tests the library of
// either build.
std::optional<std::string> SystemDefaultsFile();

}  // namespace vekkar
