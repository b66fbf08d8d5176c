// Capability records filled by the tests, and a format check that answers
// from a list and records every question.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "caps_items.h"
#include "enumeration/enumeration.h"

namespace capstest {

// A device that can do nothing at all.
D3DCAPS9 ZeroCaps();
// A device with every feature the module reports, shaders 3.0.
D3DCAPS9 RichCaps();

ossiant::framework::DeviceInfo Device(D3DDEVTYPE type, const D3DCAPS9& caps, UINT adapter = 0);
ossiant::framework::AdapterInfo Adapter(UINT ordinal, const char* description, std::vector<D3DDISPLAYMODE> modes,
                                        std::vector<ossiant::framework::DeviceInfo> devices);

struct Question {
    UINT adapter;
    D3DDEVTYPE type;
    DWORD usage;
    D3DFORMAT format;
    bool operator==(const Question&) const = default;
};

class FormatAnswers {
public:
    explicit FormatAnswers(std::set<D3DFORMAT> passing) : passing_(std::move(passing)) {}
    capscope::FormatCheck Check();
    std::vector<Question> asked;

private:
    std::set<D3DFORMAT> passing_;
};

// One node of a tree flattened in display order.
struct FlatNode {
    int depth;
    std::string text;
    int image;
    bool expanded;
    bool operator==(const FlatNode&) const = default;
};

}  // namespace capstest
