// SPDX-License-Identifier: MIT
#include "qt-window/ByteLimitValidator.h"

#include <algorithm>
#include <string_view>

#include "qt-window/ByteText.h"
#include "window/MacBound.h"

namespace vekkar {

QValidator::State ByteLimitValidator::validate(QString& input, int& position) const {
    // Any text within the bound is accepted as it stands, so the cutting below runs only for an
    // edit that went over the bound.
    if (ByteLength(input) <= maxBytes_) return Acceptable;
    // An edit ends at the cursor: what it put in lies before it.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(input.utf16()),
                                   static_cast<std::size_t>(input.size()));
    // The cursor is clamped into 0 to the text's length, so the range handed to CutInsertToFit
    // stays inside the text even if the position Qt passes is out of range.
    const auto end = static_cast<std::size_t>(std::clamp<qsizetype>(position, 0, input.size()));
    // Measures a candidate the same way ByteLength does, so the bound is counted in the same bytes
    // as BytesFromText produces.
    const auto bytesOf = [](std::u16string_view t) {
        return ByteLength(
            QString::fromRawData(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size())));
    };
    const auto fitted = CutInsertToFit(text, 0, end, maxBytes_, bytesOf);
    // Where nothing fits, the whole edit is rejected; otherwise the cut text and its caret replace
    // the input and the position.
    if (!fitted) return Invalid;
    input = QString::fromStdU16String(fitted->text);
    position = static_cast<int>(fitted->caret);
    return Acceptable;
}

}  // namespace vekkar
