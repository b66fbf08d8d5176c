// Filing, naming, deleting and ordering subsets in the batch and its tree.
#include <gtest/gtest.h>

#include <cstring>

#include "core/batch_model.h"
#include "fixture_modules.h"
#include "recording_tree_view.h"

namespace batchtest {
namespace {

using ossiant::Batch;
using ossiant::Subset;
using ossiant::TagKind;
using ossiant::TreeItemTag;

std::unique_ptr<Subset> MakeSubset(const char* category, const char* subcategory, const char* test) {
    auto subset = std::make_unique<Subset>();
    subset->about = std::make_unique<TestAbout>();
    std::strcpy(subset->about->categoryName, category);
    std::strcpy(subset->about->categoryDescription, "about the category");
    std::strcpy(subset->about->subcategoryName, subcategory);
    std::strcpy(subset->about->subcategoryDescription, "about the subcategory");
    std::strcpy(subset->about->testName, test);
    std::strcpy(subset->about->testDescription, "about the test");
    return subset;
}

class BatchModelTest : public ::testing::Test {
protected:
    Subset* Add(const char* category, const char* subcategory, const char* test) {
        return ossiant::InsertSubset(batch_, MakeSubset(category, subcategory, test), &view_);
    }
    void ExpectSound() {
        EXPECT_EQ(TreeMismatch(view_, batch_), "");
        EXPECT_EQ(StructureFault(batch_), "");
        EXPECT_EQ(view_.misuses(), 0);
    }

    Batch batch_;
    RecordingTreeView view_;
};

TEST_F(BatchModelTest, SameTestThreeTimesGivesNumberedSubsetsUnderOneItem) {
    Add("Cat", "Sub", "Test");
    EXPECT_EQ(view_.TakeExpanded(), (std::vector<std::string>{"Cat", "Sub", "Test"}));
    Add("Cat", "Sub", "Test");
    Add("Cat", "Sub", "Test");
    // Only the test item is expanded again when its levels exist already.
    EXPECT_EQ(view_.TakeExpanded(), (std::vector<std::string>{"Test", "Test"}));

    EXPECT_EQ(view_.Render(),
              "Cat [1 5]\n"
              "  Sub [1 6]\n"
              "    Test [0 7]\n"
              "      Subset #0 [2 8]\n"
              "      Subset #1 [2 8]\n"
              "      Subset #2 [2 8]\n");
    std::vector<std::string> names;
    for (Subset* subset : ossiant::SubsetsInRunOrder(batch_)) names.push_back(subset->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Subset #0", "Subset #1", "Subset #2"}));
    ExpectSound();
}

TEST_F(BatchModelTest, LevelsAreFoundByExactNamesAmongTheirParentsChildren) {
    Add("Cat", "Sub", "Test");
    Add("cat", "Sub", "Test");      // case counts
    Add("Cat", "Other", "Test");    // same test name, other subcategory
    Add("Cat", "Sub", "Test");
    EXPECT_EQ(view_.Render(),
              "Cat [1 5]\n"
              "  Sub [1 6]\n"
              "    Test [0 7]\n"
              "      Subset #0 [2 8]\n"
              "      Subset #1 [2 8]\n"
              "  Other [1 6]\n"
              "    Test [0 7]\n"
              "      Subset #0 [2 8]\n"
              "cat [1 5]\n"
              "  Sub [1 6]\n"
              "    Test [0 7]\n"
              "      Subset #0 [2 8]\n");
    EXPECT_EQ(batch_.categories.oldest()->description, "about the category");
    ExpectSound();
}

TEST_F(BatchModelTest, GivenNameIsUsedInsteadOfNumber) {
    const std::string name = "Evening run";
    Subset* subset = ossiant::InsertSubset(batch_, MakeSubset("Cat", "Sub", "Test"), &view_, &name);
    Add("Cat", "Sub", "Test");
    EXPECT_EQ(subset->name, "Evening run");
    EXPECT_EQ(batch_.categories.oldest()->subcategories.oldest()->tests.oldest()->subsets.newest()->name, "Subset #1");
    ExpectSound();
}

TEST_F(BatchModelTest, RunOrderIsOldestFirstAtEveryLevel) {
    Subset* a0 = Add("Cat", "Sub", "A");
    Subset* b0 = Add("Cat", "Sub", "B");
    Subset* c0 = Add("Other", "Sub", "C");
    Subset* a1 = Add("Cat", "Sub", "A");
    Subset* d0 = Add("Cat", "Later", "D");
    EXPECT_EQ(ossiant::SubsetsInRunOrder(batch_), (std::vector<Subset*>{a0, a1, b0, d0, c0}));
}

TEST_F(BatchModelTest, DeletingMiddleSubsetRelabelsItemsButKeepsStoredNames) {
    Subset* first = Add("Cat", "Sub", "Test");
    Subset* middle = Add("Cat", "Sub", "Test");
    Subset* last = Add("Cat", "Sub", "Test");
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchSubset, middle}, &view_));
    EXPECT_EQ(view_.Render(),
              "Cat [1 5]\n"
              "  Sub [1 6]\n"
              "    Test [0 7]\n"
              "      Subset #0 [2 8]\n"
              "      Subset #1 [2 8]\n");
    EXPECT_EQ(first->name, "Subset #0");
    EXPECT_EQ(last->name, "Subset #2");
    EXPECT_EQ(ossiant::SubsetsInRunOrder(batch_), (std::vector<Subset*>{first, last}));
    ExpectSound();
}

TEST_F(BatchModelTest, DeletingTheOnlySubsetEmptiesTheBatch) {
    Subset* only = Add("Cat", "Sub", "Test");
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchSubset, only}, &view_));
    EXPECT_TRUE(batch_.categories.empty());
    EXPECT_EQ(batch_.categories.cursor(), nullptr);
    EXPECT_EQ(view_.size(), 0u);
    EXPECT_EQ(view_.misuses(), 0);
}

// Removing a node removes every level above it that became empty, and no
// other.
TEST_F(BatchModelTest, DeletionCascadesThroughEmptyLevelsOnly) {
    struct Case {
        const char* what;
        TagKind kind;
        const char* remaining;
    };
    const char* both = "Cat [1 5]\n  Sub [1 6]\n    Kept [0 7]\n      Subset #0 [2 8]\n"
                       "Gone [1 5]\n  Sub [1 6]\n    Kept [0 7]\n      Subset #0 [2 8]\n";
    const char* goneOnly = "Gone [1 5]\n  Sub [1 6]\n    Kept [0 7]\n      Subset #0 [2 8]\n";
    const Case cases[] = {
        {"a test's only subset, the subcategory keeps another test", TagKind::BatchSubset, both},
        {"a test beside another", TagKind::BatchTest, both},
        {"the category's only subcategory", TagKind::BatchSubcategory, goneOnly},
        {"a category", TagKind::BatchCategory, goneOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Batch batch;
        RecordingTreeView view;
        ossiant::InsertSubset(batch, MakeSubset("Cat", "Sub", "Kept"), &view);
        Subset* target = ossiant::InsertSubset(batch, MakeSubset("Cat", "Sub", "Target"), &view);
        ossiant::InsertSubset(batch, MakeSubset("Gone", "Sub", "Kept"), &view);
        void* node = target;
        if (c.kind == TagKind::BatchTest) node = target->parent;
        if (c.kind == TagKind::BatchSubcategory || c.kind == TagKind::BatchCategory) {
            // The "Cat" tree holds two tests; remove the whole "Cat" branch.
            node = c.kind == TagKind::BatchSubcategory ? static_cast<void*>(target->parent->parent)
                                                       : static_cast<void*>(target->parent->parent->parent);
        }
        ASSERT_TRUE(ossiant::DeleteBatchNode(batch, TreeItemTag{c.kind, node}, &view));
        EXPECT_EQ(view.Render(), c.remaining);
        EXPECT_EQ(TreeMismatch(view, batch), "");
        EXPECT_EQ(StructureFault(batch), "");
        EXPECT_EQ(view.misuses(), 0);
    }
}

TEST_F(BatchModelTest, SubcategoryRemovalKeepsCategoryWithOtherSubcategories) {
    Add("Cat", "Sub", "Test");
    Subset* other = Add("Cat", "Other", "Test");
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchSubcategory, other->parent->parent}, &view_));
    EXPECT_EQ(view_.Render(), "Cat [1 5]\n  Sub [1 6]\n    Test [0 7]\n      Subset #0 [2 8]\n");
    ExpectSound();
}

TEST_F(BatchModelTest, TagThatNamesNothingChangesNothing) {
    Subset* subset = Add("Cat", "Sub", "Test");
    Subset stranger;
    int notANode = 0;
    const TreeItemTag tags[] = {
        {TagKind::BatchSubset, &stranger},
        {TagKind::BatchSubset, nullptr},
        {TagKind::BatchTest, subset},               // right node, wrong kind
        {TagKind::BatchCategory, &notANode},
        {TagKind::Test, subset},                    // a catalogue kind
    };
    const std::string before = view_.Render();
    for (const TreeItemTag& tag : tags) {
        EXPECT_FALSE(ossiant::DeleteBatchNode(batch_, tag, &view_));
    }
    EXPECT_EQ(view_.Render(), before);
    EXPECT_EQ(ossiant::SubsetsInRunOrder(batch_), std::vector<Subset*>{subset});
    ExpectSound();
}

TEST_F(BatchModelTest, DeleteAllEmptiesBatchAndTree) {
    Add("Cat", "Sub", "Test");
    Add("Other", "Sub", "Test");
    ossiant::DeleteAllBatch(batch_, &view_);
    EXPECT_TRUE(batch_.categories.empty());
    EXPECT_EQ(batch_.categories.cursor(), nullptr);
    EXPECT_EQ(view_.size(), 0u);
    EXPECT_EQ(view_.misuses(), 0);
}

TEST_F(BatchModelTest, CursorsGoBackToOldestOnEveryInsertionAndRemoval) {
    Subset* first = Add("Cat", "Sub", "Test");
    Add("Cat", "Sub", "Test");
    Subset* third = Add("Cat", "Sub", "Test");
    auto& subsets = first->parent->subsets;
    auto& categories = batch_.categories;
    EXPECT_EQ(subsets.cursor(), first);

    // The runner moves the cursors on ...
    ASSERT_TRUE(subsets.AdvanceCursor());
    ASSERT_TRUE(subsets.AdvanceCursor());
    EXPECT_EQ(subsets.cursor(), third);
    Add("Other", "Sub", "Test");
    ASSERT_TRUE(categories.AdvanceCursor());
    // ... and any change to a list puts its cursor back.
    Subset* fourth = Add("Cat", "Sub", "Test");
    EXPECT_EQ(subsets.cursor(), first);
    EXPECT_EQ(categories.cursor(), categories.newest());  // untouched list keeps its cursor

    ASSERT_TRUE(subsets.AdvanceCursor());
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchSubset, fourth}, &view_));
    EXPECT_EQ(subsets.cursor(), first);
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchSubset, first}, &view_));
    EXPECT_EQ(subsets.cursor(), subsets.oldest());
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchCategory, categories.newest()}, &view_));
    EXPECT_EQ(categories.cursor(), categories.oldest());
    ExpectSound();
}

TEST_F(BatchModelTest, WorksWithoutAView) {
    Subset* a = ossiant::InsertSubset(batch_, MakeSubset("Cat", "Sub", "Test"), nullptr);
    Subset* b = ossiant::InsertSubset(batch_, MakeSubset("Cat", "Sub", "Test"), nullptr);
    EXPECT_EQ(b->name, "Subset #1");
    EXPECT_EQ(a->treeItem, nullptr);
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchSubset, a}, nullptr));
    ASSERT_TRUE(ossiant::DeleteBatchNode(batch_, TreeItemTag{TagKind::BatchSubset, b}, nullptr));
    EXPECT_TRUE(batch_.categories.empty());
}

TEST(SubsetNameCheck, FirstOffendingCharacterDecides) {
    using ossiant::SubsetNameCheck;
    struct Case {
        std::string name;
        SubsetNameCheck expected;
    };
    const Case cases[] = {
        {"Fast run 2", SubsetNameCheck::Accepted},
        {"", SubsetNameCheck::Accepted},
        {"a\tb", SubsetNameCheck::EscapeCharacter},
        {std::string("a\x13") + "b", SubsetNameCheck::EscapeCharacter},
        {std::string("a\x14") + "b", SubsetNameCheck::Accepted},  // 20 and up are allowed
        {"a/b", SubsetNameCheck::EscapeCharacter},
        {"a\\b", SubsetNameCheck::EscapeCharacter},
        {"caf\xE9", SubsetNameCheck::EscapeCharacter},
        {"\x7f", SubsetNameCheck::Accepted},
        {"a*b", SubsetNameCheck::Star},
        {"say \"hi\"", SubsetNameCheck::Quote},
        {"*/", SubsetNameCheck::Star},
        {"/*", SubsetNameCheck::EscapeCharacter},
        {"\"*", SubsetNameCheck::Quote},
        {"*\"", SubsetNameCheck::Star},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ossiant::CheckSubsetName(c.name), c.expected) << "name \"" << c.name << "\"";
    }
}

}  // namespace
}  // namespace batchtest
