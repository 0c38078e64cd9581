// SPDX-License-Identifier: MIT
#include "qt-window/ApplicationTitle.h"

#include "window/ErrorBoxRules.h"

namespace vekkar {

QString ApplicationTitle(const QString& programPath) {
    const auto lower = [](char16_t c) { return QChar(c).toLower().unicode(); };
    // The QString's UTF-16 units are viewed without copying and handed to the shared rule with "/"
    // as the folder separator, and each unit is lowered on its own through QChar.
    return QString::fromStdU16String(
        ApplicationTitle(std::u16string_view(reinterpret_cast<const char16_t*>(programPath.utf16()),
                                             static_cast<std::size_t>(programPath.size())),
                         std::u16string_view(u"/"), lower));
}

}  // namespace vekkar
