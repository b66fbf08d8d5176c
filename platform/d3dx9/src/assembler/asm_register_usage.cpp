/*
 * Tracks, for one program, which registers were declared with dcl, which were defined, the first
 * line on which each register needing a dcl was used, and the labels called. Declare and Define
 * refuse duplicates as they come, while Use and Call only record. Undeclared is run after every
 * line has been seen, because a dcl or a label may come after the first use of what it names.
 */
#include "assembler/asm_register_usage.h"

#include <algorithm>
#include <string>

#include "assembler/asm_registers.h"

namespace ossiant::d3dx9 {

using asm_encoding::RegType;

bool RegisterUsage::NeedsDeclaration(RegType type) const {
    if (version_.vertex()) {
        return type == RegType::Input ||
               (version_.AtLeast(3, 0) && (type == RegType::TexCrdOrOutput || type == RegType::Sampler));
    }
    // Pixel shaders below 2.0 need no dcl for any register, so none of their uses is recorded.
    if (!version_.AtLeast(2, 0)) return false;
    return type == RegType::Input || type == RegType::Sampler ||
           (!version_.AtLeast(3, 0) && type == RegType::AddrOrTexture);
}

bool RegisterUsage::Declare(RegType type, uint32_t number, uint8_t usage, uint8_t usageIndex, OperandError& error) {
    // The duplicate register check comes first, so "dcl v0" written twice reports the register
    // rather than the usage.
    if (declared_.count({type, number}) != 0) {
        error = {AsmError::Declaration, RegisterText(version_, type, number) + " is declared twice"};
        return false;
    }
    // A semantic names one input or output of a file; samplers, vPos and
    // vFace carry none.
    const bool semantic = type != RegType::Sampler && type != RegType::Misc &&
                          (version_.vertex() || version_.AtLeast(3, 0));
    if (semantic && semantics_.count({type, usage, usageIndex}) != 0) {
        error = {AsmError::Declaration, "the same usage and index are declared twice"};
        return false;
    }
    // Nothing is recorded until both checks pass, so a refused dcl leaves no trace.
    declared_.insert({type, number});
    if (semantic) semantics_.insert({type, usage, usageIndex});
    return true;
}

bool RegisterUsage::Define(RegType type, uint32_t number, OperandError& error) {
    if (!defined_.insert({type, number}).second) {
        error = {AsmError::Declaration, RegisterText(version_, type, number) + " is defined twice"};
        return false;
    }
    return true;
}

void RegisterUsage::Use(RegType type, uint32_t number, uint32_t count, uint32_t line) {
    if (!NeedsDeclaration(type)) return;
    // emplace keeps a line already stored, so each register keeps its first use; a count of 2 on
    // v0 records v0 and v1.
    for (uint32_t i = 0; i < count; ++i) firstUse_.emplace(std::make_pair(type, number + i), line);
}

std::vector<LineError> RegisterUsage::Undeclared() const {
    std::vector<LineError> out;
    for (const auto& [reg, line] : firstUse_) {
        if (declared_.count(reg) != 0) continue;
        out.push_back({line, {AsmError::Declaration,
                              RegisterText(version_, reg.first, reg.second) + " is used without a dcl"}});
    }
    for (const auto& [label, line] : calls_) {
        if (defined_.count({RegType::Label, label}) != 0) continue;
        out.push_back({line, {AsmError::FlowControl, "label l" + std::to_string(label) + " is called but not defined"}});
    }
    // The maps yield entries in key order; the stable sort by line puts messages in line order and
    // keeps that order on a shared line.
    std::stable_sort(out.begin(), out.end(), [](const LineError& a, const LineError& b) { return a.line < b.line; });
    return out;
}

}  // namespace ossiant::d3dx9
