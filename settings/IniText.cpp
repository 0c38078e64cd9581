// SPDX-License-Identifier: MIT
#include "settings/IniText.h"

#include <cstdint>
#include <optional>

#include "base/AsciiCase.h"
#include "base/Blanks.h"
#include "base/Utf8.h"

namespace vekkar {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// UTF-16 little-endian text (after its mark) as UTF-8, where a surrogate
// without its pair is written as its own three bytes (as WTF-8 does), so
// that the way back gives every code unit as it was. An odd last byte,
// which no code unit holds, is kept apart.
struct Utf16Text {
    std::string utf8;
    std::string oddByte;
};

Utf16Text FromUtf16LittleEndian(std::string_view bytes) {
    Utf16Text text;
    text.utf8.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(text.utf8, static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        AppendUtf8(text.utf8, static_cast<char32_t>(c));
    }
    text.oddByte = std::string(bytes.substr(i));
    return text;
}

// The way back: each character as its code units, a lone surrogate (as
// the way there writes one) too; a byte that begins no well-formed
// sequence stands for the Latin-1 character of its number.
std::string ToUtf16LittleEndian(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size() * 2);
    const auto put = [&](std::uint32_t unit) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    };
    while (!utf8.empty()) {
        Utf8Sequence character = ReadUtf8Sequence(utf8, true);
        if (character.length == 0) character = {static_cast<unsigned char>(utf8.front()), 1};
        const std::uint32_t c = character.code;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        utf8.remove_prefix(character.length);
    }
    return bytes;
}

bool SameName(std::string_view a, std::string_view b) { return SameIgnoringAsciiCase(a, b); }

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool WrappedInQuotes(std::string_view v) { return v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back(); }

enum class LineKind { Other, Section, Key };

struct Line {
    std::size_t start = 0;  // first byte of the line
    std::size_t end = 0;    // one past its content, before the line end
    std::size_t next = 0;   // first byte of the following line
    LineKind kind = LineKind::Other;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueStart = 0;  // keys: first byte after '='
};

Line ParseLine(std::string_view text, std::size_t start) {
    Line line;
    line.start = start;
    // A line ends at LF, CR LF, or a CR alone (an old Mac's, or a file
    // edited so).
    const std::size_t end = text.find_first_of("\r\n", start);
    line.end = end == std::string_view::npos ? text.size() : end;
    line.next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
        ++line.next;
    }

    std::size_t contentStart = start;
    if (start == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) contentStart = kByteOrderMark.size();
    const std::string_view content = text.substr(contentStart, line.end - contentStart);
    const std::string_view trimmed = TrimBlanks(content);
    if (trimmed.empty() || trimmed.front() == ';') return line;
    if (trimmed.front() == '[') {
        const std::string_view inner = trimmed.substr(1);
        line.kind = LineKind::Section;
        line.name = TrimBlanks(inner.substr(0, inner.find(']')));
        return line;
    }
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = LineKind::Key;
    line.name = TrimBlanks(content.substr(0, eq));
    line.valueStart = contentStart + eq + 1;
    return line;
}

// Where the key's line is, and where the section's lines end, found in one
// pass over the text.
struct Place {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    std::size_t lastContentEnd = 0;   // end of the section's last non-blank line
    std::size_t lastContentNext = 0;  // and the start of the line after it
};

Place Locate(std::string_view text, std::string_view section, std::string_view key) {
    Place place;
    bool inSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = ParseLine(text, pos);
        pos = line.next;
        if (line.kind == LineKind::Section) {
            if (place.sectionFound) break;  // the first of duplicate sections counts
            inSection = SameName(line.name, section);
            if (inSection) {
                place.sectionFound = true;
                place.lastContentEnd = line.end;
                place.lastContentNext = line.next;
            }
            continue;
        }
        if (!inSection) continue;
        if (!TrimBlanks(text.substr(line.start, line.end - line.start)).empty()) {
            place.lastContentEnd = line.end;
            place.lastContentNext = line.next;
        }
        if (line.kind == LineKind::Key && SameName(line.name, key)) {
            place.keyLine = line;
            break;
        }
    }
    return place;
}

// The text's first line end: LF, CR LF or CR.
std::string_view LineEndOf(std::string_view text, std::string_view none) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos || (text[end] == '\r' && end + 1 == text.size())) return none;
    if (text[end] == '\n') return "\n";
    return text[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string EncodeValue(std::string_view value) {
    const bool needsQuotes =
        !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || WrappedInQuotes(value));
    if (!needsQuotes) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

// Gives an unfinished last line its line end; a lone CR there ends it
// already, and only needs its LF where the text's line end is CR LF.
void EndLastLine(std::string& text, std::string_view eol) {
    if (text.empty() || text.back() == '\n') return;
    if (text.back() == '\r') {
        if (eol == "\r\n") text.append("\n");
        return;
    }
    text.append(eol);
}

}  // namespace

IniEncoding IniEncodingOf(std::string_view text) {
    if (text.starts_with(kUtf16LittleEndianMark)) return IniEncoding::Utf16LittleEndian;
    if (text.starts_with(kUtf16BigEndianMark)) return IniEncoding::Utf16BigEndian;
    return IniEncoding::Utf8;
}

std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section, std::string_view key) {
    switch (IniEncodingOf(text)) {
        case IniEncoding::Utf16BigEndian: return std::nullopt;
        case IniEncoding::Utf16LittleEndian:
            return ReadIniValue(FromUtf16LittleEndian(text.substr(kUtf16LittleEndianMark.size())).utf8, section, key);
        case IniEncoding::Utf8: break;
    }
    const Place place = Locate(text, section, key);
    if (!place.keyLine) return std::nullopt;
    std::string_view value =
        TrimBlanks(text.substr(place.keyLine->valueStart, place.keyLine->end - place.keyLine->valueStart));
    if (WrappedInQuotes(value)) value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kMaxIniValueLength));
}

bool IsWritableIniValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string WriteIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                          std::string_view newLineEnd) {
    switch (IniEncodingOf(text)) {
        case IniEncoding::Utf16BigEndian: return std::string(text);
        case IniEncoding::Utf16LittleEndian: {
            const Utf16Text decoded = FromUtf16LittleEndian(text.substr(kUtf16LittleEndianMark.size()));
            return std::string(kUtf16LittleEndianMark) +
                   ToUtf16LittleEndian(WriteIniValue(decoded.utf8, section, key, value, newLineEnd)) + decoded.oddByte;
        }
        case IniEncoding::Utf8: break;
    }
    const Place place = Locate(text, section, key);
    const std::string encoded = EncodeValue(value);
    const std::string_view eol = LineEndOf(text, newLineEnd);
    std::string result;
    result.reserve(text.size() + key.size() + section.size() + encoded.size() + 8);

    if (place.keyLine) {
        // Keep the line's own spelling of the key, and its line end.
        result.append(text.substr(0, place.keyLine->valueStart));
        result.append(encoded);
        result.append(text.substr(place.keyLine->end));
        return result;
    }

    std::string keyLine(key);
    keyLine += '=';
    keyLine += encoded;
    if (place.sectionFound) {
        result.append(text.substr(0, place.lastContentNext));
        EndLastLine(result, eol);
        result.append(keyLine).append(eol);
        result.append(text.substr(place.lastContentNext));
        return result;
    }

    result.append(text);
    EndLastLine(result, eol);
    result.append("[").append(section).append("]").append(eol);
    result.append(keyLine).append(eol);
    return result;
}

}  // namespace vekkar
