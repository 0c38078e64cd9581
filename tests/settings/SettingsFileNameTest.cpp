#include "settings/SettingsFileName.h"

#include <gtest/gtest.h>

#include "settings/ProgramPath.h"
#include "settings/Settings.h"

namespace vekkar {
namespace {

TEST(SettingsFileName, Table) {
    const struct { const char* program; const char* settings; } cases[] = {
        {"/opt/tools/wake.exe", "/opt/tools/wake.ini"},
        {"/opt/tools/wake.old.exe", "/opt/tools/wake.old.ini"},
        {"/opt/my.tools/wake", "/opt/my.tools/wake.ini"},
        {"/usr/local/bin/vekkar", "/usr/local/bin/vekkar.ini"},
        {"/opt/.vekkar", "/opt/.vekkar.ini"},          // a hidden name has no extension
        {"/opt/.vekkar.bin", "/opt/.vekkar.ini"},
        {"/opt/wake.", "/opt/wake.ini"},
        {"wake.exe", "wake.ini"},
        {"/opt/c:/wake", "/opt/c:/wake.ini"},         // no drive colon here
        {"/opt/back\\slash.d\\wake", "/opt/back\\slash.ini"},  // '\\' is a name character
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFileName(c.program), c.settings) << c.program;
}

TEST(SettingsFileName, RunningProgramIsFoundBesideItself) {
    const std::string program = RunningProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.front(), '/');
    EXPECT_EQ(SettingsFilePath(), program + ".ini");  // test programs have no extension
}

}  // namespace
}  // namespace vekkar
