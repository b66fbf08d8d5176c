// A batch tree view that keeps its items in memory, so tests can see what
// the model put into the tree.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/batch.h"
#include "core/batch_tree_view.h"

namespace batchtest {

class RecordingTreeView : public ossiant::IBatchTreeView {
public:
    struct Item {
        ossiant::TreeHandle parent = nullptr;
        std::string text;
        int image = -1;
        ossiant::TreeItemTag tag;
        std::vector<ossiant::TreeHandle> children;
    };

    ossiant::TreeHandle AppendItem(ossiant::TreeHandle parent, const std::string& text, int image,
                                   const ossiant::TreeItemTag& tag) override;
    void DeleteItem(ossiant::TreeHandle item) override;  // with its children, as a tree control does
    void DeleteAllItems() override;
    void SetItemText(ossiant::TreeHandle item, const std::string& text) override;
    void Expand(ossiant::TreeHandle item) override;
    void BeginUpdate() override;
    void EndUpdate() override;

    // One line per item, children indented by two spaces:
    // "text [image kind]".
    std::string Render() const;
    const Item* Find(ossiant::TreeHandle item) const;
    const std::vector<ossiant::TreeHandle>& roots() const { return roots_; }
    size_t size() const { return items_.size(); }

    // Texts of the items expanded since the last call.
    std::vector<std::string> TakeExpanded();
    // Calls that named no item, or that changed items outside an update
    // bracket, or brackets left open.
    int misuses() const { return misuses_ + (depth_ != 0 ? 1 : 0); }

private:
    void Forget(ossiant::TreeHandle item);
    void RenderItem(ossiant::TreeHandle item, int depth, std::string& out) const;
    void Changing();

    std::map<ossiant::TreeHandle, Item> items_;
    std::vector<ossiant::TreeHandle> roots_;
    std::vector<std::string> expanded_;
    uintptr_t next_ = 1;
    int depth_ = 0;
    int misuses_ = 0;
};

// Whether the view holds exactly the batch: one item per node with the
// node's tag, image and (except subsets, which may be relabelled) name,
// children in the order the nodes were made. Empty if so, else what differs.
std::string TreeMismatch(const RecordingTreeView& view, const ossiant::Batch& batch);

// The batch as text, oldest first at every level, with every field a file
// keeps: the way to compare two batches.
std::string BatchDump(const ossiant::Batch& batch);

// Whether every list's cursor is at its oldest node and every parent link is
// right. Empty if so, else what is wrong.
std::string StructureFault(const ossiant::Batch& batch);

}  // namespace batchtest
