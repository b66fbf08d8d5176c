// Linked GL programs for fixed-function keys: each key is generated,
// compiled and linked once, then reused. Needs the owning GL context
// current for every call, the destructor included.
#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "fixed/fixed_function_key.h"
#include "ossiant/hresult.h"

namespace ossiant::d3d9::fixed {

class FixedProgramCache {
public:
    FixedProgramCache() = default;
    ~FixedProgramCache() { Clear(); }
    FixedProgramCache(const FixedProgramCache&) = delete;
    FixedProgramCache& operator=(const FixedProgramCache&) = delete;

    // The program for `key` (samplers sN already bound to unit N). E_NOTIMPL
    // when the key holds state the generator does not handle; E_FAIL when
    // GL refuses the code (LastError() holds the log); E_OUTOFMEMORY.
    HRESULT Get(const FixedFunctionKey& key, GLuint& program) noexcept;

    // Deletes every program.
    void Clear();
    // Forgets the programs without deleting them (their context is gone).
    void Abandon() { programs_.clear(); }

    size_t Size() const { return programs_.size(); }
    const std::string& LastError() const { return lastError_; }

private:
    HRESULT Build(const FixedFunctionKey& key, GLuint& program);

    std::unordered_map<FixedFunctionKey, GLuint, FixedFunctionKeyHash> programs_;
    std::string lastError_;
};

}  // namespace ossiant::d3d9::fixed
