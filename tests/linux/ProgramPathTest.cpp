// SPDX-License-Identifier: MIT
// The running program's path on POSIX, from /proc/self/exe.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ProgramPathSeam.h"
#include "linux/ProgramFile.h"
#include "settings/SettingsFileSeam.h"
#include "tests/support/TempDir.h"

namespace vekkar {
namespace {

using test_support::TempDir;

TEST(SettingsFileName, RunningProgramIsFoundBesideItself) {
    const std::string& program = RunningProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '/');
    EXPECT_EQ(SettingsFilePath(), program + ".ini");  // test programs have no extension
}

// After an update replaces the program file, /proc/self/exe reads
// "<path> (deleted)", and the path names another file: neither is ours.
TEST(ProgramPath, OnlyThePathOfTheRunningFileCounts) {
    const std::string& program = RunningProgramPath();
    EXPECT_EQ(ProgramPathIfCurrent(program), program);
    EXPECT_EQ(ProgramPathIfCurrent(program + " (deleted)"), "");
    test_support::TempDir dir;
    test_support::WriteFileBytes(dir.File("vekkar"), "a newer program");
    EXPECT_EQ(ProgramPathIfCurrent(dir.File("vekkar")), "");
    EXPECT_EQ(ProgramPathIfCurrent(""), "");
    EXPECT_EQ(&RunningProgramPath(), &program) << "worked out once";
}

}  // namespace
}  // namespace vekkar
