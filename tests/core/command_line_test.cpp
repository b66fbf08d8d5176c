#include "core/command_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ossiant::CommandLine;

std::vector<std::string> Split(const char* text) {
    auto commandLine = std::make_unique<CommandLine>();
    ossiant::SplitCommandLine(text, *commandLine);
    return std::vector<std::string>(commandLine->arguments, commandLine->arguments + commandLine->count);
}

struct SplitCase {
    const char* label;
    const char* text;
    std::vector<std::string> expected;
};

TEST(SplitCommandLine, FollowsTheSplittingRules) {
    const SplitCase cases[] = {
        {"empty", "", {}},
        {"separators only", " \t\r\n ", {}},
        {"one switch", "-runbatch", {"-runbatch"}},
        {"runs of separators", "  a  b\tc\n", {"a", "b", "c"}},
        {"control bytes separate", "x\x01y\x1fz", {"x", "y", "z"}},
        {"bytes from 0x80 separate", "a\x80" "b\xff" "c\xc3\xa9" "d", {"a", "b", "c", "d"}},
        {"printable bytes kept", "!~\x7f#", {"!~\x7f#"}},
        {"quoted space kept", "-batchfile \"my batch.ovb\" -runbatch", {"-batchfile", "my batch.ovb", "-runbatch"}},
        {"quoted high bytes kept", "\"\xc3\xa9t\xc3\xa9 1\"", {"\xc3\xa9t\xc3\xa9 1"}},
        {"empty quotes", "\"\" x", {"", "x"}},
        {"unterminated quote", "a \"to the end  ", {"a", "to the end  "}},
        {"quote mid-argument", "ab\"c d\"ef", {"abc d", "ef"}},
        {"closing quote ends the argument", "\"a\"\"b\"", {"a", "b"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(Split(c.text), c.expected) << c.label;
}

TEST(SplitCommandLine, NullTextGivesNoArguments) {
    EXPECT_TRUE(Split(nullptr).empty());
}

TEST(SplitCommandLine, KeepsThirtyTwoArgumentsAndDropsTheRest) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "a" + std::to_string(i) + " ";
    std::vector<std::string> arguments = Split(text.c_str());
    ASSERT_EQ(arguments.size(), 32u);
    EXPECT_EQ(arguments.front(), "a0");
    EXPECT_EQ(arguments.back(), "a31");
}

TEST(SplitCommandLine, CutsLongArgumentsTo2047Bytes) {
    const std::string longWord(3000, 'x');
    const std::string longQuoted(2500, ' ');
    std::string text = longWord + " next \"" + longQuoted + "\" last";
    std::vector<std::string> arguments = Split(text.c_str());
    // The cut-off bytes do not turn into arguments of their own.
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0], std::string(2047, 'x'));
    EXPECT_EQ(arguments[1], "next");
    EXPECT_EQ(arguments[2], std::string(2047, ' '));
    EXPECT_EQ(arguments[3], "last");
}

TEST(SplitCommandLine, SplittingAgainStartsAfresh) {
    auto commandLine = std::make_unique<CommandLine>();
    ossiant::SplitCommandLine("alpha beta gamma", *commandLine);
    ossiant::SplitCommandLine("b", *commandLine);
    EXPECT_EQ(commandLine->count, 1);
    EXPECT_STREQ(commandLine->arguments[0], "b");
    EXPECT_STREQ(commandLine->arguments[1], "");
    EXPECT_STREQ(commandLine->arguments[2], "");
}

struct SwitchCase {
    const char* text;
    const char* batchFile;  // nullptr: none
    bool runBatch;
};

TEST(CommandLineSwitches, AreWholeCaseSensitiveArguments) {
    const SwitchCase cases[] = {
        {"-batchfile x.ovb", "x.ovb", false},
        {"-batchfile \"my batch.ovb\" -runbatch", "my batch.ovb", true},
        {"-runbatch -batchfile", nullptr, true},
        {"-BatchFile x.ovb -RunBatch", nullptr, false},
        {"-batchfile=x.ovb -runbatch=1", nullptr, false},
        {"--batchfile x.ovb x-runbatch", nullptr, false},
        {"", nullptr, false},
        {"a -batchfile b -batchfile c", "b", false},
        {"-batchfile -runbatch", "-runbatch", true},
    };
    for (const SwitchCase& c : cases) {
        auto commandLine = std::make_unique<CommandLine>();
        ossiant::SplitCommandLine(c.text, *commandLine);
        const char* batchFile = ossiant::BatchFileArgument(*commandLine);
        if (c.batchFile) {
            EXPECT_STREQ(batchFile, c.batchFile) << c.text;
        } else {
            EXPECT_EQ(batchFile, nullptr) << c.text;
        }
        EXPECT_EQ(ossiant::HasArgument(*commandLine, "-runbatch"), c.runBatch) << c.text;
    }
}

TEST(CommandLineSwitches, ResultsFileFollowsItsOption) {
    struct Case {
        const char* text;
        const char* results;  // nullptr: none
    } cases[] = {
        {"-batchfile b.ovb -runbatch -results out.xls", "out.xls"},
        {"-results \"my results.html\"", "my results.html"},
        {"-runbatch -results", nullptr},
        {"-Results out.xls", nullptr},
        {"-results=out.xls", nullptr},
    };
    for (const Case& c : cases) {
        auto commandLine = std::make_unique<CommandLine>();
        ossiant::SplitCommandLine(c.text, *commandLine);
        const char* results = ossiant::ResultsFileArgument(*commandLine);
        if (c.results) {
            EXPECT_STREQ(results, c.results) << c.text;
        } else {
            EXPECT_EQ(results, nullptr) << c.text;
        }
    }
}

TEST(CommandLineSwitches, NullWordIsNeverPresent) {
    auto commandLine = std::make_unique<CommandLine>();
    ossiant::SplitCommandLine("a", *commandLine);
    EXPECT_FALSE(ossiant::HasArgument(*commandLine, nullptr));
}

struct TextCase {
    std::vector<std::string> argv;
    std::string text;
    std::vector<std::string> splitBack;
};

TEST(CommandLineText, QuotesWhatWouldSplitAndSplitsBackTheSame) {
    const TextCase cases[] = {
        {{}, "", {}},
        {{"-batchfile", "x.ovb", "-runbatch"}, "-batchfile x.ovb -runbatch", {"-batchfile", "x.ovb", "-runbatch"}},
        {{"-batchfile", "my batch.ovb"}, "-batchfile \"my batch.ovb\"", {"-batchfile", "my batch.ovb"}},
        {{"", "x"}, "\"\" x", {"", "x"}},
        {{"tab\there"}, "\"tab\there\"", {"tab\there"}},
        {{"\xc3\xa9t\xc3\xa9.ovb"}, "\"\xc3\xa9t\xc3\xa9.ovb\"", {"\xc3\xa9t\xc3\xa9.ovb"}},
        // A quote cannot be carried; dropping it keeps the next argument whole.
        {{"say\"hi", "next"}, "sayhi next", {"sayhi", "next"}},
        {{"\"", "next"}, "\"\" next", {"", "next"}},
    };
    for (const TextCase& c : cases) {
        std::vector<const char*> argv;
        for (const std::string& argument : c.argv) argv.push_back(argument.c_str());
        std::string text = ossiant::CommandLineText(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Split(text.c_str()), c.splitBack) << text;
    }
}

}  // namespace
