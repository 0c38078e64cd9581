// SPDX-License-Identifier: MIT
#include <algorithm>

#include "base/AsciiCase.h"
#include "settings/SettingsFile.h"

namespace vekkar {
namespace {

bool SameName(std::string_view a, std::string_view b, PathStyle style) {
    return style == PathStyle::Posix ? a == b : SameIgnoringAsciiCase(a, b);
}

// The suffix of the scripts' program's name: `vekkar-wake` serves `vekkar`.
constexpr std::string_view kWakeProgramSuffix = "-wake";

}  // namespace

std::optional<std::string> SettingsFileName(std::string_view programPath, PathStyle style) {
    if (programPath.empty()) return std::nullopt;
    // UTF-8 continuation bytes are never one of these, so a scan by bytes
    // never splits a character.
    const std::string_view separators = style == PathStyle::Posix ? "/" : "\\/:";
    const std::size_t separator = programPath.find_last_of(separators);
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::size_t dot = programPath.rfind('.');
    // POSIX: a name's leading dot makes it hidden, not an extension.
    const bool extension =
        dot != std::string_view::npos && dot >= nameStart && (style == PathStyle::Windows || dot > nameStart);
    std::string_view stem = extension ? programPath.substr(0, dot) : programPath;
    if (const std::size_t own = stem.size() - nameStart;
        own > kWakeProgramSuffix.size() &&
        SameName(stem.substr(stem.size() - kWakeProgramSuffix.size()), kWakeProgramSuffix, style)) {
        stem.remove_suffix(kWakeProgramSuffix.size());
    }
    std::string name(stem);
    name += ".ini";
    if (SameName(name, programPath, style)) return std::nullopt;
    return name;
}

}  // namespace vekkar
