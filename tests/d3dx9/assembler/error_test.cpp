// Faulty sources: each error names its line and carries its code, the
// assembly fails with D3DXERR_INVALIDDATA and hands back no tokens, and
// later lines are still checked.
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "assembler/assembler.h"
#include "assembler_test_support.h"

namespace {

// One table row is a source that must fail, the line its single message must name, and the code
// that message must carry. The instantiation also uses name as the test's suffix, so each name
// must be a unique identifier.
struct ErrorCase {
    const char* name;
    const char* source;
    unsigned line;     // where the error is reported
    const char* code;  // "X5002"
};

// gtest prints parameters through this in failure output, and printing only the name keeps
// multi-line sources out of the report.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const ErrorCase kErrors[] = {
    // Unknown or unsupported instructions.
    {"unknown_instruction", "vs_1_1\nmov r0, c0\nfoo r0, c0\n", 3, "X5002"},
    {"misspelt_instruction", "ps_2_0\ntexlod r0, t0, s0\n", 2, "X5002"},
    {"pow_not_in_vs11", "vs_1_1\npow r0, c0.x, c1.x\n", 2, "X5003"},
    {"texld_not_in_ps11", "ps_1_1\ntexld r0, t0\n", 2, "X5003"},
    {"texbem_not_in_ps20", "ps_2_0\ntexbem t1, t0\n", 2, "X5003"},
    {"break_not_in_vs20", "vs_2_0\nrep i0\nbreak\nendrep\n", 3, "X5003"},
    {"lit_not_in_pixel_shaders", "ps_2_0\nlit r0, c0\n", 2, "X5003"},
    {"comparison_on_plain_instruction", "vs_2_x\nmov_gt r0, c0\n", 2, "X5008"},
    {"setp_without_comparison", "vs_2_x\nsetp p0, c0, c1\n", 2, "X5008"},
    // Registers the version does not have.
    {"r12_in_vs11", "vs_1_1\nmov r12, c0\n", 2, "X5004"},
    {"c256_in_vs20", "vs_2_0\nmov r0, c256\n", 2, "X5004"},
    {"v16_in_vs11", "vs_1_1\ndcl_position v16\n", 2, "X5004"},
    {"r2_in_ps11", "ps_1_1\nmov r2, v0\n", 2, "X5004"},
    {"c8_in_ps14", "ps_1_4\nmov r0, c8\n", 2, "X5004"},
    {"t8_in_ps20", "ps_2_0\ndcl t8\n", 2, "X5004"},
    {"vFace_before_ps30", "ps_2_0\nmov r0, vFace\n", 2, "X5004"},
    {"oPos_in_vs30", "vs_3_0\nmov oPos, c0\n", 2, "X5004"},
    {"i0_in_vs11", "vs_1_1\nrep i0\n", 2, "X5003"},
    {"huge_register_number", "vs_1_1\nmov r99999999999999999999, c0\n", 2, "X5004"},
    {"unknown_register", "vs_1_1\nmov q0, c0\n", 2, "X5004"},
    {"relative_offset_past_the_file", "vs_2_0\nmova a0.x, c0.x\nmov r0, c[a0.x + 300]\n", 3, "X5004"},
    {"matrix_rows_past_the_file", "vs_1_1\nm4x4 r0, c0, c254\n", 2, "X5004"},
    // Write masks and swizzles.
    {"mask_out_of_order", "vs_1_1\nmov r0.yx, c0\n", 2, "X5005"},
    {"mask_repeated", "vs_1_1\nmov r0.xx, c0\n", 2, "X5005"},
    {"mask_bad_letter", "vs_1_1\nmov r0.xq, c0\n", 2, "X5005"},
    {"mask_mixed_sets", "vs_1_1\nmov r0.xg, c0\n", 2, "X5005"},
    {"swizzle_too_long", "vs_1_1\nmov r0, c0.xyzwx\n", 2, "X5007"},
    {"swizzle_bad_letter", "vs_1_1\nmov r0, c0.q\n", 2, "X5007"},
    {"a0_without_component_in_vs20", "vs_2_0\nmova a0.x, c0.x\nmov r0, c[a0]\n", 3, "X5007"},
    {"a0_y_in_vs11", "vs_1_1\nmov a0.x, c0.x\nmov r0, c[a0.y]\n", 3, "X5007"},
    // Operand counts.
    {"too_few_operands", "vs_1_1\nadd r0, c0\n", 2, "X5006"},
    {"too_many_operands", "vs_1_1\nmov r0, c0, c1\n", 2, "X5006"},
    {"operand_on_nop", "vs_1_1\nnop r0\n", 2, "X5006"},
    {"sincos_without_constants_in_vs20", "vs_2_0\nsincos r0.xy, c0.x\n", 2, "X5006"},
    {"def_with_three_values", "vs_1_1\ndef c0, 1, 2, 3\n", 2, "X5006"},
    // Modifiers.
    {"shift_outside_ps1x", "ps_2_0\nadd_x2 r0, c0, c1\n", 2, "X5008"},
    {"sat_in_vs11", "vs_1_1\nadd_sat r0, c0, c1\n", 2, "X5008"},
    {"bx2_in_vertex_shader", "vs_1_1\nmov r0, c0_bx2\n", 2, "X5008"},
    {"x8_before_ps14", "ps_1_1\nmov_x8 r0, v0\n", 2, "X5008"},
    {"two_shifts", "ps_1_4\nmov_x2_d2 r0, c0\n", 2, "X5008"},
    {"unknown_source_modifier", "ps_1_1\nmov r0, v0_foo\n", 2, "X5008"},
    {"complement_in_ps20", "ps_2_0\nmov r0, 1-c0\n", 2, "X5008"},
    {"not_on_a_float_register", "vs_2_0\nmov r0, !c0\n", 2, "X5008"},
    {"pp_in_vertex_shader", "vs_2_0\nmov_pp r0, c0\n", 2, "X5008"},
    {"predicate_in_vs20", "vs_2_0\n(p0) mov r0, c0\n", 2, "X5008"},
    {"sat_on_instruction_without_destination", "ps_2_x\nret_sat\n", 2, "X5008"},
    {"sat_on_frc", "vs_3_0\nfrc_sat r0, c0\n", 2, "X5008"},
    {"sat_on_texld", "ps_2_0\ndcl t0\ndcl_2d s0\ntexld_sat r0, t0, s0\n", 4, "X5008"},
    {"sat_on_ps20_output", "ps_2_0\nmov_sat oC0, c0\n", 2, "X5008"},
    {"shift_on_ps11_texture_instruction", "ps_1_1\ntex_x2 t0\n", 2, "X5008"},
    {"sincos_writing_z", "vs_3_0\nsincos r0.xyz, c0.x\n", 2, "X5005"},
    {"sincos_whole_register", "ps_2_0\nsincos r0, c0.x, c1, c2\n", 2, "X5005"},
    {"bem_whole_register", "ps_1_4\nbem r0, c0, r1\n", 2, "X5005"},
    {"crs_writing_w", "vs_2_0\ncrs r0, c0, c1\n", 2, "X5005"},
    // Operands of the wrong kind.
    {"sgn_scratch_registers_alike", "vs_2_0\nsgn r0, c0, r1, r1\n", 2, "X5010"},
    {"sgn_scratch_constant", "vs_2_0\nsgn r0, c0, c1, r1\n", 2, "X5010"},
    {"sincos_coefficients_in_temporaries", "vs_2_0\nsincos r0.xy, c0.x, r1, r2\n", 2, "X5010"},
    {"write_to_a_constant", "vs_1_1\nmov c0, r0\n", 2, "X5010"},
    {"write_to_an_input", "ps_2_0\ndcl t0\nmov t0, c0\n", 3, "X5010"},
    {"sampler_missing_in_texld", "ps_2_0\ndcl t0\ndcl t1\ntexld r0, t0, t1\n", 4, "X5010"},
    {"mov_to_a0_in_vs20", "vs_2_0\nmov a0.x, c0.x\n", 2, "X5010"},
    {"mova_in_vs11", "vs_1_1\nmova a0.x, c0.x\n", 2, "X5003"},
    {"relative_in_pixel_shader", "ps_2_0\nmov r0, c[a0.x]\n", 2, "X5010"},
    {"sampler_as_plain_source", "ps_2_0\ndcl_2d s0\nmov r0, s0\n", 3, "X5010"},
    {"def_of_a_temporary", "vs_1_1\ndef r0, 1, 2, 3, 4\n", 2, "X5010"},
    {"ps11_tex_into_temporary", "ps_1_1\ntex r0\n", 2, "X5010"},
    {"setp_into_temporary", "vs_2_x\nsetp_gt r0, c0, c1\n", 2, "X5010"},
    // Flow control.
    {"endif_without_if", "vs_2_0\nendif\n", 2, "X5011"},
    {"if_left_open", "vs_2_0\nif b0\nmov r0, c0\n", 3, "X5011"},
    {"endloop_closes_rep", "vs_2_0\nrep i0\nendloop\nendrep\n", 3, "X5011"},
    {"break_outside_a_loop", "vs_2_x\nbreak\n", 2, "X5011"},
    {"label_inside_a_block", "vs_2_0\nrep i0\nlabel l0\nendrep\n", 3, "X5011"},
    {"phase_twice", "ps_1_4\nphase\nphase\n", 3, "X5011"},
    {"call_of_undefined_label", "vs_2_0\ncall l3\nret\n", 2, "X5011"},
    {"label_defined_twice", "vs_2_0\ncall l0\nret\nlabel l0\nret\nlabel l0\nret\n", 6, "X5013"},
    // Declarations the runtime needs, and repeats.
    {"vs_input_used_without_dcl", "vs_1_1\nmov oPos, v0\n", 2, "X5013"},
    {"matrix_row_without_dcl", "vs_1_1\ndcl_position v0\nm3x2 r0.xy, c0, v0\n", 3, "X5013"},
    {"ps20_texture_without_dcl", "ps_2_0\nmov oC0, t0\n", 2, "X5013"},
    {"sampler_without_dcl", "ps_2_0\ndcl t0\ntexld r0, t0, s0\n", 3, "X5013"},
    {"vs30_output_without_dcl", "vs_3_0\nmov o2, c0\n", 2, "X5013"},
    {"register_declared_twice", "vs_1_1\ndcl_position v0\ndcl_normal v0\n", 3, "X5013"},
    {"semantic_declared_twice", "vs_1_1\ndcl_position v0\ndcl_position v1\n", 3, "X5013"},
    {"constant_defined_twice", "vs_1_1\ndef c0, 1, 1, 1, 1\ndef c0, 0, 0, 0, 0\n", 3, "X5013"},
    // Co-issue.
    {"coissue_in_vertex_shader", "vs_1_1\nmov r0, c0\n+mov r1, c1\n", 3, "X5014"},
    {"coissue_first", "ps_1_1\n+mov r0, v0\n", 2, "X5014"},
    {"coissue_after_tex", "ps_1_1\ntex t0\n+mov r0.a, t0\n", 3, "X5014"},
    // Declarations.
    {"vs_input_without_usage", "vs_1_1\ndcl v0\n", 2, "X5013"},
    {"foreign_usage_on_ps20_texture", "ps_2_0\ndcl_normal0 t0\n", 2, "X5013"},
    {"texcoord_usage_on_ps20_colour", "ps_2_0\ndcl_texcoord0 v0\n", 2, "X5013"},
    {"sampler_without_type", "ps_2_0\ndcl s0\n", 2, "X5013"},
    {"unknown_usage", "vs_1_1\ndcl_colour v0\n", 2, "X5013"},
    {"usage_index_too_large", "vs_1_1\ndcl_texcoord16 v0\n", 2, "X5013"},
    {"dcl_in_ps11", "ps_1_1\ndcl t0\n", 2, "X5003"},
    {"temporary_declared", "vs_1_1\ndcl_position r0\n", 2, "X5013"},
    // Syntax.
    {"missing_comma", "vs_1_1\nmov r0 c0\n", 2, "X5009"},
    {"unclosed_relative_address", "vs_1_1\nmov a0.x, c0.x\nmov r0, c[a0.x\n", 3, "X5009"},
    {"stray_character", "vs_1_1\nmov r0, c0 @\n", 2, "X5009"},
    {"defi_with_fraction", "vs_2_0\ndefi i0, 1.5, 0, 0, 0\n", 2, "X5009"},
    {"defb_with_number", "vs_2_0\ndefb b0, 7\n", 2, "X5009"},
    {"text_after_version", "vs_1_1 mov\nmov r0, c0\n", 1, "X5009"},
    // Versions.
    {"missing_version", "mov r0, c0\n", 1, "X5001"},
    {"unknown_version", "; comment first\nvs_4_0\nmov r0, c0\n", 2, "X5001"},
    {"ps_1_0_unsupported", "ps_1_0\nmov r0, v0\n", 1, "X5001"},
    {"empty_program", "\n; only a comment\n", 2, "X5001"},
};

// An empty fixture, where TestWithParam supplies GetParam for each row of kErrors.
class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, ReportsTheLineAndCode) {
    const ErrorCase& c = GetParam();
    const asm_test::Assembled out = asm_test::AssembleText(c.source);
    // A failed assembly must hand back no tokens at all, not a partial stream.
    EXPECT_EQ(out.hr, D3DXERR_INVALIDDATA);
    EXPECT_TRUE(out.tokens.empty());
    const std::string prefix = "test.asm(" + std::to_string(c.line) + "): error " + c.code + ": ";
    EXPECT_EQ(out.messages.rfind(prefix, 0), 0u) << out.messages;
    // One message, ending with a newline.
    EXPECT_EQ(std::count(out.messages.begin(), out.messages.end(), '\n'), 1) << out.messages;
}

// The lambda names each instance after ErrorCase::name, so a failure reads as something like
// Assembler/ErrorTable.ReportsTheLineAndCode/mask_repeated.
INSTANTIATE_TEST_SUITE_P(Assembler, ErrorTable, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Splits text at each '\n'. getline drops the separators and adds no empty entry after a final
// newline, so "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The assembler keeps checking after an error. Four faulty lines give four messages in source
// order, and the good lines between them add none.
TEST(AssemblerErrors, EveryFaultyLineIsReportedInOrder) {
    const asm_test::Assembled out = asm_test::AssembleText(
        "vs_1_1\n"
        "mov r0, c0\n"
        "foo r0, c0\n"       // 3: unknown instruction
        "mov r0, c0\n"
        "mov r12, c0\n"      // 5: register
        "mov r0.yx, c0\n"    // 6: mask
        "add r0, c0\n"       // 7: operand count
        "mov r1, c1\n");
    EXPECT_EQ(out.hr, D3DXERR_INVALIDDATA);
    const auto lines = Lines(out.messages);
    ASSERT_EQ(lines.size(), 4u) << out.messages;
    // Captures the line number and the four digits after X, so each message is checked for its
    // shape, its place and its code.
    const std::regex format(R"(^test\.asm\((\d+)\): error X(\d{4}): .+$)");
    // Rows are matched to lines by index, so the test also fails if correct messages come out in a
    // different order.
    const char* want[4][2] = {{"3", "5002"}, {"5", "5004"}, {"6", "5005"}, {"7", "5006"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        // ASSERT stops the loop on a malformed line, before m[1] and m[2] would be read from a
        // failed match.
        ASSERT_TRUE(std::regex_match(lines[i], m, format)) << lines[i];
        EXPECT_EQ(m[1], want[i][0]) << lines[i];
        EXPECT_EQ(m[2], want[i][1]) << lines[i];
    }
}

// Each message quotes the offending text: the unknown name in quotes, the register, the mask with
// its dot, or the version that lacks the instruction.
TEST(AssemblerErrors, MessagesNameWhatIsWrong) {
    EXPECT_NE(asm_test::AssembleText("vs_1_1\nfrob r0, c0\n").messages.find("'frob'"), std::string::npos);
    EXPECT_NE(asm_test::AssembleText("vs_1_1\nmov r12, c0\n").messages.find("r12"), std::string::npos);
    EXPECT_NE(asm_test::AssembleText("vs_1_1\nmov r0, c256\n").messages.find("c256"), std::string::npos);
    EXPECT_NE(asm_test::AssembleText("vs_1_1\nmov r0.yx, c0\n").messages.find(".yx"), std::string::npos);
    EXPECT_NE(asm_test::AssembleText("ps_1_1\npow r0, c0, c1\n").messages.find("ps_1_1"), std::string::npos);
}

TEST(AssemblerErrors, PlacesComeFromTheOriginsOfEachLine) {
    // Lines pulled in by #include keep their own file and line.
    asm_test::Assembled out;
    {
        ossiant::d3dx9::PreprocessedSource source;
        source.text = "ps_2_0\nmov r0, c0\nbad r0\n";
        source.origins = {{"main.psh", 1}, {"lib.inc", 7}, {"lib.inc", 8}};
        out.hr = ossiant::d3dx9::AssembleProgram(source, 0, out.tokens, out.messages);
    }
    EXPECT_EQ(out.hr, D3DXERR_INVALIDDATA);
    EXPECT_EQ(out.messages.rfind("lib.inc(8): error X5002: ", 0), 0u) << out.messages;
}

TEST(AssemblerErrors, UndeclaredRegistersAreReportedAtTheirFirstUse) {
    const asm_test::Assembled out = asm_test::AssembleText(
        "ps_2_0\n"
        "dcl t0\n"
        "mov r0, t1\n"     // 3
        "mov r1, t1\n"
        "mov r2, v1\n"     // 5
        "mov oC0, r0\n");
    EXPECT_EQ(out.hr, D3DXERR_INVALIDDATA);
    // The whole message text is compared, so any extra message fails the test.
    EXPECT_EQ(out.messages,
              "test.asm(3): error X5013: t1 is used without a dcl\n"
              "test.asm(5): error X5013: v1 is used without a dcl\n");
}

TEST(AssemblerErrors, Ps1xAndDeclaredProgramsNeedNoMore) {
    // ps 1.x has no dcl; vPos and vFace carry no usage, so both may be declared.
    EXPECT_EQ(asm_test::AssembleText("ps_1_3\ntex t0\nmov r0, t0\n").hr, S_OK);
    // Declaring vPos and vFace without a usage suffix is accepted in ps_3_0, and so is reading
    // them afterwards.
    EXPECT_EQ(asm_test::AssembleText("ps_3_0\ndcl vPos.xy\ndcl vFace\nadd oC0, vPos.x, vFace\n").hr, S_OK);
}

// 5000 unknown-instruction lines would give 5000 messages. The assembler must stop somewhere
// between 10 and 500 lines, and its last line must say "too many errors".
TEST(AssemblerErrors, ErrorCountIsBounded) {
    std::string source = "vs_1_1\n";
    for (int i = 0; i < 5000; ++i) source += "bogus r0\n";
    const asm_test::Assembled out = asm_test::AssembleText(source);
    EXPECT_EQ(out.hr, D3DXERR_INVALIDDATA);
    const auto lines = Lines(out.messages);
    EXPECT_GT(lines.size(), 10u);
    EXPECT_LT(lines.size(), 500u);
    EXPECT_NE(lines.back().find("too many errors"), std::string::npos);
}

// A 100000-character unknown name is quoted only by its start, and the whole message text stays
// under 400 bytes.
TEST(AssemblerErrors, LongSourceTextIsNotQuotedWhole) {
    const std::string name(100000, 'q');
    const asm_test::Assembled out = asm_test::AssembleText("vs_1_1\n" + name + " r0, c0\n");
    EXPECT_EQ(out.hr, D3DXERR_INVALIDDATA);
    EXPECT_EQ(out.messages.rfind("test.asm(2): error X5002: unknown instruction 'qqq", 0), 0u);
    EXPECT_LT(out.messages.size(), 400u);
}

// 40000 nops in vs_3_0 make the assembly fail with X5012, which is reported somewhere in the
// messages.
TEST(AssemblerErrors, InstructionCountIsBounded) {
    std::string source = "vs_3_0\n";
    for (int i = 0; i < 40000; ++i) source += "nop\n";
    const asm_test::Assembled out = asm_test::AssembleText(source);
    EXPECT_EQ(out.hr, D3DXERR_INVALIDDATA);
    EXPECT_NE(out.messages.find("error X5012"), std::string::npos);
}

// AssembleProgram empties a tokens vector that already held {1, 2, 3}. It appends to messages, so
// the caller's earlier text stays in front of the new error.
TEST(AssemblerErrors, MessagesAreAppendedToWhatTheCallerHas) {
    ossiant::d3dx9::PreprocessedSource source;
    source.text = "vs_1_1\nbad\n";
    source.origins = {{"a", 1}, {"a", 2}};
    std::vector<DWORD> tokens{1, 2, 3};
    std::string messages = "a(0): warning: earlier\n";
    EXPECT_EQ(ossiant::d3dx9::AssembleProgram(source, 0, tokens, messages), D3DXERR_INVALIDDATA);
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(messages.rfind("a(0): warning: earlier\na(2): error X5002", 0), 0u) << messages;
}

}  // namespace
