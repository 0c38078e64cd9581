// SPDX-License-Identifier: MIT
#include "base/ProgramPathSeam.h"

#include <windows.h>

#include <vector>

#include "win32/WideText.h"

namespace vekkar {
namespace {

std::string ReadModuleFileName() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
        if (buffer.size() >= 32768) return {};  // past the longest path there is
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

const std::string& RunningProgramPath() {
    static const std::string path = ReadModuleFileName();
    return path;
}

}  // namespace vekkar
