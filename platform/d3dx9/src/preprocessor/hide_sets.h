// The sets of macro names a token must not be expanded by again (the
// standard's "painted blue" rule, kept per token as in Prosser's
// algorithm). Sets are interned: a token holds a small id, 0 the empty set.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ossiant::d3dx9 {

class HideSets {
public:
    HideSets();

    // A stable number for a macro name.
    uint32_t NameId(const std::string& name);

    bool Contains(uint32_t set, uint32_t nameId) const;
    uint32_t With(uint32_t set, uint32_t nameId);
    uint32_t Union(uint32_t a, uint32_t b);
    uint32_t Intersection(uint32_t a, uint32_t b);

    // Set once the sets together hold more members than kMaxMembers (a
    // source built to blow up expansion); later results are meaningless
    // and the expander stops with an error.
    bool exhausted() const { return exhausted_; }
    static constexpr size_t kMaxMembers = size_t{1} << 23;

private:
    uint32_t Intern(std::vector<uint32_t> members);

    std::unordered_map<std::string, uint32_t> names_;
    std::vector<std::vector<uint32_t>> sets_;  // sorted members
    std::map<std::vector<uint32_t>, uint32_t> ids_;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> unions_;
    size_t members_ = 0;
    bool exhausted_ = false;
};

}  // namespace ossiant::d3dx9
