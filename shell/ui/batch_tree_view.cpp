#include "batch_tree_view.h"

namespace ossiant {

wxString TreeText(const std::string& bytes) {
    wxString text = wxString::FromUTF8(bytes);
    if (text.empty() && !bytes.empty()) text = wxString(bytes.c_str(), wxConvISO8859_1, bytes.size());
    return text;
}

TreeHandle CBatchTreeView::AppendItem(TreeHandle parent, const std::string& text, int image, const TreeItemTag& tag) {
    wxTreeItemId under = parent ? ItemOf(parent) : tree_->GetRootItem();
    wxTreeItemId item = tree_->AppendItem(under, TreeText(text), image, image, new TagData(tag));
    return item.GetID();
}

void CBatchTreeView::DeleteItem(TreeHandle item) {
    if (item) tree_->Delete(ItemOf(item));
}

void CBatchTreeView::DeleteAllItems() {
    tree_->DeleteChildren(tree_->GetRootItem());
}

void CBatchTreeView::SetItemText(TreeHandle item, const std::string& text) {
    if (item) tree_->SetItemText(ItemOf(item), TreeText(text));
}

void CBatchTreeView::Expand(TreeHandle item) {
    if (item) tree_->Expand(ItemOf(item));
}

void CBatchTreeView::BeginUpdate() {
    if (frozen_++ == 0) tree_->Freeze();
}

void CBatchTreeView::EndUpdate() {
    if (frozen_ > 0 && --frozen_ == 0) {
        tree_->Thaw();
        tree_->Refresh();
        tree_->Update();
    }
}

}  // namespace ossiant
