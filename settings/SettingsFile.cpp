// SPDX-License-Identifier: MIT
// What reading and replacing the settings file is on every system; the
// system's own calls are behind settings/SettingsFileSeam.h.
#include "settings/SettingsFile.h"

#include "settings/SettingsFileSeam.h"

#include <memory>
#include <variant>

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

namespace {

// The file's own bytes rewritten: its space reserved first where the file
// system can, the whole text in one write, padded with blank lines (which
// read as nothing) to the old length until the end is set, the old bytes
// put back where the write fails. Nothing once the data is flushed.
std::optional<FileFailure> RewriteInPlace(const std::string& path, const std::string& old, std::string_view text) {
    auto opened = OpenInPlace(path);
    if (auto* failure = std::get_if<FileFailure>(&opened)) return *failure;
    InPlaceFile& file = *std::get<std::unique_ptr<InPlaceFile>>(opened);
    std::string padded(text);
    if (padded.size() < old.size()) padded.append(old.size() - padded.size(), '\n');
    // Best effort, each step only once the one before did its part: the
    // failure to report is the one that sent us back.
    const auto restore = [&](const FileFailure& failure) {
        if (!file.Write(old) && !file.CutAt(old.size())) (void)file.Flush();
        return failure;
    };
    if (auto refused = file.Reserve(padded.size())) return refused;
    if (auto failure = file.Write(padded)) return restore(*failure);
    if (padded.size() != text.size()) {
        if (auto failure = file.CutAt(text.size())) return restore(*failure);
    }
    if (auto failure = file.Flush()) return restore(*failure);
    return std::nullopt;
}

}  // namespace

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
