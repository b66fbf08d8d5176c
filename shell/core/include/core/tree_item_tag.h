// The tag every item of the main dialog's two trees carries.
#pragma once

namespace ossiant {

enum class TagKind : int {
    None = 0,
    Test = 1,         // CatalogueTest
    Category = 2,     // CatalogueCategory
    Subcategory = 3,  // CatalogueSubcategory
    // 5 to 8 belong to the batch tree.
    BatchCategory = 5,
    BatchSubcategory = 6,
    BatchTest = 7,
    BatchSubset = 8,
};

struct TreeItemTag {
    TagKind kind = TagKind::None;
    void* node = nullptr;
};

}  // namespace ossiant
