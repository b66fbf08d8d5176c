/*
 * Interns sorted vectors of name ids so that equal sets share one id, with id 0 fixed by the
 * constructor as the empty set. With, Union and Intersection each build a sorted member list and
 * pass it to Intern, which returns the existing id for a list already seen. Union also caches
 * results by id pair. The members of each newly stored set count toward kMaxMembers; once that is
 * passed, Intern returns 0 and sets the exhausted flag.
 */
#include "preprocessor/hide_sets.h"

#include <algorithm>
#include <iterator>

namespace ossiant::d3dx9 {

HideSets::HideSets() {
    sets_.emplace_back();
    // Registering the empty list in ids_ as well makes Intern of an empty result return 0.
    ids_.emplace(std::vector<uint32_t>{}, 0);
}

uint32_t HideSets::NameId(const std::string& name) {
    // emplace leaves an existing entry untouched, so a repeated name keeps its first id; new names
    // get 0, 1, 2 and so on in first-seen order.
    auto [it, added] = names_.emplace(name, static_cast<uint32_t>(names_.size()));
    return it->second;
}

bool HideSets::Contains(uint32_t set, uint32_t nameId) const {
    const std::vector<uint32_t>& members = sets_[set];
    return std::binary_search(members.begin(), members.end(), nameId);
}

uint32_t HideSets::Intern(std::vector<uint32_t> members) {
    auto it = ids_.find(members);
    if (it != ids_.end()) return it->second;
    // The count is raised before the check, so the members of the rejected set are included in it
    // too.
    members_ += members.size();
    if (members_ > kMaxMembers) {
        exhausted_ = true;
        return 0;
    }
    const uint32_t id = static_cast<uint32_t>(sets_.size());
    sets_.push_back(members);
    ids_.emplace(std::move(members), id);
    return id;
}

uint32_t HideSets::With(uint32_t set, uint32_t nameId) {
    if (Contains(set, nameId)) return set;
    std::vector<uint32_t> members = sets_[set];
    // upper_bound keeps the list sorted, which binary_search and the set algorithms rely on; {2,7}
    // with 5 gives {2,5,7}.
    members.insert(std::upper_bound(members.begin(), members.end(), nameId), nameId);
    return Intern(std::move(members));
}

uint32_t HideSets::Union(uint32_t a, uint32_t b) {
    if (a == b || b == 0) return a;
    if (a == 0) return b;
    // The key is ordered because union is symmetric, so Union(3,5) and Union(5,3) share one cache
    // entry.
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    auto it = unions_.find(key);
    if (it != unions_.end()) return it->second;
    std::vector<uint32_t> members;
    std::set_union(sets_[a].begin(), sets_[a].end(), sets_[b].begin(), sets_[b].end(), std::back_inserter(members));
    const uint32_t id = Intern(std::move(members));
    unions_.emplace(key, id);
    return id;
}

uint32_t HideSets::Intersection(uint32_t a, uint32_t b) {
    if (a == b) return a;
    // Intersection results are not cached, so each call redoes set_intersection before interning.
    if (a == 0 || b == 0) return 0;
    std::vector<uint32_t> members;
    std::set_intersection(sets_[a].begin(), sets_[a].end(), sets_[b].begin(), sets_[b].end(),
                          std::back_inserter(members));
    return Intern(std::move(members));
}

}  // namespace ossiant::d3dx9
