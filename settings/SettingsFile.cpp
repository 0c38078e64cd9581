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

FileFailure TooLargeText() { return {FileFailure::Kind::TooLarge, "the new text is larger than 4 MiB", 0}; }

// Blank lines that a rewrite cut short left at the end (its padding, see
// RewriteInPlace): all but one line end go, so that no padding outlives
// the save that wrote it.
std::string WithoutPadding(const std::string& text) {
    std::size_t end = text.size();
    while (end >= 2 && text[end - 1] == '\n' && text[end - 2] == '\n') --end;
    return text.substr(0, end);
}

// The file's own bytes rewritten, with the file to this rewrite alone: the
// text it holds now, edited; its space reserved first where the file
// system can, the whole text in one write, padded with blank lines (which
// read as nothing) to the old length until the end is set, the old bytes
// put back where the write fails. Nothing once the data is flushed.
std::optional<FileFailure> RewriteInPlace(const FileAt& file, const SettingsEdit& edit) {
    auto opened = OpenInPlace(file);
    if (auto* failure = std::get_if<FileFailure>(&opened)) return *failure;
    InPlaceFile& inPlace = *std::get<std::unique_ptr<InPlaceFile>>(opened);
    if (auto failure = inPlace.LockForRewrite()) return failure;
    // Read again once the file is this rewrite's alone: another copy of
    // the program may have saved since the first read.
    const SettingsFileText current = ReadSettingsFile(file);
    if (current.state != SettingsFileText::State::Read) {
        return current.state == SettingsFileText::State::Unreadable ? current.failure : NotASettingsFile();
    }
    const std::string& old = current.text;
    const std::string text = edit(WithoutPadding(old));
    if (text.size() > kMaxSettingsFileSize) return TooLargeText();
    std::string padded(text);
    if (padded.size() < old.size()) padded.append(old.size() - padded.size(), '\n');
    // Best effort, each step only once the one before did its part: the
    // failure to report is the one that sent us back.
    const auto restore = [&](const FileFailure& failure) {
        if (!inPlace.Write(old) && !inPlace.CutAt(old.size())) (void)inPlace.Flush();
        return failure;
    };
    if (auto refused = inPlace.Reserve(padded.size())) return refused;
    if (auto failure = inPlace.Write(padded)) return restore(*failure);
    if (padded.size() != text.size()) {
        if (auto failure = inPlace.CutAt(text.size())) return restore(*failure);
    }
    if (auto failure = inPlace.Flush()) return restore(*failure);
    return std::nullopt;
}

}  // namespace

std::optional<FileFailure> ReplaceSettingsFile(const FileAt& file, const SettingsFileText& old,
                                               const SettingsEdit& edit) {
    if (old.state == SettingsFileText::State::Unreadable) return old.failure;
    const std::string text = edit(old.text);
    // The next start would not read a larger file.
    if (text.size() > kMaxSettingsFileSize) return TooLargeText();
    const ReplaceTarget target = LookAtReplaceTarget(file);
    if (target.exists && !target.settingsFile) return NotASettingsFile();
    if (target.failure) return target.failure;
    const auto failed = ReplaceThroughTemporary(target, text);
    if (!failed) return std::nullopt;
    // Only a file whose old text was read whole can have it put back.
    const bool inPlaceAllowed = target.exists && old.state == SettingsFileText::State::Read;
    if (failed->rewriteMayServe && inPlaceAllowed) return RewriteInPlace(target.file, edit);
    return failed->failure;
}

}  // namespace vekkar
