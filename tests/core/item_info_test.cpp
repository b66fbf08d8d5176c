// What the information panel shows for each kind of tree item.
#include "core/item_info.h"

#include <gtest/gtest.h>

#include "core/batch.h"
#include "core/catalogue.h"

namespace {

using namespace ossiant;

TEST(ItemInfo, NamedNodesShowTheirOwnTextsOthersTheProduct) {
    CatalogueCategory category{"Cat", "Cat text", {}};
    CatalogueSubcategory subcategory{"Sub", "Sub text", {}};
    BatchCategory batchCategory;
    batchCategory.name = "BCat";
    batchCategory.description = "BCat text";
    BatchSubCategory batchSubcategory;
    batchSubcategory.name = "BSub";
    batchSubcategory.description = "BSub text";
    BatchTest batchTest;
    batchTest.name = "BTest";
    batchTest.description = "BTest text";
    Subset subset;
    subset.name = "Subset #0";
    CatalogueTest test;

    struct Case {
        TreeItemTag tag;
        const char* name;
        const char* description;
    } cases[] = {
        {{TagKind::Category, &category}, "Cat", "Cat text"},
        {{TagKind::Subcategory, &subcategory}, "Sub", "Sub text"},
        {{TagKind::BatchCategory, &batchCategory}, "BCat", "BCat text"},
        {{TagKind::BatchSubcategory, &batchSubcategory}, "BSub", "BSub text"},
        {{TagKind::BatchTest, &batchTest}, "BTest", "BTest text"},
        {{TagKind::BatchSubset, &subset}, "Ossiant 3D", "3D Benchmarking Suite"},
        {{TagKind::Test, &test}, "Ossiant 3D", "3D Benchmarking Suite"},
        {{TagKind::Category, nullptr}, "Ossiant 3D", "3D Benchmarking Suite"},
    };
    for (const Case& c : cases) {
        ItemInfo info = ItemInfoFor(&c.tag);
        EXPECT_EQ(info.name, c.name) << static_cast<int>(c.tag.kind);
        EXPECT_EQ(info.description, c.description) << static_cast<int>(c.tag.kind);
    }
    EXPECT_EQ(ItemInfoFor(nullptr).name, "Ossiant 3D");
}

}  // namespace
