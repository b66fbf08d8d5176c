#include "recording_tree_view.h"

#include <algorithm>
#include <charconv>

#include "core/catalogue.h"

namespace batchtest {

using ossiant::TagKind;
using ossiant::TreeHandle;

void RecordingTreeView::Changing() {
    if (depth_ == 0) ++misuses_;
}

TreeHandle RecordingTreeView::AppendItem(TreeHandle parent, const std::string& text, int image,
                                         const ossiant::TreeItemTag& tag) {
    Changing();
    if (parent != nullptr && items_.count(parent) == 0) {
        ++misuses_;
        return nullptr;
    }
    auto handle = reinterpret_cast<TreeHandle>(next_++);
    items_[handle] = Item{parent, text, image, tag, {}};
    (parent ? items_[parent].children : roots_).push_back(handle);
    return handle;
}

void RecordingTreeView::Forget(TreeHandle item) {
    for (TreeHandle child : items_[item].children) Forget(child);
    items_.erase(item);
}

void RecordingTreeView::DeleteItem(TreeHandle item) {
    Changing();
    auto found = items_.find(item);
    if (found == items_.end()) {
        ++misuses_;
        return;
    }
    TreeHandle parent = found->second.parent;
    auto& siblings = parent ? items_[parent].children : roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), item));
    Forget(item);
}

void RecordingTreeView::DeleteAllItems() {
    Changing();
    items_.clear();
    roots_.clear();
}

void RecordingTreeView::SetItemText(TreeHandle item, const std::string& text) {
    Changing();
    auto found = items_.find(item);
    if (found == items_.end()) {
        ++misuses_;
        return;
    }
    found->second.text = text;
}

void RecordingTreeView::Expand(TreeHandle item) {
    auto found = items_.find(item);
    if (found == items_.end()) {
        ++misuses_;
        return;
    }
    expanded_.push_back(found->second.text);
}

void RecordingTreeView::BeginUpdate() {
    ++depth_;
}

void RecordingTreeView::EndUpdate() {
    if (depth_ == 0) {
        ++misuses_;
        return;
    }
    --depth_;
}

const RecordingTreeView::Item* RecordingTreeView::Find(TreeHandle item) const {
    auto found = items_.find(item);
    return found == items_.end() ? nullptr : &found->second;
}

std::vector<std::string> RecordingTreeView::TakeExpanded() {
    std::vector<std::string> taken;
    taken.swap(expanded_);
    return taken;
}

void RecordingTreeView::RenderItem(TreeHandle item, int depth, std::string& out) const {
    const Item& entry = items_.at(item);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += entry.text + " [" + std::to_string(entry.image) + " " + std::to_string(static_cast<int>(entry.tag.kind)) +
           "]\n";
    for (TreeHandle child : entry.children) RenderItem(child, depth + 1, out);
}

std::string RecordingTreeView::Render() const {
    std::string out;
    for (TreeHandle root : roots_) RenderItem(root, 0, out);
    return out;
}

namespace {

// Checks one node's item; appends what differs to `why`.
void CheckItem(const RecordingTreeView& view, TreeHandle item, TreeHandle parentItem, TagKind kind, const void* node,
               int image, const std::string* name, const std::string& where, std::string& why) {
    const RecordingTreeView::Item* entry = view.Find(item);
    if (entry == nullptr) {
        why += where + ": no item\n";
        return;
    }
    if (entry->parent != parentItem) why += where + ": wrong parent item\n";
    if (entry->tag.kind != kind || entry->tag.node != node) why += where + ": wrong tag\n";
    if (entry->image != image) why += where + ": image " + std::to_string(entry->image) + "\n";
    if (name && entry->text != *name) why += where + ": text \"" + entry->text + "\"\n";
}

template <typename Node>
void CheckChildren(const std::vector<TreeHandle>& children,
                   const ossiant::NodeList<Node>& list, const std::string& where, std::string& why) {
    std::vector<TreeHandle> expected;
    for (Node* node : list.OldestFirst()) expected.push_back(node->treeItem);
    if (children != expected) why += where + ": children differ from the nodes, oldest first\n";
}

}  // namespace

std::string TreeMismatch(const RecordingTreeView& view, const ossiant::Batch& batch) {
    std::string why;
    size_t nodes = 0;
    CheckChildren(view.roots(), batch.categories, "root", why);
    for (auto* category : batch.categories.OldestFirst()) {
        ++nodes;
        std::string where = category->name;
        CheckItem(view, category->treeItem, nullptr, TagKind::BatchCategory, category, ossiant::kBatchImageFolder,
                  &category->name, where, why);
        if (const auto* item = view.Find(category->treeItem)) {
            CheckChildren(item->children, category->subcategories, where, why);
        }
        for (auto* subcategory : category->subcategories.OldestFirst()) {
            ++nodes;
            std::string subWhere = where + "/" + subcategory->name;
            CheckItem(view, subcategory->treeItem, category->treeItem, TagKind::BatchSubcategory, subcategory,
                      ossiant::kBatchImageFolder, &subcategory->name, subWhere, why);
            if (const auto* item = view.Find(subcategory->treeItem)) {
                CheckChildren(item->children, subcategory->tests, subWhere, why);
            }
            for (auto* test : subcategory->tests.OldestFirst()) {
                ++nodes;
                std::string testWhere = subWhere + "/" + test->name;
                CheckItem(view, test->treeItem, subcategory->treeItem, TagKind::BatchTest, test,
                          ossiant::kBatchImageTest, &test->name, testWhere, why);
                if (const auto* item = view.Find(test->treeItem)) {
                    CheckChildren(item->children, test->subsets, testWhere, why);
                }
                for (auto* subset : test->subsets.OldestFirst()) {
                    ++nodes;
                    CheckItem(view, subset->treeItem, test->treeItem, TagKind::BatchSubset, subset,
                              ossiant::kBatchImageSubset, nullptr, testWhere + "/" + subset->name, why);
                }
            }
        }
    }
    if (view.size() != nodes) why += "the view holds " + std::to_string(view.size()) + " items for " +
                                     std::to_string(nodes) + " nodes\n";
    return why;
}

namespace {

std::string Float(float value) {
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string BatchDump(const ossiant::Batch& batch) {
    using ossiant::FieldText;
    std::string out;
    for (auto* category : batch.categories.OldestFirst()) {
        out += "C " + category->name + " | " + category->description + "\n";
        for (auto* subcategory : category->subcategories.OldestFirst()) {
            out += " S " + subcategory->name + " | " + subcategory->description + "\n";
            for (auto* test : subcategory->tests.OldestFirst()) {
                out += "  T " + test->name + " | " + test->description + "\n";
                for (auto* subset : test->subsets.OldestFirst()) {
                    out += "   U " + subset->name + " (" + std::to_string(subset->entryCount) + ")";
                    if (const TestAbout* about = subset->about.get()) {
                        out += " " + FieldText(about->categoryName) + "|" + FieldText(about->categoryDescription) +
                               "|" + FieldText(about->subcategoryName) + "|" +
                               FieldText(about->subcategoryDescription) + "|" + FieldText(about->testName) + "|" +
                               FieldText(about->testDescription) + "|" + FieldText(about->testGuid) + "|" +
                               std::to_string(about->version1) + "|" + std::to_string(about->version2);
                    }
                    out += "\n";
                    for (const TestParameter& entry : subset->entries) {
                        out += "    E " + std::to_string(static_cast<int>(entry.kind)) + " " +
                               std::to_string(static_cast<int>(entry.type)) + " " + FieldText(entry.name) + " = " +
                               std::to_string(entry.intValue) + " " + Float(entry.floatValue) + " \"" +
                               FieldText(entry.text) + "\"\n";
                    }
                }
            }
        }
    }
    return out;
}

namespace {

template <typename Node>
void CheckList(const ossiant::NodeList<Node>& list, const std::string& where, std::string& why) {
    if (list.cursor() != list.oldest()) why += where + ": cursor not at the oldest node\n";
}

}  // namespace

std::string StructureFault(const ossiant::Batch& batch) {
    std::string why;
    CheckList(batch.categories, "batch", why);
    for (auto* category : batch.categories.OldestFirst()) {
        if (category->subcategories.empty()) why += category->name + ": empty category\n";
        CheckList(category->subcategories, category->name, why);
        for (auto* subcategory : category->subcategories.OldestFirst()) {
            if (subcategory->parent != category) why += subcategory->name + ": wrong parent\n";
            if (subcategory->tests.empty()) why += subcategory->name + ": empty subcategory\n";
            CheckList(subcategory->tests, subcategory->name, why);
            for (auto* test : subcategory->tests.OldestFirst()) {
                if (test->parent != subcategory) why += test->name + ": wrong parent\n";
                if (test->subsets.empty()) why += test->name + ": empty test\n";
                CheckList(test->subsets, test->name, why);
                for (auto* subset : test->subsets.OldestFirst()) {
                    if (subset->parent != test) why += subset->name + ": wrong parent\n";
                    if (!subset->about) {
                        why += subset->name + ": no description\n";
                    } else if (ossiant::FieldText(subset->about->categoryName) != category->name ||
                               ossiant::FieldText(subset->about->subcategoryName) != subcategory->name ||
                               ossiant::FieldText(subset->about->testName) != test->name) {
                        why += subset->name + ": filed under names other than its own\n";
                    }
                    if (subset->entryCount != static_cast<int32_t>(subset->entries.size())) {
                        why += subset->name + ": entry count differs from the entries\n";
                    }
                }
            }
        }
    }
    return why;
}

}  // namespace batchtest
