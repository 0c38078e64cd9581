// SPDX-License-Identifier: MIT
#pragma once
// The remembered texts are bytes; a Windows field shows UTF-16. Valid
// UTF-8 shows as the text it is; any other value (the original program
// wrote its files in the ANSI code page) shows through the ANSI code page.
// A value goes back byte for byte: unchanged, as it was loaded; changed,
// in the encoding it came in where the new text fits that, else UTF-8.

#include <string>
#include <string_view>

namespace vekkar {

class FieldText {
public:
    // The text to show for `bytes`, remembered with them.
    std::wstring Load(std::string_view bytes);
    // The bytes to store for the field's `text`.
    std::string BytesFor(std::wstring_view text) const;

private:
    std::string loaded_;
    std::wstring shown_;
    bool ansi_ = false;
};

}  // namespace vekkar
