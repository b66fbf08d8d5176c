// The data objects of a .x file as a tree: each object's template name,
// its own name, the numbers and strings it holds in order (separators and
// grouping dropped), and its children, nested or named by reference.
// Templates are read past, not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3dx9/types.h"

namespace ossiant::d3dx9 {

struct XValue {
    double number;
    uint32_t string;  // index into XDataObject::strings when isString
    bool isString;
    bool isInteger;
};

struct XChild {
    size_t object;          // index into XTree::objects, when not a reference
    std::string reference;  // the name referred to, when a reference
    bool isReference;
};

struct XDataObject {
    std::string templateName;
    std::string name;
    std::vector<XValue> values;
    std::vector<std::string> strings;
    std::vector<XChild> children;
};

struct XTree {
    std::vector<XDataObject> objects;
    std::vector<size_t> topLevel;
};

// Deepest nesting of data objects read.
inline constexpr int kMaxXNesting = 64;

// Parses a whole file. D3DXERR_INVALIDDATA for a bad header, a broken
// token, unbalanced braces or nesting past kMaxXNesting.
HRESULT ParseXTree(const uint8_t* data, size_t size, XTree& tree);

}  // namespace ossiant::d3dx9
