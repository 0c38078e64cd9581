// SPDX-License-Identifier: MIT
#include "qt-window/ByteText.h"

#include "base/Utf8.h"

namespace vekkar {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte, 0x80 to 0xFF

bool IsEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
std::size_t ValidSequence(std::string_view bytes, char32_t& code) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = b(0);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) return code = lead, 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, min = 0x10000;
    else
        return 0;
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b(i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF do not decode.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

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
        char32_t code = 0;
        const std::size_t length = ValidSequence(bytes, code);
        if (length == 0) {
            text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes.front())));
            bytes.remove_prefix(1);
            continue;
        }
        text += QString::fromUcs4(&code, 1);
        bytes.remove_prefix(length);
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
