#pragma once
// An INI file named by its full path, read and written one key at a time.
//
// The object holds only the path: making it touches no file, every read
// opens the file afresh, and every write goes to disk before it returns,
// so there is nothing left to flush on release.

#include <stdexcept>
#include <string>
#include <string_view>

namespace vekkar {

// A write that did not reach the file. The message is
// "Unable to write to <full path>".
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string& path);
};

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // The key's value (see ReadIniValue), or `defaultValue` when the file,
    // the section or the key is missing. Never fails.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Sets the key, making the file and the section when missing and
    // leaving every other byte of the file as it was. Throws
    // EIniFileException when the file cannot be written, and for a value
    // that cannot stand on one line (CR, LF or NUL); then the file is
    // unchanged.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string fileName_;
};

}  // namespace vekkar
