// What the catalogue tree shows, worked out without a UI toolkit: items,
// their order, images and tags. The main dialog copies it into its tree.
#pragma once

#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/tree_item_tag.h"

namespace ossiant {

// Images of the catalogue tree's image list.
constexpr int kImageTest = 0;
constexpr int kImageFolder = 1;  // category or subcategory
constexpr int kImageSystemTest = 2;

struct CatalogueTreeItem {
    std::string text;
    int image = kImageFolder;
    TreeItemTag tag;
    bool expanded = false;
    std::vector<CatalogueTreeItem> children;
};

// The root items in display order:
// - categories in list order, then sorted by text without regard to case
//   (ties keep list order), as the tree control sorts its root;
// - in each category first the "System" tests (the one met last on top),
//   then the other subcategories in list order, each with its tests in
//   list order; no item for a "System" subcategory.
// Categories and subcategories are expanded.
std::vector<CatalogueTreeItem> PlanCatalogueTree(CategoryList& categories);

}  // namespace ossiant
