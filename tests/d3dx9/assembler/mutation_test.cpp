// Programs mutated at random with a fixed seed: the assembler must return
// without crashing, fail with D3DXERR_INVALIDDATA and well-formed messages,
// or succeed with a stream the runtime's decoder accepts.
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "assembler_test_support.h"
#include "seed_programs.h"

namespace {

// Words the mutations splice in, so that many mutants stay near valid.
const char* const kWords[] = {
    "mov", "add", "mad", "dp3", "m4x4", "texld", "tex", "def", "defi", "defb", "dcl_position", "dcl_2d",
    "dcl_texcoord0", "if", "else", "endif", "loop", "endloop", "rep", "endrep", "call", "label", "ret",
    "setp_gt", "break_lt", "breakp", "phase", "sincos", "r0", "r31", "c255", "c[a0.x + 3]", "v[aL]", "aL", "a0",
    "i0", "b0", "p0", "s0", "l0", "t0", "oC0", "oPos", "oD1", "oT7", "o11", "vFace", "vPos", "oDepth",
    ".x", ".xyzw", ".rgba", ".wzyx", "_sat", "_pp", "_centroid", "_x2", "_d8", "_bx2", "_bias", "_dz", "_abs",
    "-", "1-", "!", "+", "(p0)", "(!p0.y)", ",", "[", "]", ";", "\n", "1.5", "-7", "true", "99999999999",
    "vs_2_0\n", "ps_1_4\n", "vs_3_0\n", "ps_3_0\n",
};

// Applies one to four random edits, each drawn from seven kinds, to a copy of text. Every choice
// comes from rng, so the same seed gives the same mutants on every run.
std::string Mutate(std::string text, std::mt19937& rng) {
    // pick(n) draws uniformly from 0 to n-1 and returns 0 when n is 0, so an empty text still
    // yields a position. pick(4) + 1 gives 1 to 4 edits.
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const int count = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < count; ++i) {
        // at may equal text.size(), which is an insertion point after the end. The cases that
        // read, erase or swap at it check at < text.size() first.
        const size_t at = pick(text.size() + 1);
        switch (pick(7)) {
            case 0:  // flip a byte to anything, zero and high bytes included
                if (!text.empty()) text[pick(text.size())] = static_cast<char>(pick(256));
                break;
            case 1:  // splice in a word
                text.insert(at, kWords[pick(std::size(kWords))]);
                break;
            case 2: {  // delete a run
                const size_t length = pick(12) + 1;
                if (at < text.size()) text.erase(at, length);
                break;
            }
            case 3: {  // repeat a run
                // substr clips to what remains, so a run that starts near the end repeats fewer
                // than the drawn length.
                if (at < text.size()) text.insert(at, text.substr(at, pick(40) + 1));
                break;
            }
            case 4: {  // swap two lines' worth of text
                const size_t other = pick(text.size() + 1);
                if (at < text.size() && other < text.size()) std::swap(text[at], text[other]);
                break;
            }
            case 5:  // a digit changed: register numbers and indices move
                // Changes only the first digit at or after at. If no digit follows, the text is
                // left unchanged, and the same holds for the letter case below.
                for (size_t k = at; k < text.size(); ++k) {
                    if (text[k] >= '0' && text[k] <= '9') {
                        text[k] = static_cast<char>('0' + pick(10));
                        break;
                    }
                }
                break;
            default:  // a letter changed: masks, swizzles, names
                for (size_t k = at; k < text.size(); ++k) {
                    if (text[k] >= 'a' && text[k] <= 'z') {
                        // The replacement is one of the 20 characters in the literal, drawn by
                        // index 0 to 19.
                        text[k] = "xyzwrgbacdeilmnopstv"[pick(20)];
                        break;
                    }
                }
                break;
        }
    }
    return text;
}

TEST(AssemblerMutation, MutatedProgramsFailCleanlyOrGiveStreamsTheRuntimeTakes) {
    // A fixed seed makes the 20000 mutants the same on each run, so a failure can be reproduced
    // from the source it prints.
    std::mt19937 rng(20261212u);
    const std::regex line(R"(^test\.asm\(\d+\): error X\d{4}: .+$)");
    int accepted = 0;
    int refused = 0;
    for (int iteration = 0; iteration < 20000; ++iteration) {
        // Cycles through the seed programs in turn, and each iteration mutates a fresh copy of its
        // seed.
        const char* seed = asm_test::kSeedPrograms[iteration % std::size(asm_test::kSeedPrograms)];
        const std::string source = Mutate(seed, rng);
        const asm_test::Assembled out = asm_test::AssembleText(source);
        if (out.hr == S_OK) {
            ++accepted;
            ASSERT_EQ(asm_test::RuntimeRejection(out.tokens), "") << "source:\n" << source;
            continue;
        }
        ++refused;
        ASSERT_EQ(out.hr, D3DXERR_INVALIDDATA) << source;
        ASSERT_TRUE(out.tokens.empty());
        std::istringstream messages(out.messages);
        int count = 0;
        // ++count in the loop header counts every line read, and each of those lines must match
        // the message format.
        for (std::string text; std::getline(messages, text); ++count) {
            ASSERT_TRUE(std::regex_match(text, line)) << text << "\nsource:\n" << source;
        }
        // A refusal that produces no message text fails here.
        ASSERT_GT(count, 0) << source;
    }
    // Both outcomes must occur, or the mutations test nothing.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}

// The seeds themselves must assemble and pass the runtime decoder, so failures in the mutation
// test come from the edits.
TEST(AssemblerMutation, SeedProgramsAreValid) {
    for (const char* seed : asm_test::kSeedPrograms) {
        const asm_test::Assembled out = asm_test::AssembleText(seed);
        ASSERT_EQ(out.hr, S_OK) << out.messages << seed;
        EXPECT_EQ(asm_test::RuntimeRejection(out.tokens), "") << seed;
    }
}

TEST(AssemblerMutation, PublicEntryTakesRandomBytes) {
    // Through the preprocessor too: raw random bytes of random lengths.
    std::mt19937 rng(7u);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        // Lengths run from 0 to 300 and bytes from 0 to 255, zero included. The explicit size
        // passed below carries embedded zero bytes through.
        std::string bytes(std::uniform_int_distribution<size_t>(0, 300)(rng), '\0');
        for (char& c : bytes) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        // Even iterations put seed program iteration % 10 in front of the random bytes, so the
        // garbage follows a valid start.
        if (iteration % 2 == 0) bytes = std::string(asm_test::kSeedPrograms[iteration % 10]) + bytes;
        ID3DXBuffer* shader = nullptr;
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXAssembleShader(bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr, 0,
                                              &shader, &errors);
        if (hr == S_OK) {
            ASSERT_NE(shader, nullptr);
            const auto* words = static_cast<const uint32_t*>(shader->GetBufferPointer());
            // Copies GetBufferSize() / 4 words for the decoder check.
            std::vector<uint32_t> tokens(words, words + shader->GetBufferSize() / 4);
            EXPECT_EQ(asm_test::RuntimeRejection(tokens), "");
        } else {
            // A failure must be D3DXERR_INVALIDDATA, leave shader null, and still hand back an
            // error buffer.
            ASSERT_EQ(hr, D3DXERR_INVALIDDATA);
            EXPECT_EQ(shader, nullptr);
            ASSERT_NE(errors, nullptr);
        }
        if (shader != nullptr) shader->Release();
        if (errors != nullptr) errors->Release();
    }
}

}  // namespace
