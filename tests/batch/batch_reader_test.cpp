// Reading batch files: binding to the loaded modules, the forms a file may
// take, versions, merging and what a failure leaves behind.
#include <gtest/gtest.h>

#include "batch_files.h"
#include "core/batch_file.h"
#include "core/batch_model.h"

namespace batchtest {
namespace {

using ossiant::Batch;
using ossiant::BatchReadMode;
using ossiant::BatchReadResult;
using ossiant::FieldText;

class BatchReaderTest : public ::testing::Test {
protected:
    BatchReadResult Read(const std::string& text, BatchReadMode mode, Batch& batch, RecordingTreeView& view) {
        const std::string path = folder_.At("read.ovb");
        EXPECT_TRUE(fixture::WriteTextFile(path, text));
        return ossiant::ReadBatchFile(path, mode, batch, SharedModules().modules(), &view);
    }
    void ExpectSound(const Batch& batch, const RecordingTreeView& view) {
        EXPECT_EQ(TreeMismatch(view, batch), "");
        EXPECT_EQ(StructureFault(batch), "");
        EXPECT_EQ(view.misuses(), 0);
    }
    std::vector<std::string> Names(const Batch& batch) {
        std::vector<std::string> names;
        for (ossiant::Subset* subset : ossiant::SubsetsInRunOrder(batch)) names.push_back(subset->name);
        return names;
    }

    fixture::TempFolder folder_;
};

// A file in the layout for the given subsets, built here from the layout's
// words with lines in whatever form the case needs.
std::string OneSubsetFile(const std::string& version, const std::string& testName, const std::string& name,
                          const std::string& entryText = "file:///x") {
    return "OssiantBatch\n{\nVersion " + version +
           "\nBatchCategoriesList 1\n{\nBatchCategory\n{\n\"Fixture Category\"\n\"\"\n"
           "BatchSubCategoriesList 1\n{\nBatchSubCategory\n{\n\"Fixture Subcategory\"\n\"\"\nBatchTestsList 1\n{\n"
           "BatchTest\n{\n\"" + testName + "\"\n\"\"\nSubsetsList 1\n{\nSubset\n{\nName \"" + name +
           "\"\nTestAbout\n{\n\"Fixture Category\"\n\"c\"\n\"Fixture Subcategory\"\n\"s\"\n\"" + testName +
           "\"\n\"t\"\n\"{G}\"\n\"104\"\n\"104\"\n}\nTestParametersList 1\n{\nParameter\n{\n\"Link\"\nPARAMETER\nURL\n"
           "0\n0.000000\n\"" + entryText + "\"\n}\n}\n}\n}\n}\n}\n}\n}\n}\n}\n}\n";
}

TEST_F(BatchReaderTest, SavedBatchLoadsAsTheSameTree) {
    Batch saved;
    RecordingTreeView savedView;
    FillStandardBatch(saved, &savedView);
    const std::string text = SavedText(saved, folder_.At("saved.ovb"));
    ossiant::TestModule* first = SharedModules().Find("Fixture Test");
    ClearCallLog(*first);

    Batch loaded;
    RecordingTreeView loadedView;
    const BatchReadResult result =
        ossiant::ReadBatchFile(folder_.At("saved.ovb"), BatchReadMode::Replace, loaded, SharedModules().modules(), &loadedView);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    EXPECT_FALSE(result.versionRefused);
    EXPECT_EQ(BatchDump(loaded), BatchDump(saved));
    EXPECT_EQ(loadedView.Render(), savedView.Render());
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"Subset #0", "Subset #1", "Quick look", "Subset #0", "Subset #0"}));
    ExpectSound(loaded, loadedView);

    // Each subset is bound to its module, which takes its values; the
    // newest subset's Count of 7 is what the module now holds.
    for (ossiant::Subset* subset : ossiant::SubsetsInRunOrder(loaded)) {
        EXPECT_EQ(subset->test, SharedModules().Find(FieldText(subset->about->testName))->test);
    }
    EXPECT_EQ(CallLog(*first), "SetParameters list 6\nSetParameters list 6\nSetParameters list 6\n");
    int32_t count = 6;
    std::vector<TestParameter> now(6);
    ASSERT_EQ(first->test->GetParameters(now.data(), &count), S_OK);
    EXPECT_EQ(now[0].intValue, 7);

    // Saving what was loaded gives the same file.
    EXPECT_EQ(SavedText(loaded, folder_.At("again.ovb")), text);
}

TEST_F(BatchReaderTest, LinksKeepTheirDoubleSlashesAndCommentMarkers) {
    const std::string link = "file:///tmp/Results//Screenshots/shot.bmp /* not a comment */ // nor this";
    Batch batch;
    RecordingTreeView view;
    ASSERT_TRUE(Read(OneSubsetFile("104", "Fixture Test", "Name // with /* markers", link), BatchReadMode::Replace,
                     batch, view)
                    .ok);
    ossiant::Subset* subset = ossiant::SubsetsInRunOrder(batch).at(0);
    EXPECT_EQ(subset->name, "Name // with /* markers");
    EXPECT_EQ(FieldText(subset->entries.at(0).text), link);

    // And through a save and a load again.
    Batch again;
    RecordingTreeView againView;
    ASSERT_TRUE(Read(SavedText(batch, folder_.At("links.ovb")), BatchReadMode::Replace, again, againView).ok);
    EXPECT_EQ(BatchDump(again), BatchDump(batch));
}

TEST_F(BatchReaderTest, HandWrittenFileWithCommentsAndLowerCaseKeywords) {
    const std::string text =
        "// A batch written by hand\r\n"
        "ossiantbatch { version 104\n\n\n"
        "batchcategorieslist 1 /* one category */ {\n"
        "  batchcategory { \"A category the subsets do not name\" \"ignored\"\n"
        "    batchsubcategorieslist 1 { batchsubcategory { \"Also ignored\" \"\"\n"
        "      batchtestslist 1 { batchtest { \"x\" \"y\" subsetslist 1 {\n"
        "        subset { name \"Hand made\" testabout {\n"
        "          \"Fixture Category\" \"c\" \"Fixture Subcategory\" \"s\" \"Fixture Test\" \"t\" \"{G}\" 104 \"104\"\n"
        "        } testparameterslist 2 {\n"
        "          parameter { \"Count\" parameter INT 9 0 \"9\" }// the kind word keeps its case\n"
        "          PARAMETER { \"Scale\"/**/PARAMETER/**/FLOAT 0 2.5 \"2.50\" }\n"
        "        } }\n"
        "      } } } }\n"
        "    } }\n"
        "} } trailing words are never read";
    Batch batch;
    RecordingTreeView view;
    const BatchReadResult result = Read(text, BatchReadMode::Replace, batch, view);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    ExpectSound(batch, view);
    // Filed under the subset's own names, not the block names.
    EXPECT_EQ(view.Render(),
              "Fixture Category [1 5]\n"
              "  Fixture Subcategory [1 6]\n"
              "    Fixture Test [0 7]\n"
              "      Hand made [2 8]\n");
    ossiant::Subset* subset = ossiant::SubsetsInRunOrder(batch).at(0);
    ASSERT_EQ(subset->entryCount, 2);
    EXPECT_EQ(static_cast<int>(subset->entries[0].kind), 0);
    EXPECT_EQ(subset->entries[0].type, ParameterType::INT);
    EXPECT_EQ(subset->entries[0].intValue, 9);
    EXPECT_EQ(subset->entries[1].kind, ParameterKind::PARAMETER);
    EXPECT_EQ(subset->entries[1].floatValue, 2.5f);
    EXPECT_EQ(FieldText(subset->about->testDescription), "t");

    const std::string saved = SavedText(batch, folder_.At("saved.ovb"));
    EXPECT_NE(saved.find("\t\t\t\t\t\t\t\t\t\t\t\"Count\"\r\n\t\t\t\t\t\t\t\t\t\t\tINVALID\r\n"), std::string::npos);
}

TEST_F(BatchReaderTest, SubsetsOfUnknownTestsAreLeftOut) {
    Batch saved;
    const AboutSpec known{"Fixture Category", "", "Fixture Subcategory", "", "Fixture Test", "", "", 104, 104};
    const AboutSpec unknown{"Fixture Category", "", "Fixture Subcategory", "", "Missing Test", "", "", 104, 104};
    const AboutSpec otherCase{"Fixture Category", "", "Fixture Subcategory", "", "fixture test", "", "", 104, 104};
    const std::string names[] = {"kept 1", "dropped 1", "dropped 2", "kept 2"};
    ossiant::InsertSubset(saved, MadeSubset(known, {}), nullptr, &names[0]);
    ossiant::InsertSubset(saved, MadeSubset(unknown, {}), nullptr, &names[1]);
    ossiant::InsertSubset(saved, MadeSubset(otherCase, {}), nullptr, &names[2]);
    ossiant::InsertSubset(saved, MadeSubset(known, {}), nullptr, &names[3]);

    Batch batch;
    RecordingTreeView view;
    const BatchReadResult result = Read(SavedText(saved, folder_.At("s.ovb")), BatchReadMode::Replace, batch, view);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    EXPECT_EQ(Names(batch), (std::vector<std::string>{"kept 1", "kept 2"}));
    ExpectSound(batch, view);
}

TEST_F(BatchReaderTest, OnlyVersions104AndLaterAreAccepted) {
    struct Case {
        const char* version;
        bool accepted;
        int32_t refused;
    };
    const Case cases[] = {
        {"104", true, 0}, {"105", true, 0},   {"2000000000", true, 0}, {"104abc", true, 0},
        {"103", false, 103}, {"1", false, 1}, {"0", false, 0},         {"-104", false, -104},
        {"none", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Batch batch;
        RecordingTreeView view;
        const BatchReadResult result = Read(OneSubsetFile(c.version, "Fixture Test", "v"), BatchReadMode::Replace, batch, view);
        EXPECT_EQ(result.ok, c.accepted);
        EXPECT_EQ(result.versionRefused, !c.accepted);
        EXPECT_EQ(result.refusedVersion, c.refused);
        EXPECT_EQ(Names(batch).size(), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            EXPECT_EQ(result.diagnostic, ossiant::WrongVersionMessage(c.refused));
        }
    }
    EXPECT_EQ(ossiant::WrongVersionMessage(103), "ERROR: BATCH: wrong file version: 103\n");
}

TEST_F(BatchReaderTest, MergeAddsToTheBatchThatIsThere) {
    Batch batch;
    RecordingTreeView view;
    FillStandardBatch(batch, &view);
    const std::vector<ossiant::Subset*> before = ossiant::SubsetsInRunOrder(batch);
    ossiant::Subset* test = before.front();
    ASSERT_TRUE(test->parent->subsets.AdvanceCursor());

    const BatchReadResult result = Read(OneSubsetFile("104", "Fixture Test", "merged"), BatchReadMode::Merge, batch, view);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    std::vector<std::string> names = Names(batch);
    EXPECT_EQ(names, (std::vector<std::string>{"Subset #0", "Subset #1", "Quick look", "merged", "Subset #0",
                                               "Subset #0"}));
    // The old nodes are the same objects, the merged one comes last in its
    // test, and the test's cursor is back at its oldest subset.
    const std::vector<ossiant::Subset*> after = ossiant::SubsetsInRunOrder(batch);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[4], before[3]);
    EXPECT_EQ(test->parent->subsets.cursor(), before[0]);
    ExpectSound(batch, view);
}

TEST_F(BatchReaderTest, MissingFileEmptiesOnlyInReplaceMode) {
    const std::string path = folder_.At("absent.ovb");
    for (BatchReadMode mode : {BatchReadMode::Replace, BatchReadMode::Merge}) {
        Batch batch;
        RecordingTreeView view;
        FillStandardBatch(batch, &view);
        const std::string dump = BatchDump(batch);
        const BatchReadResult result = ossiant::ReadBatchFile(path, mode, batch, SharedModules().modules(), &view);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.versionRefused);
        EXPECT_EQ(result.diagnostic, "File:   " + path + "\nError: file not found");
        if (mode == BatchReadMode::Replace) {
            EXPECT_TRUE(batch.categories.empty());
            EXPECT_EQ(view.size(), 0u);
        } else {
            EXPECT_EQ(BatchDump(batch), dump);
            ExpectSound(batch, view);
        }
    }
}

TEST_F(BatchReaderTest, KeywordMismatchIsDescribed) {
    Batch batch;
    RecordingTreeView view;
    const BatchReadResult result =
        Read("OssiantBatch\r\n{\r\n\tVersoin 104\r\n", BatchReadMode::Replace, batch, view);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.diagnostic, "File:          " + folder_.At("read.ovb") +
                                     "\nLine:         3\nExpected: Version\nFound:      Versoin");
    const BatchReadResult ended = ossiant::ReadBatchText("OssiantBatch {", "mem", BatchReadMode::Replace, batch,
                                                         SharedModules().modules(), &view);
    EXPECT_EQ(ended.diagnostic, "File:          mem\nLine:         1\nExpected: Version\nFound:      ");
}

// Test names are meant to be unique; when two modules share one, the first
// in the module list takes the subset.
TEST_F(BatchReaderTest, SharedTestNameBindsToFirstModuleInList) {
    FixtureModules twins;
    twins.Install("A.so", "testName=Twin\n");
    twins.Install("B.so", "testName=Twin\n");
    twins.Load();
    ASSERT_EQ(twins.modules().size(), 2u);
    Batch batch;
    RecordingTreeView view;
    std::string text = OneSubsetFile("104", "Twin", "t");
    const BatchReadResult result = ossiant::ReadBatchText(text, "mem", BatchReadMode::Replace, batch, twins.modules(), &view);
    ASSERT_TRUE(result.ok) << result.diagnostic;
    EXPECT_EQ(ossiant::SubsetsInRunOrder(batch).at(0)->test, twins.modules().front().test);
    EXPECT_EQ(CallLog(twins.modules().back()).find("SetParameters"), std::string::npos);
}

}  // namespace
}  // namespace batchtest
