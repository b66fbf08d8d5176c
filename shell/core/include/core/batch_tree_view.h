// What the batch model needs of a tree control: the main dialog's batch
// tree implements it, tests record the calls.
#pragma once

#include <string>

#include "core/batch.h"
#include "core/tree_item_tag.h"

namespace ossiant {

// Images of the batch tree's image list.
constexpr int kBatchImageTest = 0;
constexpr int kBatchImageFolder = 1;  // category or subcategory
constexpr int kBatchImageSubset = 2;

class IBatchTreeView {
public:
    virtual ~IBatchTreeView() = default;
    // Adds an item as the last child of `parent` (null: at the root).
    virtual TreeHandle AppendItem(TreeHandle parent, const std::string& text, int image, const TreeItemTag& tag) = 0;
    virtual void DeleteItem(TreeHandle item) = 0;
    virtual void DeleteAllItems() = 0;
    virtual void SetItemText(TreeHandle item, const std::string& text) = 0;
    virtual void Expand(TreeHandle item) = 0;
    // Brackets a group of changes (the tree does not redraw in between).
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

}  // namespace ossiant
