// SPDX-License-Identifier: MIT
#include "qt-window/ByteText.h"

#include "base/Utf8.h"

namespace vekkar {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte, 0x80 to 0xFF

bool IsEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

// The code point at `i` of `text`, and how many UTF-16 units it takes.
char32_t CodeAt(const QString& text, qsizetype i, qsizetype& units) {
    const char16_t unit = text[i].unicode();
    units = 1;
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(unit, text[i + 1].unicode());
    }
    return unit;
}

}  // namespace

QString TextFromBytes(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const Utf8Sequence character = ReadUtf8Sequence(bytes);
        if (character.length == 0) {
            text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes.front())));
            bytes.remove_prefix(1);
            continue;
        }
        text += QString::fromUcs4(&character.code, 1);
        bytes.remove_prefix(character.length);
    }
    return text;
}

std::string BytesFromText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0, units = 1; i < text.size(); i += units) {
        const char32_t code = CodeAt(text, i, units);
        if (units == 1 && IsEscape(static_cast<char16_t>(code))) {
            bytes += static_cast<char>(code - kEscapeBase);
        } else {
            // A lone surrogate of any other kind has no bytes; U+FFFD stands in.
            AppendUtf8(bytes, (code >= 0xD800 && code <= 0xDFFF) ? char32_t{0xFFFD} : code);
        }
    }
    return bytes;
}

std::size_t ByteLength(const QString& text) { return BytesFromText(text).size(); }

}  // namespace vekkar
