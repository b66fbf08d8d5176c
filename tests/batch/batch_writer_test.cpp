// The text a batch is saved as, byte for byte.
#include <gtest/gtest.h>

#include "batch_files.h"
#include "core/batch_file.h"
#include "core/batch_model.h"

namespace batchtest {
namespace {

struct Line {
    int tabs;
    std::string text;
};

std::string Join(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines) out += std::string(static_cast<size_t>(line.tabs), '\t') + line.text + "\r\n";
    return out;
}

const AboutSpec kTestA{"Cat A", "Cat A text", "Sub A", "Sub A text", "Test A", "Line 1\nLine 2", "{GUID-A}", 104, 105};
const AboutSpec kTestB{"Cat A", "Cat A text", "Sub A", "Sub A text", "Test B", "B text", "{GUID-B}", 104, 104};
const AboutSpec kTestC{"Cat C", "", "Sub C", "Sub C text", "Test C", "C text", "", -1, 0};

TEST(BatchWriter, WritesTheLayoutOldestFirst) {
    ossiant::Batch batch;
    ossiant::InsertSubset(batch,
                          MadeSubset(kTestA, {{1, 1, "Count", -12, 0.0f, "-12"},
                                              {2, 2, "FPS", 0, 59.94f, "59.94 frames / second"},
                                              {0, 7, "Odd", 2147483647, -0.5f, "x"}}),
                          nullptr);
    ossiant::InsertSubset(batch, MadeSubset(kTestC, {}), nullptr);
    ossiant::InsertSubset(batch, MadeSubset(kTestB, {{1, 4, "Shot", 0, 1e10f, "file:///a//b.bmp"}}), nullptr);
    const std::string evening = "Evening";
    ossiant::InsertSubset(batch, MadeSubset(kTestA, {{3, 3, "Mode", 0, 0.0f, "Fast"}}), nullptr, &evening);

    std::vector<Line> lines = {
        {0, "OssiantBatch"},
        {0, "{"},
        {1, "Version 104"},
        {0, ""},
        {1, "BatchCategoriesList 2"},
        {1, "{"},
        {2, "BatchCategory"},
        {2, "{"},
        {3, "\"Cat A\""},
        {3, "\"Cat A text\""},
        {3, "BatchSubCategoriesList 1"},
        {3, "{"},
        {4, "BatchSubCategory"},
        {4, "{"},
        {5, "\"Sub A\""},
        {5, "\"Sub A text\""},
        {5, "BatchTestsList 2"},
        {5, "{"},
        {6, "BatchTest"},
        {6, "{"},
        {7, "\"Test A\""},
        {7, "\"Line 1\nLine 2\""},
        {7, "SubsetsList 2"},
        {7, "{"},
        {8, "Subset"},
        {8, "{"},
        {9, "Name \"Subset #0\""},
        {9, "TestAbout"},
        {9, "{"},
        {10, "\"Cat A\""},
        {10, "\"Cat A text\""},
        {10, "\"Sub A\""},
        {10, "\"Sub A text\""},
        {10, "\"Test A\""},
        {10, "\"Line 1\nLine 2\""},
        {10, "\"{GUID-A}\""},
        {10, "\"104\""},
        {10, "\"105\""},
        {9, "}"},
        {9, "TestParametersList 3"},
        {9, "{"},
        {10, "Parameter"},
        {10, "{"},
        {11, "\"Count\""},
        {11, "PARAMETER"},
        {11, "INT"},
        {11, "-12"},
        {11, "0.000000"},
        {11, "\"-12\""},
        {10, "}"},
        {10, "Parameter"},
        {10, "{"},
        {11, "\"FPS\""},
        {11, "RESULT"},
        {11, "FLOAT"},
        {11, "0"},
        {11, "59.939999"},
        {11, "\"59.94 frames / second\""},
        {10, "}"},
        {10, "Parameter"},
        {10, "{"},
        {11, "\"Odd\""},
        {11, "INVALID"},
        {11, "INVALID"},
        {11, "2147483647"},
        {11, "-0.500000"},
        {11, "\"x\""},
        {10, "}"},
        {9, "}"},
        {8, "}"},
        {8, "Subset"},
        {8, "{"},
        {9, "Name \"Evening\""},
        {9, "TestAbout"},
        {9, "{"},
        {10, "\"Cat A\""},
        {10, "\"Cat A text\""},
        {10, "\"Sub A\""},
        {10, "\"Sub A text\""},
        {10, "\"Test A\""},
        {10, "\"Line 1\nLine 2\""},
        {10, "\"{GUID-A}\""},
        {10, "\"104\""},
        {10, "\"105\""},
        {9, "}"},
        {9, "TestParametersList 1"},
        {9, "{"},
        {10, "Parameter"},
        {10, "{"},
        {11, "\"Mode\""},
        {11, "INVALID"},
        {11, "STRING"},
        {11, "0"},
        {11, "0.000000"},
        {11, "\"Fast\""},
        {10, "}"},
        {9, "}"},
        {8, "}"},
        {7, "}"},
        {6, "}"},
        {6, "BatchTest"},
        {6, "{"},
        {7, "\"Test B\""},
        {7, "\"B text\""},
        {7, "SubsetsList 1"},
        {7, "{"},
        {8, "Subset"},
        {8, "{"},
        {9, "Name \"Subset #0\""},
        {9, "TestAbout"},
        {9, "{"},
        {10, "\"Cat A\""},
        {10, "\"Cat A text\""},
        {10, "\"Sub A\""},
        {10, "\"Sub A text\""},
        {10, "\"Test B\""},
        {10, "\"B text\""},
        {10, "\"{GUID-B}\""},
        {10, "\"104\""},
        {10, "\"104\""},
        {9, "}"},
        {9, "TestParametersList 1"},
        {9, "{"},
        {10, "Parameter"},
        {10, "{"},
        {11, "\"Shot\""},
        {11, "PARAMETER"},
        {11, "URL"},
        {11, "0"},
        {11, "10000000000.000000"},
        {11, "\"file:///a//b.bmp\""},
        {10, "}"},
        {9, "}"},
        {8, "}"},
        {7, "}"},
        {6, "}"},
        {5, "}"},
        {4, "}"},
        {3, "}"},
        {2, "}"},
        {2, "BatchCategory"},
        {2, "{"},
        {3, "\"Cat C\""},
        {3, "\"\""},
        {3, "BatchSubCategoriesList 1"},
        {3, "{"},
        {4, "BatchSubCategory"},
        {4, "{"},
        {5, "\"Sub C\""},
        {5, "\"Sub C text\""},
        {5, "BatchTestsList 1"},
        {5, "{"},
        {6, "BatchTest"},
        {6, "{"},
        {7, "\"Test C\""},
        {7, "\"C text\""},
        {7, "SubsetsList 1"},
        {7, "{"},
        {8, "Subset"},
        {8, "{"},
        {9, "Name \"Subset #0\""},
        {9, "TestAbout"},
        {9, "{"},
        {10, "\"Cat C\""},
        {10, "\"\""},
        {10, "\"Sub C\""},
        {10, "\"Sub C text\""},
        {10, "\"Test C\""},
        {10, "\"C text\""},
        {10, "\"\""},
        {10, "\"-1\""},
        {10, "\"0\""},
        {9, "}"},
        {9, "TestParametersList 0"},
        {9, "{"},
        {9, "}"},
        {8, "}"},
        {7, "}"},
        {6, "}"},
        {5, "}"},
        {4, "}"},
        {3, "}"},
        {2, "}"},
        {1, "}"},
        {0, "}"},
    };
    fixture::TempFolder folder;
    EXPECT_EQ(SavedText(batch, folder.At("layout.ovb")), Join(lines));
}

TEST(BatchWriter, EmptyBatchStillMakesAReadableFile) {
    fixture::TempFolder folder;
    ossiant::Batch empty;
    EXPECT_EQ(SavedText(empty, folder.At("empty.ovb")),
              Join({{0, "OssiantBatch"}, {0, "{"}, {1, "Version 104"}, {0, ""}, {1, "BatchCategoriesList 0"}, {1, "{"},
                    {1, "}"}, {0, "}"}}));
}

TEST(BatchWriter, FileThatCannotBeCreatedIsReported) {
    fixture::TempFolder folder;
    ossiant::Batch batch;
    EXPECT_FALSE(ossiant::WriteBatchFile(folder.At("no/such/folder/x.ovb"), batch));
    EXPECT_FALSE(ossiant::WriteBatchFile(folder.path(), batch));  // a folder
}

TEST(BatchWriter, DefaultExtensionOnlyForNamesWithoutAnyDot) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/Batches/night", "/home/u/Batches/night.ovb"},
        {"night.ovb", "night.ovb"},
        {"night.txt", "night.txt"},
        {"/home/u/my.batches/night", "/home/u/my.batches/night"},
        {"a.b/c", "a.b/c"},
        {"night.", "night."},
        {"", ".ovb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ossiant::WithDefaultExtension(c.name, "ovb"), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace batchtest
