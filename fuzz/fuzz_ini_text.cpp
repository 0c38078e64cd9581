// SPDX-License-Identifier: MIT
// Any bytes as an INI text, 8-bit or (after the UTF-16 little-endian
// mark) UTF-16 code units: reading never crashes, and writing two one-line
// values then reading gives both back exactly, while a key of another
// section keeps its value. (A UTF-16 text holds characters: its values
// here are ASCII, as a value's bytes that are no UTF-8 change on the way.)

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "settings/IniText.h"

namespace {

std::string OneLine(std::string value, bool ascii) {
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == '\0' || (ascii && static_cast<unsigned char>(c) >= 0x80)) c = '_';
    }
    return value;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool utf16 = input.ConsumeBool();
    std::string ip = input.ConsumeRandomLengthString(vekkar::kMaxIniValueLength);
    std::string mac = input.ConsumeRandomLengthString(vekkar::kMaxIniValueLength);
    std::string text = input.ConsumeRemainingBytesAsString();
    if (utf16) text.insert(0, "\xFF\xFE");
    const bool characters = vekkar::IniEncodingOf(text) == vekkar::IniEncoding::Utf16LittleEndian;
    ip = OneLine(ip, characters);
    mac = OneLine(mac, characters);
    // Neither read nor written.
    if (vekkar::IniEncodingOf(text) == vekkar::IniEncoding::Utf16BigEndian) {
        Check(!vekkar::ReadIniValue(text, "basic", "IPAdress"));
        Check(vekkar::WriteIniValue(text, "basic", "IPAdress", ip) == text);
        return 0;
    }

    const auto otherBefore = vekkar::ReadIniValue(text, "other", "k");
    (void)vekkar::ReadIniValue(text, "basic", "IPAdress");

    const std::string once = vekkar::WriteIniValue(text, "basic", "IPAdress", ip);
    const std::string twice = vekkar::WriteIniValue(once, "basic", "MACAdress", mac);
    Check(vekkar::ReadIniValue(twice, "basic", "IPAdress") == ip);
    Check(vekkar::ReadIniValue(twice, "basic", "MACAdress") == mac);
    Check(vekkar::ReadIniValue(twice, "other", "k") == otherBefore);
    return 0;
}
