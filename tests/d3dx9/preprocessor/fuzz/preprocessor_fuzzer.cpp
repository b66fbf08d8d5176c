// libFuzzer target: any bytes as a shader source through Preprocess. Text
// after a line "@@" is served as the include file "fuzz.h"; "a.h" and
// "b.h" are fixed files that include each other, so recursive includes
// run into the depth cap. Aborts on a crash, an Open left unclosed or
// closed twice, an unknown status, or output whose lines and origins
// disagree.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preprocessor/preprocessor.h"

namespace {

class FuzzInclude final : public ID3DXInclude {
public:
    explicit FuzzInclude(std::string fuzzHeader) {
        files_["fuzz.h"] = std::move(fuzzHeader);
        files_["a.h"] = "#define FROM_A(x) x ## _a\n#include \"b.h\"\nFROM_A(1)\n";
        files_["b.h"] = "#ifndef STOP\n#include \"a.h\"\n#endif\n#include \"fuzz.h\"\n";
    }
    ~FuzzInclude() {
        if (!open_.empty()) std::abort();  // an Open never closed
    }

    HRESULT Open(D3DXINCLUDE_TYPE, LPCSTR name, LPCVOID parentData, LPCVOID* data, UINT* bytes) override {
        if (parentData != nullptr && std::find(open_.begin(), open_.end(), parentData) == open_.end()) {
            std::abort();  // a parent that is not open
        }
        auto it = files_.find(name);
        if (it == files_.end()) return E_FAIL;
        served_.push_back(std::make_unique<std::string>(it->second));
        *data = served_.back()->data();
        *bytes = static_cast<UINT>(served_.back()->size());
        open_.push_back(*data);
        return S_OK;
    }
    HRESULT Close(LPCVOID data) override {
        auto it = std::find(open_.begin(), open_.end(), data);
        if (it == open_.end()) std::abort();  // closed twice or never opened
        open_.erase(it);
        return S_OK;
    }

private:
    std::map<std::string, std::string> files_;
    std::vector<std::unique_ptr<std::string>> served_;
    std::vector<LPCVOID> open_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view header;
    const size_t split = input.find("\n@@\n");
    if (split != std::string_view::npos) {
        header = input.substr(split + 4);
        input = input.substr(0, split);
    }
    const D3DXMACRO defines[] = {{"FOG", "2"}, {"EMPTY", nullptr}, {"F(x, ...)", "x(__VA_ARGS__)"}, {nullptr, nullptr}};
    FuzzInclude include{std::string(header)};
    ossiant::d3dx9::PreprocessedSource out;
    std::string messages;
    const HRESULT hr = ossiant::d3dx9::Preprocess(input, "fuzz.vsh", defines, &include, nullptr, out, messages);
    if (hr == S_OK) {
        const size_t lines = static_cast<size_t>(std::count(out.text.begin(), out.text.end(), '\n')) + 1;
        if (out.text.empty() ? out.origins.size() > 1 : out.origins.size() != lines) std::abort();
        for (uint32_t line = 1; line <= out.origins.size(); ++line) (void)out.Where(line);
    } else if (hr == E_FAIL) {
        if (messages.find(": error: ") == std::string::npos || !out.text.empty()) std::abort();
    } else if (hr != E_OUTOFMEMORY) {
        std::abort();
    }
    return 0;
}
