#include "core/catalogue_tree.h"

#include <algorithm>

namespace ossiant {
namespace {

unsigned char FoldCase(char byte) {
    unsigned char value = static_cast<unsigned char>(byte);
    return (value >= 'A' && value <= 'Z') ? static_cast<unsigned char>(value - 'A' + 'a') : value;
}

// Case-insensitive for ASCII letters, bytewise otherwise.
bool TextLessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}

CatalogueTreeItem TestItem(CatalogueTest& test, int image) {
    CatalogueTreeItem item;
    item.text = test.module && test.module->about ? FieldText(test.module->about->testName) : std::string();
    item.image = image;
    item.tag = TreeItemTag{TagKind::Test, &test};
    return item;
}

CatalogueTreeItem CategoryItem(CatalogueCategory& category) {
    CatalogueTreeItem item;
    item.text = category.name;
    item.image = kImageFolder;
    item.tag = TreeItemTag{TagKind::Category, &category};
    item.expanded = true;
    for (CatalogueSubcategory& subcategory : category.subcategories) {
        if (IsSystemSubcategory(subcategory.name)) {
            // No item of its own: each test goes on top of the category, so
            // the one met last ends up first.
            for (CatalogueTest& test : subcategory.tests) {
                item.children.insert(item.children.begin(), TestItem(test, kImageSystemTest));
            }
            continue;
        }
        CatalogueTreeItem subItem;
        subItem.text = subcategory.name;
        subItem.image = kImageFolder;
        subItem.tag = TreeItemTag{TagKind::Subcategory, &subcategory};
        subItem.expanded = true;
        for (CatalogueTest& test : subcategory.tests) subItem.children.push_back(TestItem(test, kImageTest));
        item.children.push_back(std::move(subItem));
    }
    return item;
}

}  // namespace

std::vector<CatalogueTreeItem> PlanCatalogueTree(CategoryList& categories) {
    std::vector<CatalogueTreeItem> roots;
    for (CatalogueCategory& category : categories) roots.push_back(CategoryItem(category));
    std::stable_sort(roots.begin(), roots.end(), [](const CatalogueTreeItem& a, const CatalogueTreeItem& b) {
        return TextLessIgnoringCase(a.text, b.text);
    });
    return roots;
}

}  // namespace ossiant
