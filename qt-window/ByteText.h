// SPDX-License-Identifier: MIT
#pragma once
// The remembered texts are bytes; the fields show text. Valid UTF-8 shows
// as the text it is, and each byte that does not decode shows as a code
// point of its own (U+DC80 to U+DCFF, as Python's surrogateescape), which
// turns back into that byte, so that any byte string survives a trip
// through a field unchanged.

#include <QString>
#include <string>
#include <string_view>

namespace vekkar {

QString TextFromBytes(std::string_view bytes);
std::string BytesFromText(const QString& text);

// How many bytes BytesFromText gives for `text`.
std::size_t ByteLength(const QString& text);

}  // namespace vekkar
