// libFuzzer entry: arbitrary bytes as .fx text through the preprocessor and
// the effect parser (asm blocks assembled), with no device.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "effect/effect_description.h"
#include "effect/parser.h"
#include "preprocessor/preprocessor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ossiant::d3dx9;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PreprocessedSource source;
    std::string messages;
    if (FAILED(Preprocess(text, "fuzz.fx", nullptr, nullptr, nullptr, source, messages))) return 0;
    EffectDescription effect;
    ParseEffect(source, 0, effect, messages);
    return 0;
}
