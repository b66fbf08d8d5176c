/*
 * Defines the capability tables that DeviceSections hands out, and the functions that judge and
 * print each item against a device's D3DCAPS9. Small constexpr builders (Feature, TreeOnly, Pair
 * and the wrappers that change one more field) assemble each CapsItem, so one table row holds its
 * tree text, report text, condition and value. Sections point at the item tables and shader groups
 * through spans over static arrays, which live for the whole program. A caller asks ItemShows or
 * GroupShows whether something appears, then TreeText or ReportText for its words; both go through
 * FormatValue and Fill, and format queries go to the caller's FormatCheck through
 * AnswerFormatQuery.
 */
#include "caps_items.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace capscope {
namespace {

using ossiant::framework::DeviceInfo;

// A field of the caps as a number (see CapsGetter).
#define CAPS(field) [](const D3DCAPS9& caps) -> double { return caps.field; }

// The threshold for ValueStyle::Unlimited and PsRange is strictly greater: 65536 itself still
// prints as a number, while 70000 prints as "Unlimited" or in %e.
constexpr double kUnlimitedAbove = 65536.0;

// An empty condition is Show::Always, so such an item shows unless a group's minVersion hides it.
constexpr CapsCondition Always() { return {}; }
// Shows when any bit of `mask` is set in the named field, e.g. DevCaps with D3DDEVCAPS_PUREDEVICE.
constexpr CapsCondition Has(DWORD D3DCAPS9::*field, DWORD mask) { return {Show::Bits, {field, mask}}; }
// Strictly greater: Above(CAPS(MaxPointSize), 1.0) hides a point size of exactly 1.0 and shows
// 1.5.
constexpr CapsCondition Above(CapsGetter subject, double limit) {
    return {Show::Above, {}, subject, limit, FormatQuery::None};
}
// Only `query` matters; ItemShows answers it through the FormatCheck, so such items hide when no
// check is given.
constexpr CapsCondition Supported(FormatQuery query) { return {Show::Supported, {}, nullptr, 0, query}; }

// A feature: a text under a condition, the same in the tree and the report.
constexpr CapsItem Feature(const char* text, CapsCondition when) {
    // Tree and report get the same pointer, so a "%s" in the text is filled with the item's value
    // in both; the value stays None unless set afterwards, as the anisotropy entry does.
    CapsItem item;
    item.tree = text;
    item.row = ReportRow::Feature;
    item.report = text;
    item.when = when;
    return item;
}

// A feature the report leaves out.
constexpr CapsItem TreeOnly(const char* tree, CapsCondition when, CapsValue value = {}) {
    // Leaves `row` as ReportRow::None and `report` null, so ReportText gives an empty string; the
    // tree text may still carry a value.
    CapsItem item;
    item.tree = tree;
    item.when = when;
    item.value = value;
    return item;
}

// A value: the tree shows it inside its text, the report as a label and a
// cell.
constexpr CapsItem Pair(const char* tree, const char* label, CapsValue value, CapsCondition when = Always(),
                        CellType cellType = CellType::Number, const char* cell = "%s") {
    // The defaults give a number cell showing just the value; the shader flow-control rows pass
    // CellType::Text with a "Max depth: %s" cell instead.
    CapsItem item;
    item.tree = tree;
    item.row = ReportRow::Pair;
    item.report = label;
    item.cell = cell;
    item.cellType = cellType;
    item.when = when;
    item.value = value;
    return item;
}

// Each wrapper takes the item by value and returns a changed copy, so they nest around any builder
// inside a constexpr table entry.
constexpr CapsItem BlankRowBefore(CapsItem item) {
    item.blankRowBefore = true;
    return item;
}

// Only matters inside a shader group: ItemShows compares it with the group version it is given, so
// a VS 3.0 row hides for a device reporting 2.0.
constexpr CapsItem FromVersion(DWORD version, CapsItem item) {
    item.minVersion = version;
    return item;
}

// The upgraded text replaces both tree and report text when these extra bits are set; the item's
// own condition still decides whether it shows.
constexpr CapsItem Upgraded(CapsItem item, CapsBits upgrade, const char* text) {
    item.upgrade = upgrade;
    item.upgraded = text;
    return item;
}

// Value builders leave `second` null; only ValueStyle::Size reads it.
constexpr CapsValue Integer(CapsGetter get) { return {ValueStyle::Integer, get, nullptr}; }
constexpr CapsValue Unlimited(CapsGetter get) { return {ValueStyle::Unlimited, get, nullptr}; }

// Entries made with TreeOnly have no report row; BlankRowBefore marks where the report starts a
// new block.
const CapsItem kCapabilities[] = {
    Feature("Hardware rasterization", Has(&D3DCAPS9::DevCaps, D3DDEVCAPS_HWRASTERIZATION)),
    Feature("Hardware TCL", Has(&D3DCAPS9::DevCaps, D3DDEVCAPS_HWTRANSFORMANDLIGHT)),
    Feature("Pure Device", Has(&D3DCAPS9::DevCaps, D3DDEVCAPS_PUREDEVICE)),
    BlankRowBefore(Pair("Max Active Lights: %s", "Max Active Lights", Unlimited(CAPS(MaxActiveLights)))),
    Pair("Max Primitive Count: %s", "Max Primitive Count", Integer(CAPS(MaxPrimitiveCount))),
    Pair("Max Vertex Index: %s", "Max Vertex Index", Integer(CAPS(MaxVertexIndex))),
    Pair("Max Streams: %s", "Max Streams", Integer(CAPS(MaxStreams))),
    Pair("Max Vertex Blend Matrixes: %s", "Max Vertex Blend Matrixes", Integer(CAPS(MaxVertexBlendMatrices))),
    TreeOnly("Max Vertex Blend Matrix Index: %s )", Above(CAPS(MaxVertexBlendMatrices), 0),
             Integer(CAPS(MaxVertexBlendMatrixIndex))),
    Pair("Point Sprites (Max Size: %s)", "Point Sprites (Max Size)", {ValueStyle::Tenths, CAPS(MaxPointSize)},
         Above(CAPS(MaxPointSize), 1.0)),
    Pair("User Clip Planes (Max Planes: %s)", "User Clip Planes (Max Planes)", Integer(CAPS(MaxUserClipPlanes)),
         Above(CAPS(MaxUserClipPlanes), 0)),
    TreeOnly("Full-Color Cursor", Has(&D3DCAPS9::CursorCaps, D3DCURSORCAPS_COLOR)),
    BlankRowBefore(Feature("Depth Bias", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_DEPTHBIAS))),
    Feature("Hidden Surface Removal", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_ZBUFFERLESSHSR)),
    Feature("W-Buffer", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_WBUFFER)),
    Feature("Scissor Test", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_SCISSORTEST)),
    Feature("Two-Sided Stencil", Has(&D3DCAPS9::StencilCaps, D3DSTENCILCAPS_TWOSIDED)),
    Feature("Hardware Shadow Buffers", Supported(FormatQuery::ShadowBuffers)),
    TreeOnly("MRT/MET ( Max simultaneous render targets: %s)", Above(CAPS(NumSimultaneousRTs), 1),
             Integer(CAPS(NumSimultaneousRTs))),
};

// The Size value prints width and height, e.g. "4096x4096"; FormatValue marks it as not a number,
// hence the Text cell.
const CapsItem kTextures[] = {
    Pair("Max Texture Size: %s", "Max Texture Size",
         {ValueStyle::Size, CAPS(MaxTextureWidth), CAPS(MaxTextureHeight)}, Always(), CellType::Text),
    Pair("Multi Texturing (Max Textures: %s)", "Multi Texturing (Max Textures)",
         Integer(CAPS(MaxSimultaneousTextures)), Above(CAPS(MaxSimultaneousTextures), 1)),
    BlankRowBefore(Feature("Mip Mapping", Has(&D3DCAPS9::TextureCaps, D3DPTEXTURECAPS_MIPMAP))),
    Feature("Bilinear Texture Filtering", Has(&D3DCAPS9::TextureFilterCaps, D3DPTFILTERCAPS_MINFLINEAR)),
    // Trilinear filtering needs mip maps and nothing more.
    Feature("Trilinear Texture Filtering", Has(&D3DCAPS9::TextureCaps, D3DPTEXTURECAPS_MIPMAP)),
    [] {
        // Built in a lambda because the report pattern differs from the tree pattern while both
        // still take the value; Feature alone gives them one shared text.
        CapsItem item = Feature("Anisotropic Texture Filtering (Max Anisotropy: %s)", Above(CAPS(MaxAnisotropy), 1));
        item.report = "Anisotropic Texture Filtering (Max: %s)";
        item.value = Integer(CAPS(MaxAnisotropy));
        return item;
    }(),
    Feature("Pyramidal Texture Filtering", Has(&D3DCAPS9::TextureFilterCaps, D3DPTFILTERCAPS_MAGFPYRAMIDALQUAD)),
    Feature("Gaussian Quad Texture Filtering", Has(&D3DCAPS9::TextureFilterCaps, D3DPTFILTERCAPS_MAGFGAUSSIANQUAD)),
    Feature("Cube Mapping", Has(&D3DCAPS9::TextureCaps, D3DPTEXTURECAPS_CUBEMAP)),
    Feature("3D Textures", Has(&D3DCAPS9::TextureCaps, D3DPTEXTURECAPS_VOLUMEMAP)),
    Feature("Projected Textures", Has(&D3DCAPS9::TextureCaps, D3DPTEXTURECAPS_PROJECTED)),
    TreeOnly("Non Power of Two Size", Has(&D3DCAPS9::TextureCaps, D3DPTEXTURECAPS_NONPOW2CONDITIONAL)),
    TreeOnly("sRGB Textures", Supported(FormatQuery::SrgbTextures)),
    Feature("Floating Point Textures", Supported(FormatQuery::FloatTextures)),
    Feature("Compressed Textures", Supported(FormatQuery::CompressedTextures)),
};

// Each row is a plain RasterCaps bit test with no value.
const CapsItem kFog[] = {
    Feature("Fog Table", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_FOGTABLE)),
    Feature("Vertex Fog", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_FOGVERTEX)),
    Feature("Range-Based Fog", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_FOGRANGE)),
    Feature("W-Based Fog", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_WFOG)),
    Feature("Z-Based Fog", Has(&D3DCAPS9::RasterCaps, D3DPRASTERCAPS_ZFOG)),
};

// The first two rows have minVersion 0 and show for any version that shows the group; the 2.0 and
// 3.0 rows need the group's version to reach theirs.
const CapsItem kVertexShaderItems[] = {
    Pair("Max instruction count: %s", "Max VS instruction count", Unlimited(CAPS(MaxVShaderInstructionsExecuted))),
    Pair("Max constants: %s", "Max VS constants", Integer(CAPS(MaxVertexShaderConst))),
    FromVersion(D3DVS_VERSION(2, 0),
                Pair("VS.2.0 static flow contol (Max depth: %s)", "VS.2.0 static flow contol",
                     Integer(CAPS(VS20Caps.StaticFlowControlDepth)), Above(CAPS(VS20Caps.StaticFlowControlDepth), 0),
                     CellType::Text, "Max depth: %s")),
    FromVersion(D3DVS_VERSION(2, 0),
                Pair("VS.2.0 dynamic flow contol (Max depth: %s)", "VS.2.0 dynamic flow contol",
                     Integer(CAPS(VS20Caps.DynamicFlowControlDepth)),
                     Above(CAPS(VS20Caps.DynamicFlowControlDepth), 0), CellType::Text, "Max depth: %s")),
    FromVersion(D3DVS_VERSION(2, 0), Pair("VS.2.0 temporary registers: %s", "VS.2.0 temporary registers",
                                          Integer(CAPS(VS20Caps.NumTemps)), Above(CAPS(VS20Caps.NumTemps), 0))),
    FromVersion(D3DVS_VERSION(3, 0), Pair("VS.3.0 instruction slots: %s", "VS.3.0 instruction slots",
                                          Integer(CAPS(MaxVertexShader30InstructionSlots)))),
};

// Max PS.1.x value uses PsRange: above 65536 it prints in %e, otherwise with one decimal, and both
// count as numbers.
const CapsItem kPixelShaderItems[] = {
    Pair("Max instruction count: %s", "Max PS instruction count", Unlimited(CAPS(MaxPShaderInstructionsExecuted))),
    Pair("Max PS.1.x value: %s", "Max PS.1.x value", {ValueStyle::PsRange, CAPS(PixelShader1xMaxValue)}),
    FromVersion(D3DPS_VERSION(2, 0),
                Pair("PS.2.0 static flow contol (Max depth: %s)", "PS.2.0 static flow contol",
                     Integer(CAPS(PS20Caps.StaticFlowControlDepth)), Above(CAPS(PS20Caps.StaticFlowControlDepth), 0),
                     CellType::Text, "Max Depth: %s")),
    FromVersion(D3DPS_VERSION(2, 0),
                Pair("PS.2.0 dynamic flow contol (Max depth: %s)", "PS.2.0 dynamic flow contol",
                     Integer(CAPS(PS20Caps.DynamicFlowControlDepth)),
                     Above(CAPS(PS20Caps.DynamicFlowControlDepth), 0), CellType::Text, "Max Depth: %s")),
    FromVersion(D3DPS_VERSION(2, 0), Pair("PS.2.0 temporary registers: %s", "PS.2.0 temporary registers",
                                          Integer(CAPS(PS20Caps.NumTemps)), Above(CAPS(PS20Caps.NumTemps), 0))),
    FromVersion(D3DPS_VERSION(2, 0),
                Pair("PS.2.0 instruction slots: %s", "PS.2.0 instruction slots",
                     Integer(CAPS(PS20Caps.NumInstructionSlots)), Above(CAPS(PS20Caps.NumInstructionSlots), 0))),
    FromVersion(D3DPS_VERSION(3, 0), Pair("PS.3.0 instruction slots: %s", "PS.3.0 instruction slots",
                                          Integer(CAPS(MaxPixelShader30InstructionSlots)))),
};

// Both nodes start at the lowest vertex shader version token: a pixel shader
// version of 0 is the only one without a node.
const ShaderGroup kShaderGroups[] = {
    {&D3DCAPS9::VertexShaderVersion, D3DVS_VERSION(0, 0), "Vertex Shaders (Max VS version: %s)", kImageVertexShaders,
     "Max VS version", kVertexShaderItems, "No hardware vertex shaders support"},
    {&D3DCAPS9::PixelShaderVersion, D3DVS_VERSION(0, 0), "Pixel Shaders (Max PS version: %s)", kImagePixelShaders,
     "Max PS version", kPixelShaderItems, "No hardware pixel shaders support"},
};

// The DevCaps2 tessellation bits only change the wording of the N-patch and RT-patch rows.
const CapsItem kSurfaces[] = {
    Upgraded(Feature("N Patches", Has(&D3DCAPS9::DevCaps, D3DDEVCAPS_NPATCHES)),
             {&D3DCAPS9::DevCaps2, D3DDEVCAPS2_ADAPTIVETESSNPATCH}, "N Patches (with adaptive tesselation)"),
    Upgraded(Feature("RT Patches", Has(&D3DCAPS9::DevCaps, D3DDEVCAPS_RTPATCHES)),
             {&D3DCAPS9::DevCaps2, D3DDEVCAPS2_ADAPTIVETESSRTPATCH}, "RT Patches (with adaptive tesselation)"),
    Feature("Bezier curves and B-splines", Has(&D3DCAPS9::DevCaps, D3DDEVCAPS_QUINTICRTPATCHES)),
    Feature("Displacement Mapping", Has(&D3DCAPS9::DevCaps2, D3DDEVCAPS2_DMAPNPATCH)),
};

// Each entry fills either ordinary items or shader groups; only "Hardware Shaders" uses groups and
// only "High-Order Surfaces" has a fallback text.
const CapsSection kSections[] = {
    {"3D Capabilities", kImageItem, kCapabilities, {}, nullptr},
    {"Textures", kImageTextures, kTextures, {}, nullptr},
    {"Fog", kImageFog, kFog, {}, nullptr},
    {"Hardware Shaders", kImageShaders, {}, kShaderGroups, nullptr},
    {"High-Order Surfaces", kImageSurfaces, kSurfaces, {}, "No hardware HOS support"},
};

#undef CAPS

// Fixed room for four formats; `count` says how many are real, so unused slots are never handed to
// the check.
struct FormatQueryRule {
    DWORD usage;
    std::array<D3DFORMAT, 4> formats;
    size_t count;
};

// FormatQuery::None gets a rule with count 0, so AnswerFormatQuery asks nothing and returns false.
FormatQueryRule RuleOf(FormatQuery query) {
    switch (query) {
        case FormatQuery::ShadowBuffers: return {D3DUSAGE_DEPTHSTENCIL, {D3DFMT_D24X8}, 1};
        case FormatQuery::SrgbTextures: return {D3DUSAGE_QUERY_SRGBREAD, {D3DFMT_A8B8G8R8}, 1};
        case FormatQuery::FloatTextures:
            return {0, {D3DFMT_A32B32G32R32F, D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_R16F}, 4};
        case FormatQuery::CompressedTextures: return {0, {D3DFMT_DXT1}, 1};
        case FormatQuery::None: break;
    }
    return {0, {}, 0};
}

// Formats into a 128-byte stack buffer; snprintf cuts longer results to 127 characters and always
// terminates them.
std::string Printf(const char* format, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Converts through long long, which drops any fraction toward zero (2.9 prints "2") and keeps the
// sign of the INT shader caps.
std::string IntegerText(double value) { return Printf("%lld", static_cast<long long>(value)); }

}  // namespace

// Spans over the static table, valid for the program's whole run.
std::span<const CapsSection> DeviceSections() { return kSections; }

// An empty FormatCheck returns false at once, so every Supported item hides. For FloatTextures all
// four formats are asked; if only R16F passes, the result is still true after the fourth call.
bool AnswerFormatQuery(FormatQuery query, const FormatCheck& check, const DeviceInfo& device) {
    if (!check) return false;
    const FormatQueryRule rule = RuleOf(query);
    bool passed = false;
    for (size_t i = 0; i < rule.count; ++i) {
        // No short cut: every format of the query is asked.
        if (check(device, rule.usage, rule.formats[i])) passed = true;
    }
    return passed;
}

// Without a style or getter the text is empty and not a number, so Fill then erases the "%s".
// Example: MaxActiveLights of 8 gives "8", numeric; 100000 is above 65536 and gives "Unlimited",
// not numeric.
ValueText FormatValue(const CapsValue& value, const D3DCAPS9& caps) {
    if (value.style == ValueStyle::None || value.get == nullptr) return {};
    const double number = value.get(caps);
    switch (value.style) {
        case ValueStyle::Integer: return {IntegerText(number), true};
        case ValueStyle::Unlimited:
            if (number > kUnlimitedAbove) return {"Unlimited", false};
            return {IntegerText(number), true};
        case ValueStyle::Tenths: return {Printf("%.1f", number), true};
        case ValueStyle::PsRange: return {Printf(number > kUnlimitedAbove ? "%e" : "%.1f", number), true};
        case ValueStyle::Size:
            // A missing height getter prints 0, e.g. "2048x0"; the result is never marked numeric.
            return {IntegerText(number) + "x" + IntegerText(value.second ? value.second(caps) : 0), false};
        case ValueStyle::None: break;
    }
    return {};
}

bool ItemShows(const CapsItem& item, const D3DCAPS9& caps, DWORD groupVersion, const FormatCheck& check,
               const DeviceInfo& device) {
    // Outside groups the caller passes 0, and no item outside a group sets minVersion, so this
    // test only hides items inside groups.
    if (groupVersion < item.minVersion) return false;
    switch (item.when.show) {
        case Show::Always: return true;
        case Show::Bits: return item.when.bits.In(caps);
        // A null subject counts as hidden rather than as a zero value.
        case Show::Above: return item.when.subject != nullptr && item.when.subject(caps) > item.when.limit;
        case Show::Supported: return AnswerFormatQuery(item.when.query, check, device);
    }
    // Reached only for a Show value outside the enumerators.
    return false;
}

bool GroupShows(const ShaderGroup& group, const D3DCAPS9& caps) {
    // A group without a version field never shows; otherwise the raw DWORD tokens are compared as
    // one number, not major and minor separately.
    return group.version != nullptr && caps.*group.version >= group.minVersion;
}

std::string GroupVersionText(const ShaderGroup& group, const D3DCAPS9& caps) {
    const DWORD version = group.version != nullptr ? caps.*group.version : 0;
    // Major and minor come out of the token through the SDK macros; a group with no version field
    // prints "0.0".
    return Printf("%u.%u", D3DSHADER_VERSION_MAJOR(version), D3DSHADER_VERSION_MINOR(version));
}

std::string Fill(const char* pattern, const std::string& value) {
    // Only the first "%s" is replaced: Fill("Max Streams: %s", "16") gives "Max Streams: 16". A
    // null pattern gives an empty string, and a pattern without "%s" comes back unchanged,
    // dropping the value.
    if (pattern == nullptr) return {};
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string TreeText(const CapsItem& item, const D3DCAPS9& caps) {
    // The upgraded text wins only when it exists and its bits are set, e.g. an N-patch device that
    // also reports adaptive N-patch tessellation gets the longer text.
    const char* pattern = item.upgraded != nullptr && item.upgrade.In(caps) ? item.upgraded : item.tree;
    return Fill(pattern, FormatValue(item.value, caps).text);
}

std::string ReportText(const CapsItem& item, const D3DCAPS9& caps) {
    // Same choice as TreeText, but falling back to `report`, which for a pair row is its label; a
    // TreeOnly item gives an empty string here since its report pointer is null.
    const char* pattern = item.upgraded != nullptr && item.upgrade.In(caps) ? item.upgraded : item.report;
    return Fill(pattern, FormatValue(item.value, caps).text);
}

}  // namespace capscope
