#include "core/item_info.h"

#include "core/batch.h"
#include "core/catalogue.h"

namespace ossiant {
namespace {

template <typename Node>
ItemInfo NamedInfo(const Node& node) {
    ItemInfo info;
    info.name = node.name;
    info.description = node.description;
    return info;
}

}  // namespace

ItemInfo ItemInfoFor(const TreeItemTag* tag) {
    ItemInfo info;
    if (!tag || !tag->node) return info;
    switch (tag->kind) {
        case TagKind::Category:
            info = NamedInfo(*static_cast<const CatalogueCategory*>(tag->node));
            break;
        case TagKind::Subcategory:
            info = NamedInfo(*static_cast<const CatalogueSubcategory*>(tag->node));
            break;
        case TagKind::BatchCategory:
            info = NamedInfo(*static_cast<const BatchCategory*>(tag->node));
            break;
        case TagKind::BatchSubcategory:
            info = NamedInfo(*static_cast<const BatchSubCategory*>(tag->node));
            break;
        case TagKind::BatchTest:
            info = NamedInfo(*static_cast<const BatchTest*>(tag->node));
            break;
        default:
            break;
    }
    return info;
}

}  // namespace ossiant
