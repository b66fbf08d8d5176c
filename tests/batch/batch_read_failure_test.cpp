// Every way a written file can be cut short or misspelt: each fails, and
// leaves the batch empty (replace) or exactly as it was (merge).
#include <gtest/gtest.h>

#include <set>

#include "batch_files.h"
#include "damaged_files.h"

namespace batchtest {
namespace {

using ossiant::BatchReadMode;

std::string ValidFile() {
    ossiant::Batch batch;
    FillStandardBatch(batch, nullptr);
    fixture::TempFolder folder;
    return SavedText(batch, folder.At("valid.ovb"));
}

std::string Misspelt(const std::string& keyword) {
    if (keyword == "{") return "[";
    if (keyword == "}") return "]";
    return keyword.substr(0, keyword.size() - 1) + "x";
}

void ExpectAllFail(const std::vector<std::pair<std::string, std::string>>& cases) {
    for (BatchReadMode mode : {BatchReadMode::Replace, BatchReadMode::Merge}) {
        for (const auto& [what, text] : cases) {
            bool ok = true;
            const std::string why = CheckRead(text, mode, ok);
            EXPECT_FALSE(ok) << what << (mode == BatchReadMode::Merge ? " (merge)" : " (replace)");
            EXPECT_EQ(why, "") << what << (mode == BatchReadMode::Merge ? " (merge)" : " (replace)");
        }
    }
}

TEST(DamagedBatchFile, ValidFileReadsInBothModes) {
    for (BatchReadMode mode : {BatchReadMode::Replace, BatchReadMode::Merge}) {
        bool ok = false;
        EXPECT_EQ(CheckRead(ValidFile(), mode, ok), "");
        EXPECT_TRUE(ok);
    }
}

TEST(DamagedBatchFile, CutAtAnyTokenBoundaryOrInsideAToken) {
    const std::string valid = ValidFile();
    const std::vector<TokenSpan> spans = WrittenTokens(valid);
    ASSERT_GT(spans.size(), 100u);
    std::set<size_t> cuts = {0};
    for (size_t i = 0; i + 1 < spans.size(); ++i) cuts.insert(spans[i].end);
    for (const TokenSpan& span : spans) {
        if (span.end - span.begin > 1) cuts.insert(span.begin + (span.end - span.begin) / 2);
    }
    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t cut : cuts) cases.emplace_back("cut at " + std::to_string(cut), valid.substr(0, cut));
    ExpectAllFail(cases);
}

TEST(DamagedBatchFile, AnyKeywordMisspelt) {
    const std::string valid = ValidFile();
    std::vector<std::pair<std::string, std::string>> cases;
    std::set<std::string> keywordsSeen;
    for (const TokenSpan& span : WrittenTokens(valid)) {
        const std::string token = valid.substr(span.begin, span.end - span.begin);
        if (!IsKeyword(token)) continue;
        keywordsSeen.insert(token);
        std::string text = valid;
        text.replace(span.begin, span.end - span.begin, Misspelt(token));
        cases.emplace_back(token + " at " + std::to_string(span.begin), text);
    }
    EXPECT_EQ(keywordsSeen.size(), 16u);  // every keyword of the format occurs
    ExpectAllFail(cases);
}

TEST(DamagedBatchFile, OtherDamage) {
    const std::string valid = ValidFile();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    ExpectAllFail({
        {"one subset too many", replaced("SubsetsList 3", "SubsetsList 4")},
        {"a huge category count", replaced("BatchCategoriesList 2", "BatchCategoriesList 4294967295")},
        {"a huge entry count", replaced("TestParametersList 6", "TestParametersList 2147483647")},
        {"a negative entry count", replaced("TestParametersList 6", "TestParametersList -1")},
        {"one entry too few", replaced("TestParametersList 6", "TestParametersList 5")},
        {"a quote in a subset name", replaced("Name \"Quick look\"", "Name \"Quick \"look\"")},
        {"an unclosed comment", replaced("TestAbout", "/* TestAbout")},
        {"a line comment eats a keyword", replaced("\tSubset\r\n", "\t// Subset\r\n")},
        {"version 103", replaced("Version 104", "Version 103")},
        {"nothing after the version", "OssiantBatch { Version 104"},
        {"a zero byte inside", replaced("SubsetsList 3", std::string("SubsetsList 3\0", 14))},
        {"empty", ""},
    });
}

}  // namespace
}  // namespace batchtest
