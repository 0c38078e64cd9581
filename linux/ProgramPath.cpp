// SPDX-License-Identifier: MIT
#include "base/ProgramPathSeam.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "linux/ProgramFile.h"

namespace vekkar {
namespace {

std::string ReadProgramLink() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

bool IsProgramFile(const struct stat& st) {
    struct stat program = {};
    return ::stat("/proc/self/exe", &program) == 0 && program.st_dev == st.st_dev && program.st_ino == st.st_ino;
}

std::string ProgramPathIfCurrent(const std::string& reported) {
    struct stat named = {};
    if (reported.empty() || ::stat(reported.c_str(), &named) != 0 || !IsProgramFile(named)) return {};
    return reported;
}

const std::string& RunningProgramPath() {
    static const std::string path = ProgramPathIfCurrent(ReadProgramLink());
    return path;
}

}  // namespace vekkar
