#include "core/item_info.h"

#include "core/catalogue.h"

namespace ossiant {

ItemInfo ItemInfoFor(const TreeItemTag* tag) {
    ItemInfo info;
    if (!tag || !tag->node) return info;
    switch (tag->kind) {
        case TagKind::Category: {
            auto* category = static_cast<const CatalogueCategory*>(tag->node);
            info.name = category->name;
            info.description = category->description;
            break;
        }
        case TagKind::Subcategory: {
            auto* subcategory = static_cast<const CatalogueSubcategory*>(tag->node);
            info.name = subcategory->name;
            info.description = subcategory->description;
            break;
        }
        default:
            // Batch tree nodes (kinds 5 to 7) join here with the batch model.
            break;
    }
    return info;
}

}  // namespace ossiant
