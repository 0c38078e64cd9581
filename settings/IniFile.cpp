#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "settings/IniText.h"
#include "settings/ReplaceFileContents.h"

namespace vekkar {
namespace {

enum class ReadResult { Read, Missing, Failed };

// Reads a regular file whole; anything else (a folder, a FIFO that would
// block) counts as a failure rather than being waited on.
ReadResult ReadWholeFile(const std::string& path, std::string& contents) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st{};
    ReadResult result = ReadResult::Read;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = ReadResult::Failed;
    } else {
        contents.clear();
        contents.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                result = ReadResult::Failed;
                break;
            }
            contents.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

bool IsWritableName(std::string_view name) {
    return IsWritableIniValue(name) && name.find_first_of("=]") == std::string_view::npos;
}

}  // namespace

EIniFileException::EIniFileException(const std::string& path) : std::runtime_error("Unable to write to " + path) {}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    std::string contents;
    if (ReadWholeFile(fileName_, contents) != ReadResult::Read) return std::string(defaultValue);
    std::optional<std::string> value = ReadIniValue(contents, section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsWritableIniValue(value) || !IsWritableName(section) || !IsWritableName(key)) {
        throw EIniFileException(fileName_);
    }
    std::string contents;
    // A file that exists but cannot be read cannot be edited without loss.
    if (ReadWholeFile(fileName_, contents) == ReadResult::Failed) throw EIniFileException(fileName_);
    if (!ReplaceFileContents(fileName_, WriteIniValue(contents, section, key, value))) {
        throw EIniFileException(fileName_);
    }
}

}  // namespace vekkar
