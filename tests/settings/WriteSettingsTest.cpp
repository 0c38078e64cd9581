// Saving the remembered texts: what lands in the file, byte for byte.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/IniFile.h"
#include "settings/RememberedTexts.h"
#include "tests/support/TempDir.h"

namespace vekkar {
namespace {

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

class WriteSettings : public ::testing::Test {
protected:
    test_support::TempDir dir_;
    std::string path_ = dir_.File("vekkar.ini");
};

TEST_F(WriteSettings, FirstSaveCreatesTheFile) {
    SaveRememberedTexts(path_, {"192.168.001.010", "001A2B3C4D5E"});
    EXPECT_EQ(ReadFileBytes(path_), "[basic]\nIPAdress=192.168.001.010\nMACAdress=001A2B3C4D5E\n");
}

TEST_F(WriteSettings, SecondSaveReplacesBothValues) {
    SaveRememberedTexts(path_, {"192.168.001.010", "001A2B3C4D5E"});
    SaveRememberedTexts(path_, {"010.000.000.001", ""});
    EXPECT_EQ(ReadFileBytes(path_), "[basic]\nIPAdress=010.000.000.001\nMACAdress=\n");
    EXPECT_EQ(LoadRememberedTexts(path_).mac, "");
}

TEST_F(WriteSettings, ForeignContentSurvivesByteForByte) {
    std::filesystem::copy_file(VEKKAR_FIXTURES "/foreign.ini", path_);
    SaveRememberedTexts(path_, {"192.168.1  .10 ", "001A2B3C4D5E"});
    EXPECT_EQ(ReadFileBytes(path_), ReadFileBytes(VEKKAR_FIXTURES "/foreign.expected.ini"));
    EXPECT_EQ(LoadRememberedTexts(path_).ip, "192.168.1  .10 ");
}

TEST_F(WriteSettings, EveryOneLineValueReadsBackExactly) {
    for (const std::string value : {"", " ", "   .   .   .   ", "192.168.1  .10 ", " lead", "trail\t", "\"q\"",
                                    "'q'", "\"", "'", "\"q'", "a\"b\"c", "x=y;z", "[basic]", "; not a comment",
                                    "\xEF\xBB\xBF", "\x01\x7f\xff"}) {
        SaveRememberedTexts(path_, {value, value});
        const RememberedTexts back = LoadRememberedTexts(path_);
        EXPECT_EQ(back.ip, value);
        EXPECT_EQ(back.mac, value);
    }
}

TEST_F(WriteSettings, KeyIsAddedToItsSectionWithoutTouchingOthers) {
    WriteFileBytes(path_, "[basic]\nMACAdress=m\n\n\n[x]\na=1");
    TIniFile(path_).WriteString("basic", "IPAdress", "i");
    TIniFile(path_).WriteString("x", "b", "2");
    TIniFile(path_).WriteString("new", "k", "v");
    EXPECT_EQ(ReadFileBytes(path_), "[basic]\nMACAdress=m\nIPAdress=i\n\n\n[x]\na=1\nb=2\n[new]\nk=v\n");
}

TEST_F(WriteSettings, UnreadablePartsAreKept) {
    const std::string garbage = ReadFileBytes(VEKKAR_FIXTURES "/garbage.ini");
    WriteFileBytes(path_, garbage);
    SaveRememberedTexts(path_, {"1.2.3.4", "m"});
    const std::string after = ReadFileBytes(path_);
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(after.substr(garbage.size()), "\n[basic]\nIPAdress=1.2.3.4\nMACAdress=m\n");
}

TEST_F(WriteSettings, PermissionBitsAndLinksStay) {
    const std::string target = dir_.File("real.ini");
    WriteFileBytes(target, "[basic]\nIPAdress=old\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink("real.ini", path_);

    SaveRememberedTexts(path_, {"new", "m"});
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ReadFileBytes(target), "[basic]\nIPAdress=new\nMACAdress=m\n");
    struct stat st{};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2) << "no temporary left";
}

}  // namespace
}  // namespace vekkar
