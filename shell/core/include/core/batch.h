// The batch: subsets of test parameters grouped as category / subcategory /
// test / subset. Every level is a list that takes new nodes at the front,
// so its back is the oldest node; ordered walks (running, saving, reports)
// go from the back to the front. Each list has a cursor that is reset to
// its oldest node whenever a node is added or removed; the runner moves it.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ossiant/ITest.h"

namespace ossiant {

// Handle of a node's item in a tree view; opaque to the model.
using TreeHandle = void*;

// A list with new nodes at the front and a cursor. Nodes are owned and keep
// their addresses for life.
template <typename Node>
class NodeList {
public:
    using Storage = std::list<std::unique_ptr<Node>>;
    using iterator = typename Storage::iterator;

    bool empty() const { return nodes_.empty(); }
    size_t size() const { return nodes_.size(); }

    // Puts a node at the front and resets the cursor to the oldest node.
    Node* PushFront(std::unique_ptr<Node> node) {
        nodes_.push_front(std::move(node));
        ResetCursor();
        return nodes_.front().get();
    }

    // Unlinks and frees a node; the cursor goes back to the oldest node.
    void Remove(const Node* node) {
        for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
            if (it->get() == node) {
                nodes_.erase(it);
                break;
            }
        }
        ResetCursor();
    }

    void Clear() {
        nodes_.clear();
        ResetCursor();
    }

    Node* newest() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }
    Node* oldest() const { return nodes_.empty() ? nullptr : nodes_.back().get(); }

    // The cursor: null only when the list is empty.
    Node* cursor() const { return cursor_ == nodes_.end() ? nullptr : cursor_->get(); }
    void ResetCursor() { cursor_ = nodes_.empty() ? nodes_.end() : std::prev(nodes_.end()); }

    // Moves the cursor to the next newer node; false (cursor unchanged) if
    // the cursor is already at the newest node or the list is empty.
    bool AdvanceCursor() {
        if (cursor_ == nodes_.end() || cursor_ == nodes_.begin()) return false;
        --cursor_;
        return true;
    }

    // The node created right after `node` (its "previous" link), or null.
    Node* NewerThan(const Node* node) const {
        for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
            if (it->get() == node) return it == nodes_.begin() ? nullptr : std::prev(it)->get();
        }
        return nullptr;
    }

    // Oldest first, as the batch is run, saved and reported.
    std::vector<Node*> OldestFirst() const {
        std::vector<Node*> result;
        result.reserve(nodes_.size());
        for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) result.push_back(it->get());
        return result;
    }

    // Newest first (list order).
    std::vector<Node*> NewestFirst() const {
        std::vector<Node*> result;
        result.reserve(nodes_.size());
        for (const auto& node : nodes_) result.push_back(node.get());
        return result;
    }

private:
    Storage nodes_;
    iterator cursor_ = nodes_.end();
};

struct BatchTest;
struct BatchSubCategory;
struct BatchCategory;

// Step states of a subset during a batch run.
enum SubsetStepState : int32_t { kSubsetIdle = 0, kSubsetRunning = 1, kSubsetFinished = 2 };

struct Subset {
    std::string name;                    // "Subset #n", or as read from a file
    int32_t entryCount = 0;              // what the module reported or the file held
    std::vector<TestParameter> entries;  // parameters and, after a run, results
    ITest* test = nullptr;               // not owned
    std::unique_ptr<TestAbout> about;    // the test's description, its own copy
    BatchTest* parent = nullptr;
    int32_t stepState = kSubsetIdle;
    HRESULT status = 0;                  // 0 = not run ("Skipped")
    TreeHandle treeItem = nullptr;
    TreeHandle browserItem = nullptr;
};

struct BatchTest {
    std::string name;
    std::string description;
    NodeList<Subset> subsets;
    BatchSubCategory* parent = nullptr;
    TreeHandle treeItem = nullptr;
    TreeHandle browserItem = nullptr;
};

struct BatchSubCategory {
    std::string name;
    std::string description;
    NodeList<BatchTest> tests;
    BatchCategory* parent = nullptr;
    TreeHandle treeItem = nullptr;
    TreeHandle browserItem = nullptr;
};

struct BatchCategory {
    std::string name;
    std::string description;
    NodeList<BatchSubCategory> subcategories;
    TreeHandle treeItem = nullptr;
    TreeHandle browserItem = nullptr;
};

struct Batch {
    NodeList<BatchCategory> categories;
};

}  // namespace ossiant
