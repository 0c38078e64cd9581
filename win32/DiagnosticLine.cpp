// SPDX-License-Identifier: MIT
#include "base/DiagnosticLine.h"

#include <windows.h>

namespace vekkar {
namespace {

bool WriteAll(HANDLE stream, std::string_view line) {
    DWORD written = 0;
    return WriteFile(stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) && written == line.size();
}

}  // namespace

void WriteLineIfReady(StandardStream which, std::string_view line) noexcept {
    // A GUI program started from the desktop has no standard streams at all.
    const HANDLE stream = GetStdHandle(which == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
    switch (GetFileType(stream)) {
        case FILE_TYPE_DISK:
        case FILE_TYPE_CHAR: WriteAll(stream, line); return;
        case FILE_TYPE_PIPE: {
            // A pipe that nobody reads must not hold us: for this one write
            // it takes what fits at once, and a line that does not fit whole
            // is dropped.
            DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
            if (!SetNamedPipeHandleState(stream, &mode, nullptr, nullptr)) return;
            WriteAll(stream, line);
            mode = PIPE_READMODE_BYTE | PIPE_WAIT;
            SetNamedPipeHandleState(stream, &mode, nullptr, nullptr);
            return;
        }
        default: return;
    }
}

}  // namespace vekkar
