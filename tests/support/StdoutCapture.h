#pragma once
// Points file descriptor 1 at a pipe for the lifetime of the object, so a
// test can read exactly the bytes written to standard output.

#include <string>

namespace vekkar::testing {

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Puts standard output back and gives what was written meanwhile.
    std::string Finish();

private:
    int saved_ = -1;
    int read_ = -1;
};

}  // namespace vekkar::testing
