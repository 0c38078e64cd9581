// SPDX-License-Identifier: MIT
#include "settings/SettingsFileSeam.h"

#include <windows.h>

#include <random>

#include "base/ProgramPathSeam.h"
#include "win32/OwnedHandle.h"
#include "win32/WideText.h"

namespace vekkar {
namespace {

using Kind = FileFailure::Kind;

FileFailure Failure(Kind kind, const char* call, DWORD error = GetLastError()) {
    return {kind, call, static_cast<int>(error)};
}

bool IsPermissionError(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT; }

std::wstring Folder(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return L".";
    return path.substr(0, separator);
}

std::wstring BaseName(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// Another program (a virus scanner, an indexer) may hold the file for a
// moment: a sharing violation is tried again for about a second.
bool Succeeded(const OwnedHandle& handle) { return handle.valid(); }
bool Succeeded(bool done) { return done; }

template <class Call>
auto RetryWhileShared(Call call) {
    for (int tries = 1;; ++tries) {
        auto result = call();
        if (Succeeded(result) || tries >= 20) return result;
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) return result;
        Sleep(50);
    }
}

OwnedHandle Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    return RetryWhileShared([&] {
        return OwnedHandle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, disposition, attributes, nullptr));
    });
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION ia{};
    BY_HANDLE_FILE_INFORMATION ib{};
    return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

bool IsProgramFile(HANDLE file) {
    const OwnedHandle program = Open(Widen(RunningProgramPath()), 0, OPEN_EXISTING);
    return program.valid() && SameFile(file, program.get());
}

bool WriteWhole(HANDLE file, std::string_view data, LONGLONG offset) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
    while (!data.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

bool CutAt(HANDLE file, std::size_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

std::wstring TemporaryName(const std::wstring& target) {
    std::random_device random;
    return Folder(target) + L"\\." + BaseName(target) + L"." + std::to_wstring(random()) + L".tmp";
}

}  // namespace

std::string SystemErrorText(int error) { return SystemMessage(static_cast<unsigned long>(error)); }

std::string_view NewFileLineEnd() { return "\r\n"; }

std::optional<std::string> SettingsFilePath() { return SettingsFileName(RunningProgramPath(), PathStyle::Windows); }

SettingsFileText ReadSettingsFile(const FileAt& settings) {
    using State = SettingsFileText::State;
    SettingsFileText file;
    const std::wstring wide = Widen(settings.path);
    const OwnedHandle handle = Open(wide, GENERIC_READ, OPEN_EXISTING);
    if (!handle.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return file;
        file.state = State::Unreadable;
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            file.failure = NotASettingsFile();
        } else {
            file.failure = Failure(IsPermissionError(error) ? Kind::Refused : Kind::Failed, "CreateFileW", error);
        }
        return file;
    }
    file.state = State::Unreadable;
    if (GetFileType(handle.get()) != FILE_TYPE_DISK || IsProgramFile(handle.get())) {
        file.failure = NotASettingsFile();
        return file;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle.get(), &size)) {
        file.failure = Failure(Kind::Failed, "GetFileSizeEx");
        return file;
    }
    const auto read = [&](char* buffer, std::size_t capacity) -> long {
        DWORD n = 0;
        if (!ReadFile(handle.get(), buffer, static_cast<DWORD>(capacity), &n, nullptr)) return -1;
        return static_cast<long>(n);
    };
    return ReadBounded(static_cast<std::uintmax_t>(size.QuadPart), read,
                       [] { return Failure(Kind::Failed, "ReadFile"); });
}

ReplaceTarget LookAtReplaceTarget(const FileAt& file) {
    ReplaceTarget target;
    target.path = file.path;
    target.file = file;
    const std::wstring wide = Widen(file.path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    target.exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!target.exists) return target;
    target.settingsFile = !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (target.settingsFile) {
        const OwnedHandle existing = Open(wide, 0, OPEN_EXISTING);
        target.settingsFile =
            !existing.valid() || (GetFileType(existing.get()) == FILE_TYPE_DISK && !IsProgramFile(existing.get()));
    }
    // A replace would take a read-only file away whatever its attribute
    // says. In a folder that refuses this user as well, the refusal is the
    // folder's, as on POSIX, and the user's own copy may take the save.
    if (target.settingsFile && (attributes & FILE_ATTRIBUTE_READONLY)) {
        const OwnedHandle probe =
            Open(TemporaryName(wide), GENERIC_WRITE | DELETE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
        target.failure = !probe.valid() && IsPermissionError(GetLastError())
                             ? Failure(Kind::Refused, "CreateFileW")
                             : Failure(Kind::ReadOnlyFile, "read-only file", 0);
    }
    return target;
}

std::optional<TemporaryReplaceFailure> ReplaceThroughTemporary(const ReplaceTarget& target, std::string_view text) {
    const auto failed = [](FileFailure failure, bool rewriteMayServe = false) {
        return TemporaryReplaceFailure{std::move(failure), rewriteMayServe};
    };
    const std::wstring wide = Widen(target.path);
    const std::wstring temporary = TemporaryName(wide);
    OwnedHandle file = Open(temporary, GENERIC_WRITE, CREATE_NEW);
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (!IsPermissionError(error)) return failed(Failure(Kind::Failed, "CreateFileW", error));
        return failed(Failure(Kind::Refused, "CreateFileW", error), true);
    }
    const auto cleanUp = [&](const char* call) {
        const FileFailure failure = Failure(Kind::Failed, call);
        file.reset();
        DeleteFileW(temporary.c_str());
        return failure;
    };
    if (!WriteWhole(file.get(), text, 0)) return failed(cleanUp("WriteFile"));
    if (!FlushFileBuffers(file.get())) return failed(cleanUp("FlushFileBuffers"));
    if (!file.close()) return failed(cleanUp("CloseHandle"));

    // ReplaceFileW keeps the old file's attributes and security; a new
    // file is moved into place and the move written through.
    const bool replaced = RetryWhileShared([&] {
        return target.exists ? ReplaceFileW(wide.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                            nullptr, nullptr) != 0
                             : MoveFileExW(temporary.c_str(), wide.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    if (!replaced) {
        const DWORD error = GetLastError();
        // Its error, taken before the clean-up.
        return failed(cleanUp(target.exists ? "ReplaceFileW" : "MoveFileExW"), IsPermissionError(error));
    }
    return std::nullopt;
}

// The blocks are reserved without moving the end of the file.
namespace {

class WindowsInPlaceFile final : public InPlaceFile {
public:
    explicit WindowsInPlaceFile(OwnedHandle file) : file_(std::move(file)) {}

    std::optional<FileFailure> LockForRewrite() override {
        // One byte far past any text: the rewrites of the program's copies
        // wait for each other, and no reader meets the lock.
        OVERLAPPED at{};
        at.Offset = 0xFFFFFFFEu;
        at.OffsetHigh = 0x7FFFFFFFu;
        if (LockFileEx(file_.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) return std::nullopt;
        return Failure(Kind::Failed, "LockFileEx");
    }
    // Best effort: the file system gives the space, or the write fails.
    std::optional<FileFailure> Reserve(std::size_t size) override {
        FILE_ALLOCATION_INFO reserve{};
        reserve.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
        SetFileInformationByHandle(file_.get(), FileAllocationInfo, &reserve, sizeof reserve);
        return std::nullopt;
    }
    std::optional<FileFailure> Write(std::string_view bytes) override {
        if (WriteWhole(file_.get(), bytes, 0)) return std::nullopt;
        return Failure(Kind::Failed, "WriteFile");
    }
    std::optional<FileFailure> CutAt(std::size_t size) override {
        if (vekkar::CutAt(file_.get(), size)) return std::nullopt;
        return Failure(Kind::Failed, "SetEndOfFile");
    }
    std::optional<FileFailure> Flush() override {
        if (FlushFileBuffers(file_.get())) return std::nullopt;
        return Failure(Kind::Failed, "FlushFileBuffers");
    }

private:
    OwnedHandle file_;
};

}  // namespace

std::variant<std::unique_ptr<InPlaceFile>, FileFailure> OpenInPlace(const FileAt& settings) {
    OwnedHandle file = Open(Widen(settings.path), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (!file.valid()) return Failure(IsPermissionError(GetLastError()) ? Kind::Refused : Kind::Failed, "CreateFileW");
    return std::make_unique<WindowsInPlaceFile>(std::move(file));
}

}  // namespace vekkar
