// SPDX-License-Identifier: MIT
#pragma once
// Makes a folder read-only for this process, even for root: the folder is
// bind-mounted read-only over itself in a mount namespace of the process's
// own, so nothing outside the process sees a change. Single-threaded only.
// A file named as `writableFile` stays writable inside the folder.

#include <string>

namespace vekkar::test_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder, const std::string& writableFile = {});
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }

private:
    std::string folder_;
    std::string file_;
    bool bound_ = false;
    bool fileBound_ = false;
    bool ok_ = false;
    std::string why_;
};

}  // namespace vekkar::test_support
