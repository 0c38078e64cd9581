// SPDX-License-Identifier: MIT
// Any bytes as an INI text: reading never crashes, and writing two
// one-line values then reading gives both back exactly, while a key of
// another section keeps its value.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "settings/IniText.h"

namespace {

std::string OneLine(std::string value) {
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == '\0') c = '_';
    }
    return value;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string ip = OneLine(input.ConsumeRandomLengthString(vekkar::kMaxIniValueLength));
    const std::string mac = OneLine(input.ConsumeRandomLengthString(vekkar::kMaxIniValueLength));
    const std::string text = input.ConsumeRemainingBytesAsString();

    const auto otherBefore = vekkar::ReadIniValue(text, "other", "k");
    (void)vekkar::ReadIniValue(text, "basic", "IPAdress");

    const std::string once = vekkar::WriteIniValue(text, "basic", "IPAdress", ip);
    const std::string twice = vekkar::WriteIniValue(once, "basic", "MACAdress", mac);
    Check(vekkar::ReadIniValue(twice, "basic", "IPAdress") == ip);
    Check(vekkar::ReadIniValue(twice, "basic", "MACAdress") == mac);
    Check(vekkar::ReadIniValue(twice, "other", "k") == otherBefore);
    return 0;
}
