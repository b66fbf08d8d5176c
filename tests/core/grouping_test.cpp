#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "core/catalogue.h"
#include "core/catalogue_tree.h"
#include "modules_folder.h"

namespace {

using ossiant::CatalogueCategory;
using ossiant::CatalogueSubcategory;
using ossiant::CatalogueTest;
using ossiant::CatalogueTreeItem;
using ossiant::CategoryList;
using ossiant::ModuleList;
using ossiant::TagKind;

struct Described {
    const char* category;
    const char* subcategory;
    const char* test;
};

void Copy(char (&field)[OSSIANT_TEXT_SIZE], const char* text) {
    std::strncpy(field, text, OSSIANT_TEXT_SIZE - 1);
}

// Modules as the loader leaves them: the one loaded last at the front.
ModuleList ModulesLoadedInOrder(const std::vector<Described>& loadOrder) {
    ModuleList modules;
    for (const Described& d : loadOrder) {
        ossiant::TestModule& module = modules.emplace_front();
        module.about = std::make_unique<TestAbout>();
        Copy(module.about->categoryName, d.category);
        Copy(module.about->categoryDescription, (std::string(d.category) + " described").c_str());
        Copy(module.about->subcategoryName, d.subcategory);
        Copy(module.about->subcategoryDescription, (std::string(d.subcategory) + " described").c_str());
        Copy(module.about->testName, d.test);
        module.path = d.test;
    }
    return modules;
}

// "Category: Sub[A, B] Sub2[C]; Category2: ..." in list order.
std::string Outline(const CategoryList& categories) {
    std::ostringstream out;
    for (const CatalogueCategory& category : categories) {
        if (&category != &categories.front()) out << "; ";
        out << category.name << ":";
        for (const CatalogueSubcategory& subcategory : category.subcategories) {
            out << " " << subcategory.name << "[";
            for (const CatalogueTest& test : subcategory.tests) {
                if (&test != &subcategory.tests.front()) out << ", ";
                out << ossiant::FieldText(test.module->about->testName);
            }
            out << "]";
        }
    }
    return out.str();
}

// One line per item: indent, text, image, "+" when expanded.
void Render(const std::vector<CatalogueTreeItem>& items, int depth, std::ostringstream& out) {
    for (const CatalogueTreeItem& item : items) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << item.text << " [" << item.image << "]"
            << (item.expanded ? " +" : "") << "\n";
        Render(item.children, depth + 1, out);
    }
}

std::string Render(const std::vector<CatalogueTreeItem>& items) {
    std::ostringstream out;
    Render(items, 0, out);
    return out.str();
}

TEST(GroupTests, BuildsCategoriesInLoadOrderWithTestsInLoadOrder) {
    ModuleList modules = ModulesLoadedInOrder({
        {"D3D Ossiant", "DX9 Synthetic Tests", "Pixel Shading"},
        {"D3D Ossiant", "DX9 Synthetic Tests", "Hidden Surface Removal"},
        {"D3D Ossiant", "DX9 Experimental Tests", "State Profiler"},
        {"D3D Ossiant", "System", "Direct3D 9.0 Information"},
        {"Other", "Tools", "Extra"},
    });
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    EXPECT_EQ(Outline(categories),
              "D3D Ossiant: DX9 Synthetic Tests[Pixel Shading, Hidden Surface Removal] "
              "DX9 Experimental Tests[State Profiler] System[Direct3D 9.0 Information]; Other: Tools[Extra]");
    // Each test refers to its own module record.
    const CatalogueTest& pixel = categories.front().subcategories.front().tests.front();
    EXPECT_EQ(pixel.module, &modules.back());
}

TEST(GroupTests, NamesAreComparedExactly) {
    ModuleList modules = ModulesLoadedInOrder({
        {"Tools", "Sub", "One"},
        {"tools", "Sub", "Two"},
        {"Tools", "sub", "Three"},
        {"Tools ", "Sub", "Four"},
        {"Tools", "system", "Five"},
    });
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    EXPECT_EQ(Outline(categories), "tools: Sub[Two]; Tools : Sub[Four]; Tools: Sub[One] sub[Three] system[Five]");
}

TEST(GroupTests, DescriptionsComeFromTheModuleThatMadeTheNode) {
    ModuleList modules = ModulesLoadedInOrder({{"Cat", "Sub", "First"}});
    Copy(modules.front().about->categoryDescription, "first words");
    ossiant::TestModule& later = modules.emplace_front();
    later.about = std::make_unique<TestAbout>();
    Copy(later.about->categoryName, "Cat");
    Copy(later.about->categoryDescription, "later words");
    Copy(later.about->subcategoryName, "Sub");
    Copy(later.about->testName, "Later");
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    ASSERT_EQ(categories.size(), 1u);
    // Grouping walks newest first, so the module loaded last names the node.
    EXPECT_EQ(categories.front().description, "later words");
    EXPECT_EQ(categories.front().subcategories.front().description, "");
}

TEST(GroupTests, RebuildsRatherThanAppends) {
    ModuleList modules = ModulesLoadedInOrder({{"Cat", "Sub", "One"}});
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    ossiant::GroupTests(modules, categories);
    EXPECT_EQ(Outline(categories), "Cat: Sub[One]");
}

TEST(GroupTests, RealModulesWithOneCategoryAndSubcategoryShareThem) {
    coretest::ModulesFolder folder;
    folder.Install("a.so", coretest::Names("D3D Ossiant", "DX9 Synthetic Tests", "Pixel Shading"));
    folder.Install("b.so", coretest::Names("D3D Ossiant", "DX9 Synthetic Tests", "Hidden Surface Removal"));
    folder.Install("c.so", coretest::Names("d3d ossiant", "DX9 Synthetic Tests", "Lower Case"));
    ModuleList modules;
    ossiant::DiscoverModules(folder.root(), modules, nullptr);
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    EXPECT_EQ(Outline(categories),
              "D3D Ossiant: DX9 Synthetic Tests[Pixel Shading, Hidden Surface Removal]; "
              "d3d ossiant: DX9 Synthetic Tests[Lower Case]");
    EXPECT_EQ(Render(ossiant::PlanCatalogueTree(categories)),
              "D3D Ossiant [1] +\n"
              "  DX9 Synthetic Tests [1] +\n"
              "    Pixel Shading [0]\n"
              "    Hidden Surface Removal [0]\n"
              "d3d ossiant [1] +\n"
              "  DX9 Synthetic Tests [1] +\n"
              "    Lower Case [0]\n");
}

TEST(PlanCatalogueTree, SortsCategoriesAndPutsSystemTestsFirst) {
    ModuleList modules = ModulesLoadedInOrder({
        {"Zeta", "Sub A", "Z1"},
        {"alpha", "System", "Info 1"},
        {"alpha", "Sub B", "A1"},
        {"Alpha", "Sub C", "A2"},
        {"alpha", "System", "Info 2"},
        {"alpha", "Sub B", "A3"},
        {"beta", "Sub D", "B1"},
        {"alpha", "Sub E", "A4"},
    });
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    ASSERT_EQ(Outline(categories),
              "Zeta: Sub A[Z1]; Alpha: Sub C[A2]; beta: Sub D[B1]; alpha: System[Info 1, Info 2] Sub B[A1, A3] Sub E[A4]");
    EXPECT_EQ(Render(ossiant::PlanCatalogueTree(categories)),
              "Alpha [1] +\n"
              "  Sub C [1] +\n"
              "    A2 [0]\n"
              "alpha [1] +\n"
              "  Info 2 [2]\n"
              "  Info 1 [2]\n"
              "  Sub B [1] +\n"
              "    A1 [0]\n"
              "    A3 [0]\n"
              "  Sub E [1] +\n"
              "    A4 [0]\n"
              "beta [1] +\n"
              "  Sub D [1] +\n"
              "    B1 [0]\n"
              "Zeta [1] +\n"
              "  Sub A [1] +\n"
              "    Z1 [0]\n");
}

TEST(PlanCatalogueTree, NamesEqualButForCaseKeepListOrder) {
    // Every spelling of "tools" in upper and lower case: enough equal keys
    // that an unstable sort would reorder them.
    std::vector<Described> loadOrder;
    std::vector<std::string> names;
    for (int mask = 0; mask < 32; ++mask) {
        std::string name = "tools";
        for (int i = 0; i < 5; ++i) {
            if (mask & (1 << i)) name[static_cast<size_t>(i)] = static_cast<char>(name[static_cast<size_t>(i)] - 'a' + 'A');
        }
        names.push_back(name);
    }
    for (const std::string& name : names) loadOrder.push_back({name.c_str(), "S", "t"});
    loadOrder.push_back({"Apps", "S", "a"});
    loadOrder.push_back({"zoo", "S", "z"});

    ModuleList modules = ModulesLoadedInOrder(loadOrder);
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    std::vector<std::string> expected = {"Apps"};
    for (const CatalogueCategory& category : categories) {
        if (category.name != "Apps" && category.name != "zoo") expected.push_back(category.name);
    }
    expected.push_back("zoo");
    std::vector<std::string> shown;
    for (const CatalogueTreeItem& item : ossiant::PlanCatalogueTree(categories)) shown.push_back(item.text);
    EXPECT_EQ(shown, expected);
}

TEST(PlanCatalogueTree, TagsPointAtTheNodesTheItemsShow) {
    ModuleList modules = ModulesLoadedInOrder({
        {"Cat", "Sub", "T1"}, {"Cat", "System", "Sys"}, {"Cat", "Sub", "T2"}, {"Other", "More", "T3"},
    });
    CategoryList categories;
    ossiant::GroupTests(modules, categories);
    std::vector<CatalogueTreeItem> roots = ossiant::PlanCatalogueTree(categories);

    std::set<const void*> seen;
    size_t items = 0;
    std::function<void(const std::vector<CatalogueTreeItem>&)> check = [&](const std::vector<CatalogueTreeItem>& list) {
        for (const CatalogueTreeItem& item : list) {
            ++items;
            ASSERT_NE(item.tag.node, nullptr) << item.text;
            EXPECT_TRUE(seen.insert(item.tag.node).second) << item.text << " shares its node";
            switch (item.tag.kind) {
            case TagKind::Category:
                EXPECT_EQ(static_cast<CatalogueCategory*>(item.tag.node)->name, item.text);
                break;
            case TagKind::Subcategory:
                EXPECT_EQ(static_cast<CatalogueSubcategory*>(item.tag.node)->name, item.text);
                break;
            case TagKind::Test:
                EXPECT_EQ(ossiant::FieldText(static_cast<CatalogueTest*>(item.tag.node)->module->about->testName),
                          item.text);
                EXPECT_TRUE(item.children.empty());
                break;
            default:
                ADD_FAILURE() << item.text << " has tag kind " << static_cast<int>(item.tag.kind);
            }
            check(item.children);
        }
    };
    check(roots);
    EXPECT_EQ(items, 8u);  // 2 categories, 2 subcategories (none for "System"), 4 tests
    // The nodes are the catalogue's own, not copies.
    for (CatalogueCategory& category : categories) {
        EXPECT_EQ(seen.count(&category), 1u) << category.name;
        for (CatalogueSubcategory& subcategory : category.subcategories) {
            EXPECT_EQ(seen.count(&subcategory), ossiant::IsSystemSubcategory(subcategory.name) ? 0u : 1u);
            for (CatalogueTest& test : subcategory.tests) EXPECT_EQ(seen.count(&test), 1u);
        }
    }
}

TEST(PlanCatalogueTree, NoCategoriesGiveNoItems) {
    CategoryList categories;
    EXPECT_TRUE(ossiant::PlanCatalogueTree(categories).empty());
}

TEST(SystemTest, IsRecognisedByTheExactName) {
    ModuleList modules = ModulesLoadedInOrder({{"C", "System", "a"}, {"C", "system", "b"}, {"C", "System ", "c"}});
    std::vector<bool> system;
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) system.push_back(ossiant::IsSystemTest(*it));
    EXPECT_EQ(system, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(ossiant::IsSystemTest(ossiant::TestModule{}));
}

}  // namespace
