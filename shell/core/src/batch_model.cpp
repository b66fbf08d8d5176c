#include "core/batch_model.h"

#include <string>

#include "core/catalogue.h"

namespace ossiant {
namespace {

// Redraw is off while a group of items changes.
class UpdateBracket {
public:
    explicit UpdateBracket(IBatchTreeView* view) : view_(view) {
        if (view_) view_->BeginUpdate();
    }
    ~UpdateBracket() {
        if (view_) view_->EndUpdate();
    }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    IBatchTreeView* view_;
};

std::string SubsetLabel(size_t index) {
    return "Subset #" + std::to_string(index);
}

template <typename Node>
Node* FindByName(const NodeList<Node>& list, const std::string& name) {
    for (Node* node : list.NewestFirst()) {
        if (node->name == name) return node;
    }
    return nullptr;
}

TreeHandle AddItem(IBatchTreeView* view, TreeHandle parent, const std::string& text, int image, TagKind kind,
                   void* node) {
    if (view == nullptr) return nullptr;
    return view->AppendItem(parent, text, image, TreeItemTag{kind, node});
}

void ExpandItem(IBatchTreeView* view, TreeHandle item) {
    if (view && item) view->Expand(item);
}

void DeleteItem(IBatchTreeView* view, TreeHandle item) {
    if (view && item) view->DeleteItem(item);
}

BatchCategory* FindOrAddCategory(Batch& batch, const TestAbout& about, IBatchTreeView* view) {
    const std::string name = FieldText(about.categoryName);
    if (BatchCategory* found = FindByName(batch.categories, name)) return found;
    auto category = std::make_unique<BatchCategory>();
    category->name = name;
    category->description = FieldText(about.categoryDescription);
    category->treeItem = AddItem(view, nullptr, name, kBatchImageFolder, TagKind::BatchCategory, category.get());
    return batch.categories.PushFront(std::move(category));
}

BatchSubCategory* FindOrAddSubcategory(BatchCategory& category, const TestAbout& about, IBatchTreeView* view) {
    const std::string name = FieldText(about.subcategoryName);
    if (BatchSubCategory* found = FindByName(category.subcategories, name)) return found;
    auto subcategory = std::make_unique<BatchSubCategory>();
    subcategory->name = name;
    subcategory->description = FieldText(about.subcategoryDescription);
    subcategory->parent = &category;
    subcategory->treeItem =
        AddItem(view, category.treeItem, name, kBatchImageFolder, TagKind::BatchSubcategory, subcategory.get());
    BatchSubCategory* added = category.subcategories.PushFront(std::move(subcategory));
    ExpandItem(view, category.treeItem);
    return added;
}

BatchTest* FindOrAddTest(BatchSubCategory& subcategory, const TestAbout& about, IBatchTreeView* view) {
    const std::string name = FieldText(about.testName);
    if (BatchTest* found = FindByName(subcategory.tests, name)) return found;
    auto test = std::make_unique<BatchTest>();
    test->name = name;
    test->description = FieldText(about.testDescription);
    test->parent = &subcategory;
    test->treeItem = AddItem(view, subcategory.treeItem, name, kBatchImageTest, TagKind::BatchTest, test.get());
    BatchTest* added = subcategory.tests.PushFront(std::move(test));
    ExpandItem(view, subcategory.treeItem);
    return added;
}

// Where a tag's node sits; the tag's pointer is only trusted once found.
struct NodePlace {
    BatchCategory* category = nullptr;
    BatchSubCategory* subcategory = nullptr;
    BatchTest* test = nullptr;
    Subset* subset = nullptr;
};

bool Locate(const Batch& batch, const TreeItemTag& tag, NodePlace& place) {
    if (tag.node == nullptr) return false;
    for (BatchCategory* category : batch.categories.NewestFirst()) {
        place = NodePlace{category};
        if (tag.kind == TagKind::BatchCategory && tag.node == category) return true;
        for (BatchSubCategory* subcategory : category->subcategories.NewestFirst()) {
            place.subcategory = subcategory;
            if (tag.kind == TagKind::BatchSubcategory && tag.node == subcategory) return true;
            for (BatchTest* test : subcategory->tests.NewestFirst()) {
                place.test = test;
                if (tag.kind == TagKind::BatchTest && tag.node == test) return true;
                if (tag.kind != TagKind::BatchSubset) continue;
                for (Subset* subset : test->subsets.NewestFirst()) {
                    if (tag.node == subset) {
                        place.subset = subset;
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

void RemoveCategory(Batch& batch, BatchCategory* category, IBatchTreeView* view) {
    DeleteItem(view, category->treeItem);
    batch.categories.Remove(category);
}

void RemoveSubcategory(Batch& batch, BatchSubCategory* subcategory, IBatchTreeView* view) {
    BatchCategory* category = subcategory->parent;
    DeleteItem(view, subcategory->treeItem);
    category->subcategories.Remove(subcategory);
    if (category->subcategories.empty()) RemoveCategory(batch, category, view);
}

void RemoveTest(Batch& batch, BatchTest* test, IBatchTreeView* view) {
    BatchSubCategory* subcategory = test->parent;
    DeleteItem(view, test->treeItem);
    subcategory->tests.Remove(test);
    if (subcategory->tests.empty()) RemoveSubcategory(batch, subcategory, view);
}

// Only the tree's labels follow the new positions; the stored names, which
// files and reports use, stay as they were.
void RelabelSubsets(const BatchTest& test, IBatchTreeView* view) {
    if (view == nullptr) return;
    size_t index = 0;
    for (Subset* subset : test.subsets.OldestFirst()) {
        if (subset->treeItem) view->SetItemText(subset->treeItem, SubsetLabel(index));
        ++index;
    }
}

void RemoveSubset(Batch& batch, BatchTest* test, Subset* subset, IBatchTreeView* view) {
    DeleteItem(view, subset->treeItem);
    test->subsets.Remove(subset);
    RelabelSubsets(*test, view);
    if (test->subsets.empty()) RemoveTest(batch, test, view);
}

}  // namespace

Subset* InsertSubset(Batch& batch, std::unique_ptr<Subset> subset, IBatchTreeView* view, const std::string* name) {
    if (!subset) return nullptr;
    if (!subset->about) subset->about = std::make_unique<TestAbout>();
    const TestAbout& about = *subset->about;

    UpdateBracket bracket(view);
    BatchCategory* category = FindOrAddCategory(batch, about, view);
    BatchSubCategory* subcategory = FindOrAddSubcategory(*category, about, view);
    BatchTest* test = FindOrAddTest(*subcategory, about, view);

    subset->name = name ? *name : SubsetLabel(test->subsets.size());
    subset->parent = test;
    subset->treeItem = AddItem(view, test->treeItem, subset->name, kBatchImageSubset, TagKind::BatchSubset, subset.get());
    Subset* added = test->subsets.PushFront(std::move(subset));
    ExpandItem(view, test->treeItem);
    return added;
}

bool DeleteBatchNode(Batch& batch, const TreeItemTag& tag, IBatchTreeView* view) {
    NodePlace place;
    if (!Locate(batch, tag, place)) return false;
    UpdateBracket bracket(view);
    switch (tag.kind) {
    case TagKind::BatchCategory:
        RemoveCategory(batch, place.category, view);
        break;
    case TagKind::BatchSubcategory:
        RemoveSubcategory(batch, place.subcategory, view);
        break;
    case TagKind::BatchTest:
        RemoveTest(batch, place.test, view);
        break;
    case TagKind::BatchSubset:
        RemoveSubset(batch, place.test, place.subset, view);
        break;
    default:
        return false;
    }
    return true;
}

void DeleteAllBatch(Batch& batch, IBatchTreeView* view) {
    if (view) {
        UpdateBracket bracket(view);
        view->DeleteAllItems();
    }
    batch.categories.Clear();
}

std::vector<Subset*> SubsetsInRunOrder(const Batch& batch) {
    std::vector<Subset*> subsets;
    for (BatchCategory* category : batch.categories.OldestFirst()) {
        for (BatchSubCategory* subcategory : category->subcategories.OldestFirst()) {
            for (BatchTest* test : subcategory->tests.OldestFirst()) {
                for (Subset* subset : test->subsets.OldestFirst()) subsets.push_back(subset);
            }
        }
    }
    return subsets;
}

}  // namespace ossiant
