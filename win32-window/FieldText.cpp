// SPDX-License-Identifier: MIT
#include "win32-window/FieldText.h"

#include <windows.h>

#include "win32/WideText.h"

namespace vekkar {
namespace {

bool IsUtf8(std::string_view bytes) {
    // An empty value counts as UTF-8; otherwise any invalid sequence makes the strict conversion
    // return 0, and the value is read as ANSI.
    return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

std::wstring FromAnsi(std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    // A first call counts the UTF-16 units, and a second fills the string.
    const int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), units);
    return text;
}

// The ANSI bytes of `text`, or nothing where a character has none.
bool ToAnsi(std::wstring_view text, std::string& bytes) {
    const int size = static_cast<int>(text.size());
    BOOL lossy = FALSE;
    const int length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, &lossy);
    // With WC_NO_BEST_FIT_CHARS, a character with no exact ANSI byte sets `lossy` instead of being
    // mapped to a look-alike.
    if (lossy) return false;
    bytes.assign(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(), length, nullptr, &lossy);
    return !lossy;
}

}  // namespace

std::wstring FieldText::Load(std::string_view bytes) {
    loaded_ = bytes;
    ansi_ = !IsUtf8(bytes);
    shown_ = ansi_ ? FromAnsi(bytes) : Widen(bytes);
    return shown_;
}

std::string FieldText::BytesFor(std::wstring_view text) const {
    // An unedited text gives back the exact loaded bytes, never re-encoded.
    if (text == shown_) return loaded_;
    std::string bytes;
    // Only a value that came in as ANSI goes back as ANSI; a UTF-8 value, or new text the code
    // page can't hold, goes back as UTF-8.
    if (ansi_ && ToAnsi(text, bytes)) return bytes;
    return Narrow(text);
}

}  // namespace vekkar
