// SPDX-License-Identifier: MIT
// Saving the remembered texts: what lands in the file, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "settings/IniText.h"
#include "settings/RememberedTexts.h"
#include "settings/SettingsFileSeam.h"
#include "tests/support/TempDir.h"

namespace vekkar {
namespace {

using test_support::EntriesIn;
using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

// One key set in a text: only its line changes, a missing key joins its
// section, a missing section comes last, each with the text's line end.
TEST(WriteIniValue, Table) {
    const struct {
        std::string_view before, section, key, value, after;
    } cases[] = {
        {"", "basic", "IPAdress", "1.2.3.4", "[basic]\nIPAdress=1.2.3.4\n"},
        {"[basic]\nIPAdress=old\n", "basic", "IPAdress", "new", "[basic]\nIPAdress=new\n"},
        {"[Basic]\r\n ipadress = old \r\n", "basic", "IPAdress", "new", "[Basic]\r\n ipadress =new\r\n"},
        {"[basic]\nMACAdress=m\n\n\n[x]\na=1", "basic", "IPAdress", "i",
         "[basic]\nMACAdress=m\nIPAdress=i\n\n\n[x]\na=1"},
        {"[x]\na=1", "x", "b", "2", "[x]\na=1\nb=2\n"},
        {"[x]\r\na=1\r\n", "new", "k", "v", "[x]\r\na=1\r\n[new]\r\nk=v\r\n"},
        {"[basic]\nk=old\r", "basic", "k", "", "[basic]\nk=\r"},
        {"[basic]\nk=1\n", "basic", "k", " padded ", "[basic]\nk=\" padded \"\n"},
        {"[basic]\nk=1\n", "basic", "k", "\"q\"", "[basic]\nk=\"\"q\"\"\n"},
        // CR alone ends a line, and is the line end of what is added.
        {"[basic]\rk=old\rz=1", "basic", "k", "new", "[basic]\rk=new\rz=1"},
        {"[basic]\rz=1\r", "basic", "k", "v", "[basic]\rz=1\rk=v\r"},
        {"[x]\ra=1", "basic", "k", "v", "[x]\ra=1\r[basic]\rk=v\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteIniValue(c.before, c.section, c.key, c.value), c.after) << c.before;
    }
}

// A text with no line end yet takes the one asked for (a new file's on
// Windows); a text that has one keeps it.
TEST(WriteIniValue, NewLineEndOnlyWhereTheTextHasNone) {
    EXPECT_EQ(WriteIniValue("", "basic", "k", "v", "\r\n"), "[basic]\r\nk=v\r\n");
    EXPECT_EQ(WriteIniValue("[basic]", "basic", "k", "v", "\r\n"), "[basic]\r\nk=v\r\n");
    EXPECT_EQ(WriteIniValue("[x]\na=1\n", "basic", "k", "v", "\r\n"), "[x]\na=1\n[basic]\nk=v\n");
}

// Every fixture (the fuzz target's seeds), each key set to each value:
// every byte outside the edited key's line is unchanged, a NUL after it too.
TEST(WriteIniValue, EveryByteOutsideTheKeysLineIsKept) {
    const std::string longest(kMaxIniValueLength, '7');
    int texts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VEKKAR_FIXTURES)) {
        const std::string text = ReadFileBytes(entry.path().string());
        if (IniEncodingOf(text) != IniEncoding::Utf8) continue;  // their bytes are checked by their .expected files
        ++texts;
        for (const char* key : {"MACAdress", "IPAdress"}) {
            for (const std::string& value :
                 {std::string(), std::string("x"), std::string("001A2B3C4D5E"), std::string(" padded "), longest}) {
                const std::string edited = WriteIniValue(text, "basic", key, value);
                std::size_t prefix = 0;
                while (prefix < text.size() && prefix < edited.size() && text[prefix] == edited[prefix]) ++prefix;
                std::size_t suffix = 0;
                while (suffix < text.size() - prefix && suffix < edited.size() - prefix &&
                       text[text.size() - 1 - suffix] == edited[edited.size() - 1 - suffix]) {
                    ++suffix;
                }
                const std::string_view replaced = std::string_view(text).substr(prefix, text.size() - prefix - suffix);
                EXPECT_EQ(replaced.find_first_of("\r\n"), std::string_view::npos)
                    << entry.path().filename() << " " << key << ": more than one line changed";
                EXPECT_EQ(ReadIniValue(edited, "basic", key), value) << entry.path().filename() << " " << key;
            }
        }
    }
    EXPECT_GT(texts, 0) << "no fixture in " VEKKAR_FIXTURES;
}

class WriteSettings : public ::testing::Test {
protected:
    test_support::TempDir dir_;
    std::string path_ = dir_.File("vekkar.ini");
};

// With the system's own line end (LF here, CR LF on Windows), which a
// file keeps from then on.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) text.append(line).append(NewFileLineEnd());
    return text;
}

TEST_F(WriteSettings, FirstSaveCreatesTheFileAndASecondReplacesBothValues) {
    SaveRememberedTexts(path_, {"192.168.001.010", "001A2B3C4D5E"});
    EXPECT_EQ(ReadFileBytes(path_), Lines({"[basic]", "IPAdress=192.168.001.010", "MACAdress=001A2B3C4D5E"}));
    SaveRememberedTexts(path_, {"010.000.000.001", ""});
    EXPECT_EQ(ReadFileBytes(path_), Lines({"[basic]", "IPAdress=010.000.000.001", "MACAdress="}));
    EXPECT_EQ(LoadRememberedTexts(path_).mac, "");
    EXPECT_EQ(EntriesIn(dir_.Path()), 1u) << "no temporary left";
}

TEST_F(WriteSettings, ForeignContentSurvivesByteForByte) {
    std::filesystem::copy_file(VEKKAR_FIXTURES "/foreign.ini", path_);
    SaveRememberedTexts(path_, {"192.168.1  .10 ", "001A2B3C4D5E"});
    EXPECT_EQ(ReadFileBytes(path_), ReadFileBytes(VEKKAR_FIXTURES "/foreign.expected.ini"));
    EXPECT_EQ(LoadRememberedTexts(path_).ip, "192.168.1  .10 ");
}

// A UTF-16 file stays one, every other line byte for byte: letters beyond
// ASCII and the BMP, a surrogate without its pair, another section.
TEST_F(WriteSettings, Utf16FileStaysUtf16ByteForByte) {
    std::filesystem::copy_file(VEKKAR_FIXTURES "/utf16le_foreign.ini", path_);
    SaveRememberedTexts(path_, {"192.168.001.010", "001A2B3C4D5E"});
    EXPECT_EQ(ReadFileBytes(path_), ReadFileBytes(VEKKAR_FIXTURES "/utf16le_foreign.expected.ini"));
    EXPECT_EQ(LoadRememberedTexts(path_).mac, "001A2B3C4D5E");
    // A value beyond ASCII reads back as it was written; an odd last byte
    // that no character holds stays where it was.
    WriteFileBytes(path_, ReadFileBytes(VEKKAR_FIXTURES "/utf16le.ini") + "x");
    SaveRememberedTexts(path_, {"192.168.001.002", "caf\xC3\xA9 \xE2\x98\x83"});
    EXPECT_EQ(LoadRememberedTexts(path_).mac, "caf\xC3\xA9 \xE2\x98\x83");
    EXPECT_EQ(ReadFileBytes(path_).back(), 'x');
    EXPECT_EQ(ReadFileBytes(path_).substr(0, 2), "\xFF\xFE");
}

TEST_F(WriteSettings, BigEndianFileIsNeverWritten) {
    const std::string before = ReadFileBytes(VEKKAR_FIXTURES "/utf16be.ini");
    WriteFileBytes(path_, before);
    EXPECT_THROW(SaveRememberedTexts(path_, {"192.168.001.010", "001A2B3C4D5E"}), SettingsFileError);
    EXPECT_EQ(ReadFileBytes(path_), before);
}

TEST_F(WriteSettings, EveryOneLineValueReadsBackExactly) {
    for (const std::string value : {"", " ", "   .   .   .   ", "192.168.1  .10 ", " lead", "trail\t", "\"q\"", "'q'",
                                    "\"", "'", "\"q'", "a\"b\"c", "x=y;z", "[basic]", "; not a comment", "\xEF\xBB\xBF",
                                    "\x01\x7f\xff", "caf\xE9", "\xC3\xA9t\xC3"}) {
        SaveRememberedTexts(path_, {value, value});
        const RememberedTexts back = LoadRememberedTexts(path_);
        EXPECT_EQ(back.ip, value);
        EXPECT_EQ(back.mac, value);
    }
}

TEST_F(WriteSettings, UnreadablePartsAreKept) {
    const std::string garbage = ReadFileBytes(VEKKAR_FIXTURES "/garbage.ini");
    WriteFileBytes(path_, garbage);
    SaveRememberedTexts(path_, {"1.2.3.4", "m"});
    const std::string after = ReadFileBytes(path_);
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(after.substr(garbage.size()), Lines({"", "[basic]", "IPAdress=1.2.3.4", "MACAdress=m"}));
}

}  // namespace
}  // namespace vekkar
