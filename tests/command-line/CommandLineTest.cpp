// SPDX-License-Identifier: MIT
// What each command line asks for, and the texts it answers with.
#include "command-line/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <filesystem>

#include "base/DiagnosticLine.h"
#include "command-line/WakeCommand.h"
#include "tests/support/TempDir.h"
#include "wake/FailureLine.h"

namespace vekkar {
namespace {

// The failure line's words, as the help text quotes them.
const std::string kFailureTextOwned = "\"" + std::string(kFailureMessage) + "\"";
const char* const kFailureText = kFailureTextOwned.c_str();

using Action = CommandLine::Action;

// What a command line should read as.
struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    std::optional<std::string> mac;
    std::string usageError;
};

// Each case read by `parse`, as one of the programs reads its line.
template <std::size_t N>
void ExpectReadings(const Case (&cases)[N], CommandLine (*parse)(std::span<const std::string_view>)) {
    for (const Case& c : cases) {
        std::string line;
        for (const auto a : c.arguments) line += " [" + std::string(a) + "]";
        const CommandLine parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << line;
        EXPECT_EQ(parsed.mac, c.mac) << line;
        EXPECT_EQ(parsed.usageError, c.usageError) << line;
        if (parse == ParseWakeCommandLine) {
            EXPECT_FALSE(parsed.box) << line;
        }
    }
}

TEST(CommandLine, EachFormAndEachUsageError) {
    const Case cases[] = {
        {{}, Action::Window, {}, ""},
        {{"ignored", "words"}, Action::Window, {}, ""},
        {{"--wake", "00:1A:2B:3C:4D:5E"}, Action::Wake, "00:1A:2B:3C:4D:5E", ""},
        {{"--wake=001A2B3C4D5E"}, Action::Wake, "001A2B3C4D5E", ""},
        {{"--wake=-odd text-"}, Action::Wake, "-odd text-", ""},  // =TEXT takes any text
        {{"--wake=  nas in the lab "}, Action::Wake, "  nas in the lab ", ""},
        {{"--wake"}, Action::Wake, std::nullopt, ""},  // the saved MAC
        {{"--box", "--wake", "nas"}, Action::Wake, "nas", ""},
        {{"--wake", "--box"}, Action::Wake, std::nullopt, ""},  // not taken as the MAC
        // The MAC given is the MAC woken, wherever --box stands.
        {{"--wake", "--box", "00:1A:2B:3C:4D:5E"}, Action::Wake, "00:1A:2B:3C:4D:5E", ""},
        {{"--wake", "nas", "--box"}, Action::Wake, "nas", ""},
        {{"--box", "--wake=nas"}, Action::Wake, "nas", ""},
        {{"--wake=nas", "--box"}, Action::Wake, "nas", ""},
        {{"nas", "--wake"}, Action::Wake, "nas", ""},
        {{"--box"}, Action::UsageError, {}, "--box goes with --wake"},
        {{"--box", "nas"}, Action::UsageError, {}, "--box goes with --wake"},
        // One MAC only, in every form.
        {{"--wake", "001A2B3C4D5E", "after"}, Action::UsageError, {}, "more than one MAC address was given"},
        {{"--wake", "--box", "a", "b"}, Action::UsageError, {}, "more than one MAC address was given"},
        {{"--wake=a", "b"}, Action::UsageError, {}, "more than one MAC address was given"},
        {{"--wake", "--box", ""}, Action::UsageError, {}, "--wake was given an empty MAC address"},
        {{"--wake", "-x"}, Action::UsageError, {}, "unknown option '-x'"},  // not taken as the MAC
        {{"--wake", "--wake"}, Action::UsageError, {}, "--wake given twice"},
        {{"--wake=a", "--wake", "b"}, Action::UsageError, {}, "--wake given twice"},
        {{"--wake="}, Action::UsageError, {}, "--wake was given an empty MAC address"},
        {{"--wake", ""}, Action::UsageError, {}, "--wake was given an empty MAC address"},
        {{"--bogus"}, Action::UsageError, {}, "unknown option '--bogus'"},
        {{"-"}, Action::UsageError, {}, "unknown option '-'"},
        {{"--wakeup"}, Action::UsageError, {}, "unknown option '--wakeup'"},
        // --version and --help answer first, wherever they stand.
        {{"--bogus", "--wake", "--wake", "--version"}, Action::Version, {}, ""},
        {{"--wake", "001A2B3C4D5E", "--help", "--version"}, Action::Help, {}, ""},
        {{"--version", "--help"}, Action::Version, {}, ""},
        {{"/?"}, Action::Help, {}, ""},  // as a Windows user types it
        {{"--wake", "-h"}, Action::Help, {}, ""},
    };
    ExpectReadings(cases, ParseCommandLine);
}

// vekkar-wake always wakes: a plain argument is the MAC, "--" ends the
// options, and nothing is ignored.
TEST(CommandLine, EachFormOfTheScriptsProgram) {
    const Case cases[] = {
        {{}, Action::Wake, std::nullopt, ""},  // the saved MAC
        {{"00:1A:2B:3C:4D:5E"}, Action::Wake, "00:1A:2B:3C:4D:5E", ""},
        {{"--", "-odd text-"}, Action::Wake, "-odd text-", ""},
        {{"--", "--help"}, Action::Wake, "--help", ""},  // after "--", a MAC like any other
        {{"/?"}, Action::Help, {}, ""},                  // not a MAC: the help a Windows user types
        {{"--", "/?"}, Action::Wake, "/?", ""},
        {{"nas", "--"}, Action::Wake, "nas", ""},
        {{"--"}, Action::Wake, std::nullopt, ""},
        {{"a", "b"}, Action::UsageError, {}, "more than one MAC address was given"},
        {{"a", "--", "b"}, Action::UsageError, {}, "more than one MAC address was given"},
        {{""}, Action::UsageError, {}, "an empty MAC address was given"},
        {{"-x"}, Action::UsageError, {}, "unknown option '-x'"},
        {{"--wake", "nas"}, Action::UsageError, {}, "unknown option '--wake'"},
        {{"--box"}, Action::UsageError, {}, "unknown option '--box'"},
        {{"a", "b", "--version"}, Action::Version, {}, ""},
        {{"--bogus", "--help"}, Action::Help, {}, ""},
    };
    ExpectReadings(cases, ParseWakeCommandLine);
}

// A box waits on a person: only where the command line asks for it.
TEST(CommandLine, TheBoxOnlyWhereAskedFor) {
    for (const auto& [arguments, box] : std::vector<std::pair<std::vector<std::string_view>, bool>>{
             {{"--wake", "nas"}, false}, {{"--wake", "nas", "--box"}, true}, {{"--box", "--wake"}, true}}) {
        EXPECT_EQ(ParseCommandLine(arguments).box, box) << arguments.size();
    }
}

TEST(CommandLine, Texts) {
    EXPECT_EQ(VersionText("1.0"), "vekkar 1.0\n");
    EXPECT_EQ(UsageErrorText("--wake given twice"), "vekkar: --wake given twice\nTry 'vekkar --help'.\n");
    // What the user gave is shown escaped, shortened where long, and the
    // "Try" line follows it always.
    struct Case {
        std::string option;
        std::string shown;
    };
    const Case cases[] = {
        {"--\x1b]0;PWN\a\x1b[31mred", "vekkar: unknown option '--\\x1b]0;PWN\\x07\\x1b[31mred'\n"},
        {"--a\nb", "vekkar: unknown option '--a\\nb'\n"},
        {"--" + std::string(5000, 'x'), "vekkar: unknown option '--" + std::string(78, 'x') + "...'\n"},
    };
    for (const Case& c : cases) {
        const std::string_view arguments[] = {c.option};
        const CommandLine parsed = ParseCommandLine(arguments);
        EXPECT_EQ(UsageErrorText(parsed.usageError), c.shown + "Try 'vekkar --help'.\n");
    }
    const std::string help = HelpText("the README");
    for (const char* expected : {"--wake MAC", "--wake=TEXT", "--box", "--version", "--help", "vekkar.ini",
                                 "the README says where", "vekkar-wake", "Exit status of --wake", kFailureText}) {
        EXPECT_NE(help.find(expected), std::string::npos) << expected;
    }
    const std::string wakeHelp = WakeHelpText("the README");
    for (const char* expected : {"Usage: vekkar-wake", "-- TEXT", "--version", "--help", "vekkar.ini",
                                 "the README says where", "Exit status of vekkar-wake", kFailureText}) {
        EXPECT_NE(wakeHelp.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(wakeHelp.find("--box"), std::string::npos);
}

// Each program's lines begin with its own name.
TEST(CommandLine, TheScriptsProgramNamesItself) {
    NameTheProgram("vekkar-wake");
    EXPECT_EQ(VersionText("1.0"), "vekkar-wake 1.0\n");
    EXPECT_EQ(UsageErrorText("an empty MAC address was given"),
              "vekkar-wake: an empty MAC address was given\nTry 'vekkar-wake --help'.\n");
    NameTheProgram("vekkar");
}

// "No MAC address is saved" names where the window would save, in a line
// and, as a sentence, in a box.
TEST(CommandLine, NoSavedMacNamesTheUsersFile) {
    EXPECT_EQ(NoSavedMacMessage(std::string("/home/ann/.config/vekkar/vekkar.ini")),
              "no MAC address is saved in /home/ann/.config/vekkar/vekkar.ini");
    EXPECT_EQ(Sentence(NoSavedMacMessage(std::string("/x/vekkar.ini"))), "No MAC address is saved in /x/vekkar.ini.");
    EXPECT_NE(NoSavedMacMessage(std::nullopt)
                  .find("neither XDG_CONFIG_HOME nor HOME is set to an absolute path (a relative one is ignored)"),
              std::string::npos);
}

// The statuses of a wake-up without a MAC given, each decided before
// anything is sent: a settings file that cannot be read is a failure
// (status 1, the load's reason), never "nothing saved" (status 2).
TEST(RunWakeCommand, StatusesBeforeAnythingIsSent) {
    test_support::TempDir dir;
    const std::string unreadable = dir.File("folder.ini");
    std::filesystem::create_directory(unreadable);
    const std::string empty = dir.File("empty.ini");
    test_support::WriteFileBytes(empty, "[basic]\nIPAdress=192.168.001.010\nMACAdress=\n");
    const struct {
        const char* what;
        std::optional<std::string> mac, path;
        int status;
        std::string message;
    } cases[] = {
        {"a folder where the file would be", std::nullopt, unreadable, kExitFailed, std::string(kLoadFailedMessage)},
        {"nothing saved", std::nullopt, empty, kExitUsage, "No MAC address is saved in " + empty + "."},
        {"no file at all", std::nullopt, dir.File("missing.ini"), kExitUsage,
         "No MAC address is saved in " + dir.File("missing.ini") + "."},
        {"the program's path unknown", std::nullopt, std::nullopt, kExitUsage,
         "No MAC address is saved in the settings file."},
    };
    for (const auto& c : cases) {
        const WakeCommandOutcome outcome = RunWakeCommand(c.mac, c.path);
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.message, c.message) << c.what;
    }
}

}  // namespace
}  // namespace vekkar
