// D3DXAssembleShader and D3DXAssembleShaderFromFileA: buffers, messages
// with file names and lines, #include beside the source, macros, and the
// token-stream helpers D3DXGetShaderVersion / D3DXGetShaderSize.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembler_test_support.h"
#include "offscreen_device.h"

namespace {

// Returns the error buffer's text up to its first zero byte, after checking that the buffer is not
// empty and that its last byte is zero. A null buffer gives "".
std::string Text(ID3DXBuffer* buffer) {
    if (buffer == nullptr) return "";
    const char* text = static_cast<const char*>(buffer->GetBufferPointer());
    const DWORD size = buffer->GetBufferSize();
    EXPECT_GT(size, 0u);
    EXPECT_EQ(text[size - 1], '\0') << "error text must end with a zero byte inside the buffer";
    return std::string(text, strnlen(text, size));
}

// Copies the buffer into 32-bit words. Bytes past the last multiple of 4 are dropped.
std::vector<uint32_t> Words(ID3DXBuffer* buffer) {
    std::vector<uint32_t> words(buffer->GetBufferSize() / 4);
    std::memcpy(words.data(), buffer->GetBufferPointer(), words.size() * 4);
    return words;
}

TEST(AssembleShader, FromMemoryGivesTheTokensAndNoMessages) {
    const std::string source = "vs_1_1\ndcl_position v0\nmov oPos, v0\n";
    ID3DXBuffer* shader = nullptr;
    // errors starts out non-null, so the test sees that success writes nullptr into it rather than
    // leaving it untouched.
    ID3DXBuffer* errors = reinterpret_cast<ID3DXBuffer*>(0x1);
    ASSERT_EQ(D3DXAssembleShader(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0, &shader,
                                 &errors),
              D3D_OK);
    EXPECT_EQ(errors, nullptr);
    ASSERT_NE(shader, nullptr);
    // The stream has eight words: the version token first, the 0x0000FFFF end token last, and the
    // dcl and mov instructions between them.
    const std::vector<uint32_t> want = {0xFFFE0101, 0x0000001F, 0x80000000, 0x900F0000,
                                        0x00000001, 0xC00F0000, 0x90E40000, 0x0000FFFF};
    EXPECT_EQ(Words(shader), want);
    const auto* function = static_cast<const DWORD*>(shader->GetBufferPointer());
    EXPECT_EQ(D3DXGetShaderVersion(function), 0xFFFE0101u);
    EXPECT_EQ(D3DXGetShaderSize(function), shader->GetBufferSize());
    shader->Release();
}

TEST(AssembleShader, LengthLimitsTheSourceRead) {
    // Only "ps_2_0\nmov oC0, c0\n" is given; the garbage after it is not read.
    const char source[] = "ps_2_0\nmov oC0, c0\nGARBAGE LINE";
    ID3DXBuffer* shader = nullptr;
    // 19 is the length of "ps_2_0\n" (7) plus "mov oC0, c0\n" (12). The five expected words are
    // the version, mov with its two operands, and the end token.
    ASSERT_EQ(D3DXAssembleShader(source, 19, nullptr, nullptr, 0, &shader, nullptr), D3D_OK);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetBufferSize(), 5u * 4u);
    shader->Release();
}

TEST(AssembleShader, FromMemoryErrorsNameMemory) {
    const std::string source = "vs_1_1\nmov r0, c0\nfoo r0\n";
    // shader starts out non-null, so the test sees that failure writes nullptr into it.
    ID3DXBuffer* shader = reinterpret_cast<ID3DXBuffer*>(0x1);
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXAssembleShader(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0, &shader,
                                 &errors),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(shader, nullptr);
    ASSERT_NE(errors, nullptr);
    // A source given in memory is named "memory" in the messages.
    EXPECT_EQ(Text(errors).rfind("memory(3): error X5002: ", 0), 0u) << Text(errors);
    errors->Release();
}

TEST(AssembleShader, MacrosReachTheAssembler) {
    const std::string source = "vs_1_1\ndcl_position v0\nm4x4 oPos, v0, WORLD\nmov oD0, LIGHT\n";
    // The macro list ends with a {nullptr, nullptr} entry.
    const D3DXMACRO defines[] = {{"WORLD", "c4"}, {"LIGHT", "c8.xyzw"}, {nullptr, nullptr}};
    ID3DXBuffer* shader = nullptr;
    ASSERT_EQ(D3DXAssembleShader(source.data(), static_cast<UINT>(source.size()), defines, nullptr, 0, &shader,
                                 nullptr),
              D3D_OK);
    const std::vector<uint32_t> words = Words(shader);
    // There are 12 words: the version, dcl (3), m4x4 (4), mov (3) and the end token. Words 7 and
    // 10 are the last source operands of m4x4 and mov.
    ASSERT_EQ(words.size(), 12u);
    EXPECT_EQ(words[7], 0xA0E40004u);   // WORLD -> c4
    EXPECT_EQ(words[10], 0xA0E40008u);  // LIGHT -> c8
    shader->Release();
}

TEST(AssembleShader, RefusesNullSource) {
    ID3DXBuffer* shader = nullptr;
    // Both a null source with a nonzero length and a null file name are refused with
    // D3DERR_INVALIDCALL.
    EXPECT_EQ(D3DXAssembleShader(nullptr, 4, nullptr, nullptr, 0, &shader, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXAssembleShaderFromFileA(nullptr, nullptr, nullptr, 0, &shader, nullptr), D3DERR_INVALIDCALL);
}

class AssembleFromFile : public ::testing::Test {
protected:
    // Assembles `name` in the folder; returns the status, the words and the messages.
    HRESULT Assemble(const std::string& name, std::vector<uint32_t>& words, std::string& messages) {
        ID3DXBuffer* shader = nullptr;
        ID3DXBuffer* errors = nullptr;
        // Both buffers are requested, copied out and released here, so callers deal only in
        // vectors and strings.
        const HRESULT hr =
            D3DXAssembleShaderFromFileA(folder_.File(name).c_str(), nullptr, nullptr, 0, &shader, &errors);
        words = shader != nullptr ? Words(shader) : std::vector<uint32_t>{};
        messages = Text(errors);
        if (shader != nullptr) shader->Release();
        if (errors != nullptr) errors->Release();
        return hr;
    }
    // The temporary folder the tests write into. File(name) gives the path used both for writing
    // and for the names expected in messages.
    d3dx_test::TempFolder folder_;
};

TEST_F(AssembleFromFile, ErrorsNameTheFileAndLine) {
    ASSERT_TRUE(d3dx_test::WriteFile(folder_.File("faulty.vsh"),
                                     "vs_1_1\n"
                                     "; comment\n"
                                     "frobnicate r0, c0\n"  // 3
                                     "mov r12, c0\n"        // 4
                                     "mov r0.yx, c0\n"));   // 5
    std::vector<uint32_t> words;
    std::string messages;
    EXPECT_EQ(Assemble("faulty.vsh", words, messages), D3DXERR_INVALIDDATA);
    EXPECT_TRUE(words.empty());
    // Messages name the file by the same path that was passed to D3DXAssembleShaderFromFileA.
    const std::string file = folder_.File("faulty.vsh");
    EXPECT_NE(messages.find(file + "(3): error X5002: "), std::string::npos) << messages;
    EXPECT_NE(messages.find(file + "(4): error X5004: "), std::string::npos) << messages;
    EXPECT_NE(messages.find(file + "(5): error X5005: "), std::string::npos) << messages;
}

TEST_F(AssembleFromFile, MissingFileIsFileNotFound) {
    std::vector<uint32_t> words;
    std::string messages;
    // A missing file gives D3DXERR_FILENOTFOUND, not D3DXERR_INVALIDDATA.
    EXPECT_EQ(Assemble("absent.vsh", words, messages), D3DXERR_FILENOTFOUND);
    EXPECT_TRUE(words.empty());
}

TEST_F(AssembleFromFile, IncludeOpensFilesBesideTheSource) {
    // The included file both defines a macro and holds a def, so the stream shows its instruction
    // in place and TINT resolved in main.psh.
    ASSERT_TRUE(d3dx_test::WriteFile(folder_.File("constants.inc"), "#define TINT c2\ndef c3, 1, 0, 0, 1\n"));
    ASSERT_TRUE(d3dx_test::WriteFile(folder_.File("main.psh"),
                                     "ps_2_0\n#include \"constants.inc\"\nmul r0, TINT, c3\nmov oC0, r0\n"));
    std::vector<uint32_t> words;
    std::string messages;
    ASSERT_EQ(Assemble("main.psh", words, messages), D3D_OK) << messages;
    // The def from constants.inc follows the version token, with destination c3 and values 1, 0,
    // 0, 1 as floats. mul's first source 0xA0E40002 is c2, which is what TINT expands to.
    const std::vector<uint32_t> want = {0xFFFF0200,
                                        0x05000051, 0xA00F0003, 0x3F800000, 0, 0, 0x3F800000,
                                        0x03000005, 0x800F0000, 0xA0E40002, 0xA0E40003,
                                        0x02000001, 0x800F0800, 0x80E40000,
                                        0x0000FFFF};
    EXPECT_EQ(words, want) << asm_test::HexWords(words);
}

TEST_F(AssembleFromFile, ErrorsInsideAnIncludedFileNameThatFile) {
    // The error on the second line of part.inc is reported as part.inc(2), not by its position in
    // top.vsh.
    ASSERT_TRUE(d3dx_test::WriteFile(folder_.File("part.inc"), "mov r0, c0\nmov r0, c999\n"));
    ASSERT_TRUE(d3dx_test::WriteFile(folder_.File("top.vsh"), "vs_1_1\n#include \"part.inc\"\n"));
    std::vector<uint32_t> words;
    std::string messages;
    EXPECT_EQ(Assemble("top.vsh", words, messages), D3DXERR_INVALIDDATA);
    EXPECT_NE(messages.find("part.inc(2): error X5004: "), std::string::npos) << messages;
}

TEST(ShaderSize, WalksInstructionsNotWords) {
    // defi's value 65535 is the end token's bit pattern; the size must not stop there.
    const std::string source = "vs_2_0\ndefi i0, 65535, 0, 0, 0\nmov oPos, c0\n";
    ID3DXBuffer* shader = nullptr;
    ASSERT_EQ(D3DXAssembleShader(source.data(), static_cast<UINT>(source.size()), nullptr, nullptr, 0, &shader,
                                 nullptr),
              D3D_OK);
    const auto* function = static_cast<const DWORD*>(shader->GetBufferPointer());
    // Word 3 is defi's first value, after the version, the opcode and the destination, and here it
    // equals the end token.
    EXPECT_EQ(function[3], 0x0000FFFFu);
    EXPECT_EQ(D3DXGetShaderSize(function), shader->GetBufferSize());
    // There are 11 words: the version, defi with its destination and four values (6), mov with two
    // operands (3), and the end token.
    EXPECT_EQ(D3DXGetShaderSize(function), 11u * 4u);
    shader->Release();
}

TEST(ShaderSize, Version1xStreamsWithoutLengths) {
    // ps_1_1 def value 0x0000FFFF (a denormal) written as words by hand,
    // then tex and the end token: 1 + 6 + 2 + 1 words.
    const DWORD words[] = {0xFFFF0101, 0x00000051, 0xA00F0000, 0x0000FFFF, 0, 0, 0,
                           0x00000042, 0xB00F0000, 0x0000FFFF};
    EXPECT_EQ(D3DXGetShaderSize(words), sizeof words);
    EXPECT_EQ(D3DXGetShaderVersion(words), 0xFFFF0101u);
    // A null function pointer gives 0 for both the size and the version.
    EXPECT_EQ(D3DXGetShaderSize(nullptr), 0u);
    EXPECT_EQ(D3DXGetShaderVersion(nullptr), 0u);
}

TEST(ShaderSize, SkipsComments) {
    // A two-word comment holding the end token's pattern.
    const DWORD words[] = {0xFFFE0200, 0x0002FFFE, 0x0000FFFF, 0x12345678, 0x0000FFFF};
    // The size skips the comment's two payload words, one of which is 0x0000FFFF, and stops only
    // at the last word, for 5 words in all.
    EXPECT_EQ(D3DXGetShaderSize(words), sizeof words);
}

}  // namespace
