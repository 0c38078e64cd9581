// SPDX-License-Identifier: MIT
#include "settings/IniText.h"

#include <optional>

#include "base/AsciiCase.h"
#include "base/Blanks.h"

namespace vekkar {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
    const std::size_t lf = text.find('\n', start);
    line.next = lf == std::string_view::npos ? text.size() : lf + 1;
    line.end = lf == std::string_view::npos ? text.size() : lf;
    // A CR before the LF, or before the end of the text, is part of the line end.
    if (line.end > start && text[line.end - 1] == '\r') --line.end;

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

std::string_view LineEndOf(std::string_view text, std::string_view none) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) return none;
    return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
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

// Gives an unfinished last line its line end; a lone CR there only
// needs its LF.
void EndLastLine(std::string& text, std::string_view eol) {
    if (text.empty() || text.back() == '\n') return;
    text.append(text.back() == '\r' ? "\n" : eol);
}

}  // namespace

std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section, std::string_view key) {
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
