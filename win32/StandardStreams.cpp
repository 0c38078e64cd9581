// SPDX-License-Identifier: MIT
#include "base/StandardStreamsSeam.h"

#include <windows.h>

#include <new>
#include <string>

#include "win32/WideText.h"

namespace vekkar {

// Windows hands out no small numbers that a later file could take in place
// of a missing standard stream: nothing to reserve.
void OpenClosedStandardDescriptors() noexcept {}

namespace {

bool WriteAll(HANDLE stream, std::string_view line) {
    DWORD written = 0;
    return WriteFile(stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) && written == line.size();
}

bool Valid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A console shows UTF-16 as it is, whatever its code page; a character
// device that is no console (NUL) takes the bytes.
bool WriteToCharacterDevice(HANDLE stream, std::string_view line) {
    std::wstring wide;
    try {
        wide = Widen(line);
    } catch (...) {
        return WriteAll(stream, line);  // no memory for the wide copy: the bytes as they are
    }
    DWORD written = 0;
    if (WriteConsoleW(stream, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
        return written == wide.size();
    }
    return WriteAll(stream, line);
}

// The whole line, to a console or to a file or pipe.
bool WriteWhole(HANDLE stream, std::string_view line) {
    return GetFileType(stream) == FILE_TYPE_CHAR ? WriteToCharacterDevice(stream, line) : WriteAll(stream, line);
}

// How long a line may wait for a pipe whose mode cannot be set.
constexpr DWORD kPipeWaitMs = 1000;

// The line written on a thread of its own, for a pipe whose mode cannot be
// made non-blocking (a handle without write-attributes access, or the one
// Wine gives for a Unix pipe): a reader takes it at once; where nobody
// reads, the write is cancelled, or left behind for the process's end.
void WriteWithinAWhile(HANDLE stream, const std::string& line) {
    struct Job {
        HANDLE stream;
        std::string line;
    };
    auto* job = new (std::nothrow) Job{stream, line};
    if (!job) return;
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* own = static_cast<Job*>(parameter);
            WriteAll(own->stream, own->line);
            delete own;
            return 0;
        },
        job, 0, nullptr);
    if (!thread) {
        delete job;
        return;
    }
    if (WaitForSingleObject(thread, kPipeWaitMs) != WAIT_OBJECT_0) {
        CancelSynchronousIo(thread);
        WaitForSingleObject(thread, kPipeWaitMs);
    }
    CloseHandle(thread);
}

// The stream's handle. A GUI program started from a console (Command
// Prompt, PowerShell, Windows Terminal) gets none: it attaches to its
// parent's console, once, at the first line it has to write, and writes
// there. Started from Explorer or a shortcut there is no console to
// attach to, and none is made, so no console window ever flashes.
HANDLE StreamHandle(StandardStream which) {
    const DWORD id = which == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    if (const HANDLE given = GetStdHandle(id); Valid(given)) return given;
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached) return nullptr;
    static const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (!Valid(console)) return nullptr;
    SetStdHandle(id, console);
    return console;
}

// Windows' own line ends, in a console and in a file alike.
std::string WithCrLf(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 8);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\n' && (i == 0 || line[i - 1] != '\r')) out += '\r';
        out += line[i];
    }
    return out;
}

}  // namespace

void WriteLineIfReady(StandardStream which, std::string_view text) noexcept {
    const HANDLE stream = StreamHandle(which);
    if (!Valid(stream)) return;
    std::string line;
    try {
        line = WithCrLf(text);
    } catch (...) {
        return;  // no memory for the line: dropped, as it would be on a full pipe
    }
    switch (GetFileType(stream)) {
        case FILE_TYPE_DISK: WriteAll(stream, line); return;
        case FILE_TYPE_CHAR: WriteToCharacterDevice(stream, line); return;
        case FILE_TYPE_PIPE: {
            // A pipe that nobody reads must not hold us: for this one write
            // it takes what fits at once, and a line that does not fit whole
            // is dropped.
            DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
            if (!SetNamedPipeHandleState(stream, &mode, nullptr, nullptr)) {
                WriteWithinAWhile(stream, line);
                return;
            }
            WriteAll(stream, line);
            mode = PIPE_READMODE_BYTE | PIPE_WAIT;
            SetNamedPipeHandleState(stream, &mode, nullptr, nullptr);
            return;
        }
        default: return;
    }
}

std::string WriteAnswer(std::string_view text) noexcept {
    try {
        const HANDLE stream = StreamHandle(StandardStream::Output);
        if (!Valid(stream)) return {};  // started with no console and no handle: nowhere to write
        if (WriteWhole(stream, WithCrLf(text))) return {};
        return SystemMessage(GetLastError());
    } catch (...) {
        return "write error";
    }
}

}  // namespace vekkar
