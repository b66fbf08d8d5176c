// The batch model's view of the main dialog's batch tree.
#pragma once

#include <wx/treectrl.h>

#include "core/batch_tree_view.h"

namespace ossiant {

// The tag an item carries, owned by the item.
class TagData : public wxTreeItemData {
public:
    explicit TagData(const TreeItemTag& tag) : tag(tag) {}
    TreeItemTag tag;
};

// A tree's text from bytes: UTF-8 when valid, else Latin-1, never empty by accident.
wxString TreeText(const std::string& bytes);

class CBatchTreeView : public IBatchTreeView {
public:
    explicit CBatchTreeView(wxTreeCtrl* tree) : tree_(tree) {}

    TreeHandle AppendItem(TreeHandle parent, const std::string& text, int image, const TreeItemTag& tag) override;
    void DeleteItem(TreeHandle item) override;
    void DeleteAllItems() override;
    void SetItemText(TreeHandle item, const std::string& text) override;
    void Expand(TreeHandle item) override;
    void BeginUpdate() override;
    void EndUpdate() override;

    static wxTreeItemId ItemOf(TreeHandle handle) { return wxTreeItemId(handle); }

private:
    wxTreeCtrl* tree_;
    int frozen_ = 0;
};

}  // namespace ossiant
