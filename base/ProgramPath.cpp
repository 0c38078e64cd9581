#include "base/ProgramPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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

std::string ProgramPathIfCurrent(const std::string& reported) {
    struct stat named{};
    struct stat running{};
    if (reported.empty() || ::stat(reported.c_str(), &named) != 0 || ::stat("/proc/self/exe", &running) != 0) return {};
    if (named.st_dev != running.st_dev || named.st_ino != running.st_ino) return {};
    return reported;
}

const std::string& RunningProgramPath() {
    static const std::string path = ProgramPathIfCurrent(ReadProgramLink());
    return path;
}

}  // namespace vekkar
