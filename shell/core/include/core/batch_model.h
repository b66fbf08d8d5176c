// Changing the batch: adding subsets, deleting nodes, naming.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/batch.h"
#include "core/batch_tree_view.h"

namespace ossiant {

// Files a subset under its own TestAbout's categoryName, subcategoryName and
// testName (exact, case-sensitive, each searched among the children of the
// level above), creating missing levels and their tree items (view may be
// null). With `name` null the subset is named "Subset #n", n being the
// number of subsets the test held before. Returns the filed subset.
Subset* InsertSubset(Batch& batch, std::unique_ptr<Subset> subset, IBatchTreeView* view, const std::string* name = nullptr);

// Reports a failed interface call while a subset is made from a test:
// "ERROR: pTest->About() failed" or "ERROR: pTest->GetParameters() failed".
using InterfaceErrorHandler = std::function<void(const char* message)>;

// A new subset holding the test's description and current values (About,
// GetParameters for the count, then for the entries with kind and type
// zeroed). Failures are reported and the subset is made all the same.
std::unique_ptr<Subset> SubsetFromTest(ITest* test, const InterfaceErrorHandler& onError);

// Removes the node a batch-tree tag names, with its tree item, then every
// level above it that became empty; after a subset is removed its test's
// remaining items are relabelled "Subset #0", "Subset #1", ... oldest
// first (the stored names stay). Returns false if the tag names nothing.
bool DeleteBatchNode(Batch& batch, const TreeItemTag& tag, IBatchTreeView* view);

// Frees every node and empties the tree.
void DeleteAllBatch(Batch& batch, IBatchTreeView* view);

// Which message a new subset name earns in the rename dialog.
enum class SubsetNameCheck {
    Accepted,
    EscapeCharacter,  // a byte below 20, from 128 up, "/" or "\\"
    Star,             // "*"
    Quote,            // a double quote: it would make the batch file unreadable
};
SubsetNameCheck CheckSubsetName(const std::string& name);

// Messages of the rename dialog.
constexpr const char* kSubsetNameEscapeMessage =
    "A subset name cannot contait any of the following characters:\n\\ / * and any of the \"escape\" characters. "
    "Please choose the another name!";
constexpr const char* kSubsetNameStarMessage =
    "A subset name cannot contait any of the following characters:\n\\ / * and any of the \"escape\" characters.";

// Every subset of the batch, oldest first at every level.
std::vector<Subset*> SubsetsInRunOrder(const Batch& batch);

}  // namespace ossiant
