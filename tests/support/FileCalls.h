// SPDX-License-Identifier: MIT
#pragma once
// The file system calls of the code under test, each of which can be made
// to fail or to end the process. The test program is linked with
// -Wl,--wrap for each call below (VEKKAR_WRAP_FILES in the tests' build),
// so every such call of the code passes through here on its way to the
// system. Nothing is recorded or planted until `recording` is set.

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vekkar::test_support {

struct FileCalls {
    enum class Fault {
        None,
        Fail,        // the call is not made and fails with `error`
        KillBefore,  // the process is killed just before the call
        KillAfter,   // the process is killed just after it
        Run,         // `run` is called just before the call (which then goes on)
    };

    bool recording = false;
    std::vector<std::string> seen;  // the calls made while recording, in order
    Fault fault = Fault::None;
    std::size_t at = 0;  // the index in `seen` of the call that meets the fault
    int error = EIO;
    std::function<void()> run;

    void Reset() { *this = FileCalls{}; }
};

FileCalls& RecordedFileCalls();

}  // namespace vekkar::test_support
