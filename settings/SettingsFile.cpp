// SPDX-License-Identifier: MIT
// What reading and replacing the settings file is on every system; the
// system's own calls are behind settings/SettingsFileSeam.h.
#include "settings/SettingsFile.h"

#include "settings/SettingsFileSeam.h"

namespace vekkar {

std::string FileFailure::Reason() const {
    if (error == 0) return call;
    return call + ": " + SystemErrorText(error);
}

FileFailure NotASettingsFile() { return {FileFailure::Kind::NotAFile, "not a regular settings file", 0}; }

FileFailure TooLargeFile() { return {FileFailure::Kind::TooLarge, "the file is larger than 4 MiB", 0}; }

SettingsFileText ReadBounded(std::uintmax_t size, const std::function<long(char*, std::size_t)>& read,
                             const std::function<FileFailure()>& readFailure) {
    SettingsFileText file;
    file.state = SettingsFileText::State::Unreadable;
    if (size > kMaxSettingsFileSize) {
        file.failure = TooLargeFile();
        return file;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        const long n = read(buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            file.failure = readFailure();
            return file;
        }
        // A file that grows while it is read is held to the same bound.
        if (text.size() + static_cast<std::size_t>(n) > kMaxSettingsFileSize) {
            file.failure = TooLargeFile();
            return file;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    file.state = SettingsFileText::State::Read;
    file.text = std::move(text);
    return file;
}

std::optional<FileFailure> ReplaceSettingsFile(const std::string& path, const SettingsFileText& old,
                                               std::string_view text) {
    if (old.state == SettingsFileText::State::Unreadable) return old.failure;
    // The next start would not read a larger file.
    if (text.size() > kMaxSettingsFileSize) {
        return FileFailure{FileFailure::Kind::TooLarge, "the new text is larger than 4 MiB", 0};
    }
    const ReplaceTarget target = LookAtReplaceTarget(path);
    if (target.exists && !target.settingsFile) return NotASettingsFile();
    if (target.failure) return target.failure;
    const auto failed = ReplaceThroughTemporary(target, text);
    if (!failed) return std::nullopt;
    // Only a file whose old text was read whole can have it put back.
    const bool inPlaceAllowed = target.exists && old.state == SettingsFileText::State::Read;
    if (failed->rewriteMayServe && inPlaceAllowed) return RewriteInPlace(target.path, old.text, text);
    return failed->failure;
}

}  // namespace vekkar
