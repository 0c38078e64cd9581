// SPDX-License-Identifier: MIT
#pragma once
// Reading and editing the text of an INI file, the way the classic profile
// functions do, without touching any file.
//
// What is read:
//   - lines end at LF, CR LF, or a CR alone;
//   - a UTF-8 byte order mark at the very start is passed over;
//   - a text that starts with the UTF-16 little-endian byte order mark
//     (Notepad's "Unicode") is read as that, as the profile functions read
//     it, and written back in it; one with the big-endian mark, which
//     they do not read either, reads as empty (IniEncodingOf tells it);
//   - "[name]" starts a section; blanks around the name are ignored, and
//     whatever follows the ']' is too;
//   - "key=value" inside a section is a key; blanks around the key and the
//     value are ignored, and one pair of matching quotes ("..." or '...')
//     around the value is taken off;
//   - a line whose first non-blank character is ';' is a comment; any other
//     line without '=' is ignored;
//   - section and key names match without regard to ASCII letter case;
//   - of duplicate sections the first counts, and within it the first of
//     duplicate keys;
//   - a value longer than 2047 bytes reads as its first 2047.
// Any bytes at all are accepted; what cannot be read as above is passed over.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vekkar {

inline constexpr std::size_t kMaxIniValueLength = 2047;

enum class IniEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

// By the byte order mark at the start: UTF-8 (or any 8-bit text) where
// there is none of UTF-16's.
IniEncoding IniEncodingOf(std::string_view text);

// The value of `key` in `section`, or nothing when the section or the key
// is missing. A key with nothing after '=' gives the empty text.
std::optional<std::string> ReadIniValue(std::string_view text, std::string_view section, std::string_view key);

// True when the value can stand on one INI line: no CR, LF or NUL.
bool IsWritableIniValue(std::string_view value);

// The text with `key` of `section` set to `value`. Only the key's own line
// changes; a missing key is added after the last non-blank line of its
// section, a missing section at the end, each with the text's own line end
// (`newLineEnd` for a text that has none: a new file's). A value that would not read back as it is
// (blanks at either end, or a pair of quotes around it) is written inside
// double quotes. The value must be IsWritableIniValue; the names must hold
// no CR, LF, NUL, '=' or ']'. A UTF-16 little-endian text stays one, with
// every byte of every other line as it was (the value's bytes that are no
// UTF-8 are written as the Latin-1 characters of their numbers); a
// big-endian one is given back as it is, and must not be saved.
std::string WriteIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                          std::string_view newLineEnd = "\n");

}  // namespace vekkar
