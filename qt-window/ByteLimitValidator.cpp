// SPDX-License-Identifier: MIT
#include "qt-window/ByteLimitValidator.h"

#include "qt-window/ByteText.h"

namespace vekkar {

QValidator::State ByteLimitValidator::validate(QString& input, int& position) const {
    std::size_t length = ByteLength(input);
    if (length <= maxBytes_) return Acceptable;
    // Whole characters go from just before the cursor, where an edit ends.
    qsizetype end = std::clamp<qsizetype>(position, 0, input.size());
    qsizetype start = end;
    while (start > 0 && length > maxBytes_) {
        qsizetype units = 1;
        if (start >= 2 && input[start - 1].isLowSurrogate() && input[start - 2].isHighSurrogate()) units = 2;
        length -= ByteLength(input.mid(start - units, units));
        start -= units;
    }
    if (length > maxBytes_) return Invalid;
    input.remove(start, end - start);
    position = static_cast<int>(start);
    return Acceptable;
}

}  // namespace vekkar
