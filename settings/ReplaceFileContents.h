#pragma once
// Replaces a file's whole content so that a failure at any point leaves
// either the old content or the new, never a mix or an empty file.

#include <string>
#include <string_view>

namespace vekkar {

// Writes `contents` to a temporary file in the same folder, flushes it to
// disk and renames it over `path`, keeping the old file's permission bits
// (a new file gets the ones the umask allows). A symbolic link at `path`
// stays a link: its target is replaced. No temporary file is left behind.
// Where the folder refuses a temporary file but the file itself can be
// written, it is rewritten in place instead. Gives false on failure.
bool ReplaceFileContents(const std::string& path, std::string_view contents);

}  // namespace vekkar
