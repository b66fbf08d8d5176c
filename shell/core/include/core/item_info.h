// The name and description the information panel shows for a tree item.
#pragma once

#include <string>

#include "core/tree_item_tag.h"

namespace ossiant {

struct ItemInfo {
    std::string name = "Ossiant 3D";
    std::string description = "3D Benchmarking Suite";
};

// Categories and subcategories of either tree, and the batch tree's tests,
// show their own name and description; every other item, or none, shows
// the product's.
ItemInfo ItemInfoFor(const TreeItemTag* tag);

}  // namespace ossiant
