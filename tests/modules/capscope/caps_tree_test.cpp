// The capability tree from records the tests fill: every node, its text,
// image and expansion, and the edge cases of the capability tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "caps_records.h"
#include "caps_tree.h"

using capscope::BuildCapsTree;
using capscope::CapsNode;
using capstest::FlatNode;
using ossiant::framework::D3DEnumeration;

namespace {

// Builds capability trees with BuildCapsTree from enumerations filled by the capstest records, and
// checks each tree as a flat list of depth, text, image index and expansion. Flatten walks a node
// parent-first, Describe turns such a list into indented text, and Section cuts one section out of
// the first device of a one-adapter enumeration. A FormatCheck decides the query-driven items.
// capstest::FormatAnswers supplies one that passes only the formats it was given and records every
// question asked, so tests can pin both the items and the order of the queries.
void Flatten(const CapsNode& node, int depth, std::vector<FlatNode>& out) {
    // The parent goes in before its children, so the list follows the order in which the tree
    // shows its items, and depth counts levels from the node the walk began at.
    out.push_back({depth, node.text, node.image, node.expanded});
    for (const CapsNode& child : node.children) Flatten(child, depth + 1, out);
}

// Depths start at 0 at the given node, so the root of a built tree is depth 0 and an adapter is
// depth 1, matching the numbers in the expected lists.
std::vector<FlatNode> Flat(const CapsNode& node) {
    std::vector<FlatNode> out;
    Flatten(node, 0, out);
    return out;
}

std::string Describe(const std::vector<FlatNode>& nodes) {
    std::string text;
    for (const FlatNode& node : nodes) {
        // Each item becomes one line: two spaces per level, the text, the image index in brackets
        // and " +" when expanded. For example {2, "Display Modes", 15, false} becomes "    Display
        // Modes [15]".
        text += std::string(static_cast<size_t>(node.depth) * 2, ' ') + node.text + " [" + std::to_string(node.image) +
                "]" + (node.expanded ? " +" : "") + "\n";
    }
    return text;
}

void ExpectTree(const std::vector<FlatNode>& actual, const std::vector<FlatNode>& expected) {
    // Comparing the two descriptions as strings makes a failure print both whole trees as indented
    // text, so a single misplaced item is easy to find.
    EXPECT_EQ(Describe(actual), Describe(expected));
}

// One adapter with no display modes and one device of the given type, HAL unless stated. This
// fixes the path root, adapter, "3D Devices", device that Section depends on.
D3DEnumeration OneDevice(const D3DCAPS9& caps, D3DDEVTYPE type = D3DDEVTYPE_HAL) {
    D3DEnumeration enumeration;
    enumeration.adapters.push_back(capstest::Adapter(0, "Adapter", {}, {capstest::Device(type, caps)}));
    return enumeration;
}

// The texts below the named node of the only device, two spaces per level
// below it.
std::vector<std::string> Section(const D3DCAPS9& caps, const std::string& title,
                                 const capscope::FormatCheck& check = {}) {
    // With the default empty check the query items are left out of the tree, as
    // WithoutADirect3DObjectTheQueryItemsAreLeftOut shows. Sections built without a check
    // therefore list only what the caps alone decide.
    const CapsNode root = BuildCapsTree(OneDevice(caps), check);
    // Child 1 of the adapter is taken to be "3D Devices", after "Display Modes", as in the rich
    // tree. at() throws on a different shape, which gtest reports as a failure instead of reading
    // past the end.
    const CapsNode& device = root.children.at(0).children.at(1).children.at(0);
    for (const CapsNode& section : device.children) {
        if (section.text != title) continue;
        std::vector<FlatNode> flat;
        // Starting at depth -1 puts the section itself at -1 and its items at 0, so items get no
        // indent and their children, such as shader details, get two spaces.
        Flatten(section, -1, flat);
        std::vector<std::string> texts;
        // Index 0 is the section node itself, so the loop starts at 1 and returns only what lies
        // below it.
        for (size_t i = 1; i < flat.size(); ++i)
            texts.push_back(std::string(static_cast<size_t>(flat[i].depth) * 2, ' ') + flat[i].text);
        return texts;
    }
    // An unknown title fails the test and returns an empty list, so the caller's comparison also
    // fails and shows what was expected.
    ADD_FAILURE() << "no section " << title;
    return {};
}

// The five count items a zero-caps device shows even at 0. Flag items and the other value items
// appear only when their caps are set.
const std::vector<std::string> kZeroCapabilities = {"Max Active Lights: 0", "Max Primitive Count: 0",
                                                    "Max Vertex Index: 0", "Max Streams: 0",
                                                    "Max Vertex Blend Matrixes: 0"};

// The list is taken by value, so the shared constant is copied and never extended in place.
std::vector<std::string> Plus(std::vector<std::string> list, std::initializer_list<std::string> more) {
    list.insert(list.end(), more);
    return list;
}

}  // namespace

TEST(CapscopeTree, RichAdapterWithEveryNodeTextImageAndExpansion) {
    D3DEnumeration enumeration;
    // Three devices on one adapter: HAL with RichCaps, and REF and SW with ZeroCaps. The four
    // display modes are checked in the order they were added.
    enumeration.adapters.push_back(capstest::Adapter(
        0, "Rich Adapter",
        {{320, 200, 70, D3DFMT_A8R8G8B8}, {640, 480, 60, D3DFMT_X1R5G5B5}, {640, 480, 60, D3DFMT_R5G6B5},
         {1024, 768, 85, D3DFMT_X8R8G8B8}},
        {capstest::Device(D3DDEVTYPE_HAL, capstest::RichCaps()), capstest::Device(D3DDEVTYPE_REF, capstest::ZeroCaps()),
         capstest::Device(D3DDEVTYPE_SW, capstest::ZeroCaps())}));
    // One passing format for each query item: D24X8 for shadow buffers, A8B8G8R8 for sRGB, R16F
    // for floating point and DXT1 for compressed textures, as FormatQueryItemsFollowTheirAnswers
    // maps them. Every device therefore gets all four items.
    capstest::FormatAnswers answers({D3DFMT_D24X8, D3DFMT_A8B8G8R8, D3DFMT_R16F, D3DFMT_DXT1});
    const std::vector<FlatNode> actual = Flat(BuildCapsTree(enumeration, answers.Check()));

    // A zero-caps device still has all five sections. Fog is empty, and shaders and high-order
    // surfaces fall back to "No ..." items with image 11. The device is expanded, while its
    // sections are collapsed.
    const std::vector<FlatNode> zeroDevice = {
        {4, "3D Capabilities", 0, false},
        {5, "Max Active Lights: 0", 0, false},
        {5, "Max Primitive Count: 0", 0, false},
        {5, "Max Vertex Index: 0", 0, false},
        {5, "Max Streams: 0", 0, false},
        {5, "Max Vertex Blend Matrixes: 0", 0, false},
        {5, "Hardware Shadow Buffers", 0, false},  // the answers do not depend on the caps
        {4, "Textures", 12, false},
        {5, "Max Texture Size: 0x0", 0, false},
        {5, "sRGB Textures", 0, false},
        {5, "Floating Point Textures", 0, false},
        {5, "Compressed Textures", 0, false},
        {4, "Fog", 13, false},
        {4, "Hardware Shaders", 8, false},
        {5, "No hardware vertex shaders support", 11, false},
        {5, "No hardware pixel shaders support", 11, false},
        {4, "High-Order Surfaces", 10, false},
        {5, "No hardware HOS support", 11, false},
    };
    // Only the root, the adapter, "3D Devices", each device and the two shader headers are
    // expanded. Display Modes and every section start collapsed.
    std::vector<FlatNode> expected = {
        {0, "Direct3D 9.0 Graphics Adapters", 1, true},
        {1, "Rich Adapter", 4, true},
        {2, "Display Modes", 15, false},
        {3, "320x200 (70Hz) (Pixel Format: A8R8G8B8)", 14, false},
        {3, "640x480 (Pixel Format: 60Hz)", 14, false},
        {3, "640x480 (60Hz) (Pixel Format: R5G6B5)", 14, false},
        {3, "1024x768 (85Hz) (Pixel Format: X8R8G8B8)", 14, false},
        {2, "3D Devices", 9, true},
        {3, "Hardware device", 5, true},
        {4, "3D Capabilities", 0, false},
        {5, "Hardware rasterization", 0, false},
        {5, "Hardware TCL", 0, false},
        {5, "Pure Device", 0, false},
        {5, "Max Active Lights: Unlimited", 0, false},
        {5, "Max Primitive Count: 1048575", 0, false},
        {5, "Max Vertex Index: 16777215", 0, false},
        {5, "Max Streams: 16", 0, false},
        {5, "Max Vertex Blend Matrixes: 4", 0, false},
        {5, "Max Vertex Blend Matrix Index: 255 )", 0, false},
        {5, "Point Sprites (Max Size: 64.0)", 0, false},
        {5, "User Clip Planes (Max Planes: 6)", 0, false},
        {5, "Full-Color Cursor", 0, false},
        {5, "Depth Bias", 0, false},
        {5, "Hidden Surface Removal", 0, false},
        {5, "W-Buffer", 0, false},
        {5, "Scissor Test", 0, false},
        {5, "Two-Sided Stencil", 0, false},
        {5, "Hardware Shadow Buffers", 0, false},
        {5, "MRT/MET ( Max simultaneous render targets: 4)", 0, false},
        {4, "Textures", 12, false},
        {5, "Max Texture Size: 4096x2048", 0, false},
        {5, "Multi Texturing (Max Textures: 8)", 0, false},
        {5, "Mip Mapping", 0, false},
        {5, "Bilinear Texture Filtering", 0, false},
        {5, "Trilinear Texture Filtering", 0, false},
        {5, "Anisotropic Texture Filtering (Max Anisotropy: 16)", 0, false},
        {5, "Pyramidal Texture Filtering", 0, false},
        {5, "Gaussian Quad Texture Filtering", 0, false},
        {5, "Cube Mapping", 0, false},
        {5, "3D Textures", 0, false},
        {5, "Projected Textures", 0, false},
        {5, "Non Power of Two Size", 0, false},
        {5, "sRGB Textures", 0, false},
        {5, "Floating Point Textures", 0, false},
        {5, "Compressed Textures", 0, false},
        {4, "Fog", 13, false},
        {5, "Fog Table", 0, false},
        {5, "Vertex Fog", 0, false},
        {5, "Range-Based Fog", 0, false},
        {5, "W-Based Fog", 0, false},
        {5, "Z-Based Fog", 0, false},
        {4, "Hardware Shaders", 8, false},
        {5, "Vertex Shaders (Max VS version: 3.0)", 6, true},
        {6, "Max instruction count: 65536", 0, false},
        {6, "Max constants: 256", 0, false},
        {6, "VS.2.0 static flow contol (Max depth: 4)", 0, false},
        {6, "VS.2.0 dynamic flow contol (Max depth: 24)", 0, false},
        {6, "VS.2.0 temporary registers: 32", 0, false},
        {6, "VS.3.0 instruction slots: 512", 0, false},
        {5, "Pixel Shaders (Max PS version: 3.0)", 7, true},
        {6, "Max instruction count: Unlimited", 0, false},
        {6, "Max PS.1.x value: 3.400000e+38", 0, false},
        {6, "PS.2.0 dynamic flow contol (Max depth: 24)", 0, false},
        {6, "PS.2.0 temporary registers: 32", 0, false},
        {6, "PS.2.0 instruction slots: 512", 0, false},
        {6, "PS.3.0 instruction slots: 4096", 0, false},
        {4, "High-Order Surfaces", 10, false},
        {5, "N Patches (with adaptive tesselation)", 0, false},
        {5, "RT Patches", 0, false},
        {5, "Bezier curves and B-splines", 0, false},
        {5, "Displacement Mapping", 0, false},
        {3, "Reference rasterizer", 5, true},
    };
    // REF and SW get the same block as each other, so apart from the device's own title, the
    // section layout depends only on the caps and the answers, not on the device type.
    expected.insert(expected.end(), zeroDevice.begin(), zeroDevice.end());
    expected.push_back({3, "Software Device", 5, true});
    expected.insert(expected.end(), zeroDevice.begin(), zeroDevice.end());
    ExpectTree(actual, expected);
}

TEST(CapscopeTree, FormatQueriesAskTheDevicesAdapterAndTypeInOrderAndAllFloatFormats) {
    D3DEnumeration enumeration;
    enumeration.adapters.push_back(
        capstest::Adapter(3, "Second", {}, {capstest::Device(D3DDEVTYPE_REF, capstest::ZeroCaps(), 3)}));
    // The first float format passes, yet the other three are asked as well.
    capstest::FormatAnswers answers({D3DFMT_A32B32G32R32F});
    // The returned tree is ignored here; only the questions the check recorded matter.
    BuildCapsTree(enumeration, answers.Check());
    // Each question carries the device's adapter ordinal 3 and type REF, then a usage and a
    // format. Two questions with a usage come first, then the four float formats, then DXT1. The
    // whole list is compared, so the count, the order and the usage values are all pinned.
    const std::vector<capstest::Question> expected = {
        {3, D3DDEVTYPE_REF, 0x2, (D3DFORMAT)77},      {3, D3DDEVTYPE_REF, 0x10000, (D3DFORMAT)32},
        {3, D3DDEVTYPE_REF, 0, (D3DFORMAT)116},       {3, D3DDEVTYPE_REF, 0, (D3DFORMAT)113},
        {3, D3DDEVTYPE_REF, 0, (D3DFORMAT)114},       {3, D3DDEVTYPE_REF, 0, (D3DFORMAT)111},
        {3, D3DDEVTYPE_REF, 0, D3DFMT_DXT1},
    };
    EXPECT_EQ(answers.asked, expected);
}

TEST(CapscopeTree, FormatQueryItemsFollowTheirAnswers) {
    struct Case {
        std::set<D3DFORMAT> passing;
        std::vector<std::string> capabilities;
        std::vector<std::string> textures;
    } cases[] = {
        {{}, kZeroCapabilities, {"Max Texture Size: 0x0"}},
        {{D3DFMT_D24X8}, Plus(kZeroCapabilities, {"Hardware Shadow Buffers"}), {"Max Texture Size: 0x0"}},
        {{D3DFMT_A8B8G8R8}, kZeroCapabilities, {"Max Texture Size: 0x0", "sRGB Textures"}},
        {{D3DFMT_R16F}, kZeroCapabilities, {"Max Texture Size: 0x0", "Floating Point Textures"}},
        {{D3DFMT_A16B16G16R16F}, kZeroCapabilities, {"Max Texture Size: 0x0", "Floating Point Textures"}},
        {{D3DFMT_DXT1}, kZeroCapabilities, {"Max Texture Size: 0x0", "Compressed Textures"}},
    };
    // Each case builds two trees, one per section, each with a fresh FormatAnswers, so the
    // recorded questions of one build never mix with those of the other.
    for (const Case& c : cases) {
        capstest::FormatAnswers answers(c.passing);
        // D24X8 alone adds "Hardware Shadow Buffers" at the end of 3D Capabilities. The other
        // formats add to Textures only, after the texture size.
        EXPECT_EQ(Section(capstest::ZeroCaps(), "3D Capabilities", answers.Check()), c.capabilities);
        capstest::FormatAnswers again(c.passing);
        // Either float format alone gives "Floating Point Textures", so one passing float format
        // is enough for that item.
        EXPECT_EQ(Section(capstest::ZeroCaps(), "Textures", again.Check()), c.textures);
    }
}

TEST(CapscopeTree, WithoutADirect3DObjectTheQueryItemsAreLeftOut) {
    // An empty check with rich caps: the caps would allow everything, yet the four query items
    // must still be absent.
    const CapsNode root = BuildCapsTree(OneDevice(capstest::RichCaps()), {});
    std::vector<FlatNode> flat = Flat(root);
    for (const char* text : {"Hardware Shadow Buffers", "sRGB Textures", "Floating Point Textures",
                             "Compressed Textures"}) {
        for (const FlatNode& node : flat) EXPECT_NE(node.text, text);
    }
    // The Fog section still has all five of its items, so leaving out the query items removes
    // nothing else.
    EXPECT_EQ(Section(capstest::RichCaps(), "Fog").size(), 5u);
}

TEST(CapscopeTree, AnEnumerationWithoutAdaptersGivesTheRootAlone) {
    // The root is still expanded and keeps image 1 when there are no adapters to hang below it.
    ExpectTree(Flat(BuildCapsTree(D3DEnumeration{}, {})), {{0, "Direct3D 9.0 Graphics Adapters", 1, true}});
}

TEST(CapscopeTree, ValuesAndThresholds) {
    using Mutate = std::function<void(D3DCAPS9&)>;
    struct Case {
        const char* name;
        Mutate mutate;
        const char* section;
        std::vector<std::string> expected;
    } cases[] = {
        {"lights all ones", [](D3DCAPS9& c) { c.MaxActiveLights = 0xFFFFFFFF; }, "3D Capabilities",
         {"Max Active Lights: Unlimited", "Max Primitive Count: 0", "Max Vertex Index: 0", "Max Streams: 0",
          "Max Vertex Blend Matrixes: 0"}},
        {"lights 65537", [](D3DCAPS9& c) { c.MaxActiveLights = 65537; }, "3D Capabilities",
         {"Max Active Lights: Unlimited", "Max Primitive Count: 0", "Max Vertex Index: 0", "Max Streams: 0",
          "Max Vertex Blend Matrixes: 0"}},
        {"lights 65536", [](D3DCAPS9& c) { c.MaxActiveLights = 65536; }, "3D Capabilities",
         {"Max Active Lights: 65536", "Max Primitive Count: 0", "Max Vertex Index: 0", "Max Streams: 0",
          "Max Vertex Blend Matrixes: 0"}},
        {"large counts stay unsigned",
         [](D3DCAPS9& c) {
             // 0xFFFFFFFF prints as 4294967295 and 0x80000000 as 2147483648, not as negative
             // numbers, so both counts are formatted as unsigned values.
             c.MaxPrimitiveCount = 0xFFFFFFFF;
             c.MaxVertexIndex = 0x80000000;
         },
         "3D Capabilities",
         {"Max Active Lights: 0", "Max Primitive Count: 4294967295", "Max Vertex Index: 2147483648",
          "Max Streams: 0", "Max Vertex Blend Matrixes: 0"}},
        {"point size exactly 1.0, blend index without matrices",
         [](D3DCAPS9& c) {
             // A point size of exactly 1.0 adds no point sprite item, and a blend index with zero
             // blend matrices adds no index item. The result is the plain zero list.
             c.MaxPointSize = 1.0f;
             c.MaxVertexBlendMatrixIndex = 7;
         },
         "3D Capabilities", kZeroCapabilities},
        {"point size, blend matrices, clip planes, render targets",
         [](D3DCAPS9& c) {
             // 1.5 passes the point size check and prints with one decimal. A blend index shows
             // once there are blend matrices, and one clip plane and two render targets each add
             // their item.
             c.MaxPointSize = 1.5f;
             c.MaxVertexBlendMatrices = 2;
             c.MaxVertexBlendMatrixIndex = 7;
             c.MaxUserClipPlanes = 1;
             c.NumSimultaneousRTs = 2;
         },
         "3D Capabilities",
         {"Max Active Lights: 0", "Max Primitive Count: 0", "Max Vertex Index: 0", "Max Streams: 0",
          "Max Vertex Blend Matrixes: 2", "Max Vertex Blend Matrix Index: 7 )", "Point Sprites (Max Size: 1.5)",
          "User Clip Planes (Max Planes: 1)", "MRT/MET ( Max simultaneous render targets: 2)"}},
        {"one render target, one texture, anisotropy 1",
         [](D3DCAPS9& c) {
             // One render target, one texture and anisotropy 1 add nothing. These items need
             // values above 1.
             c.NumSimultaneousRTs = 1;
             c.MaxSimultaneousTextures = 1;
             c.MaxAnisotropy = 1;
         },
         "Textures", {"Max Texture Size: 0x0"}},
        {"mip maps give mip mapping and trilinear filtering",
         [](D3DCAPS9& c) {
             // The single TextureCaps bit set here yields both "Mip Mapping" and "Trilinear
             // Texture Filtering". The size prints width first, 8192x16.
             c.TextureCaps = 0x4000;
             c.MaxSimultaneousTextures = 2;
             c.MaxAnisotropy = 2;
             c.MaxTextureWidth = 8192;
             c.MaxTextureHeight = 16;
         },
         "Textures",
         {"Max Texture Size: 8192x16", "Multi Texturing (Max Textures: 2)", "Mip Mapping",
          "Trilinear Texture Filtering", "Anisotropic Texture Filtering (Max Anisotropy: 2)"}},
        {"vertex shader version 0xFFFE0000",
         [](D3DCAPS9& c) {
             // With the version's low two bytes at zero, the header reads "0.0" and still shows
             // the instruction count and constants. The 2.0 and 3.0 details set below are not
             // listed.
             c.VertexShaderVersion = 0xFFFE0000;
             c.MaxVShaderInstructionsExecuted = 10;
             c.MaxVertexShaderConst = 96;
             c.VS20Caps.StaticFlowControlDepth = 1;
             c.VS20Caps.DynamicFlowControlDepth = 1;
             c.VS20Caps.NumTemps = 12;
             c.MaxVertexShader30InstructionSlots = 512;
         },
         "Hardware Shaders",
         {"Vertex Shaders (Max VS version: 0.0)", "  Max instruction count: 10", "  Max constants: 96",
          "No hardware pixel shaders support"}},
        {"vertex shader version 0", [](D3DCAPS9& c) { c.VertexShaderVersion = 0; }, "Hardware Shaders",
         {"No hardware vertex shaders support", "No hardware pixel shaders support"}},
        {"vertex shaders 2.0: only values above 0, no 3.0 slots",
         [](D3DCAPS9& c) {
             // At 2.0, 65537 instructions print "Unlimited", the same threshold as lights. A
             // static depth of 0 and a dynamic depth of -1 are dropped, and 3.0 slots are not
             // listed below 3.0.
             c.VertexShaderVersion = 0xFFFE0200;
             c.MaxVShaderInstructionsExecuted = 65537;
             c.VS20Caps.StaticFlowControlDepth = 0;
             c.VS20Caps.DynamicFlowControlDepth = -1;
             c.VS20Caps.NumTemps = 12;
             c.MaxVertexShader30InstructionSlots = 512;
         },
         "Hardware Shaders",
         {"Vertex Shaders (Max VS version: 2.0)", "  Max instruction count: Unlimited", "  Max constants: 0",
          "  VS.2.0 temporary registers: 12", "No hardware pixel shaders support"}},
        {"vertex shaders 3.0 always show their slots",
         [](D3DCAPS9& c) { c.VertexShaderVersion = 0xFFFE0300; },
         "Hardware Shaders",
         {"Vertex Shaders (Max VS version: 3.0)", "  Max instruction count: 0", "  Max constants: 0",
          "  VS.3.0 instruction slots: 0", "No hardware pixel shaders support"}},
        {"pixel shaders 1.4 with 65536.0",
         [](D3DCAPS9& c) {
             // At 1.4 the PS.2.0 fields set here are ignored, and 65536.0 prints in fixed notation
             // with one decimal.
             c.PixelShaderVersion = 0xFFFF0104;
             c.MaxPShaderInstructionsExecuted = 96;
             c.PixelShader1xMaxValue = 65536.0f;
             c.PS20Caps.NumTemps = 12;
             c.PS20Caps.NumInstructionSlots = 96;
         },
         "Hardware Shaders",
         {"Pixel Shaders (Max PS version: 1.4)", "  Max instruction count: 96", "  Max PS.1.x value: 65536.0",
          "No hardware vertex shaders support"}},
        {"pixel shaders 2.0 with 3.4e38",
         [](D3DCAPS9& c) {
             c.PixelShaderVersion = 0xFFFF0200;
             // 3.4e38 switches to scientific notation with six decimals, unlike 65536.0 and 8.0.
             // This case pins both the format and the 2.0 items, listed in the order static,
             // dynamic, temporaries, slots.
             c.PixelShader1xMaxValue = 3.4e38f;
             c.PS20Caps.StaticFlowControlDepth = 1;
             c.PS20Caps.DynamicFlowControlDepth = 2;
             c.PS20Caps.NumTemps = 3;
             c.PS20Caps.NumInstructionSlots = 4;
             c.MaxPixelShader30InstructionSlots = 512;
         },
         "Hardware Shaders",
         {"Pixel Shaders (Max PS version: 2.0)", "  Max instruction count: 0", "  Max PS.1.x value: 3.400000e+38",
          "  PS.2.0 static flow contol (Max depth: 1)", "  PS.2.0 dynamic flow contol (Max depth: 2)",
          "  PS.2.0 temporary registers: 3", "  PS.2.0 instruction slots: 4", "No hardware vertex shaders support"}},
        {"pixel shaders 3.0 end with their slots",
         [](D3DCAPS9& c) {
             // At 3.0 the zero flow control depths are left out, and the 3.0 slots come last. The
             // vertex "No ..." item follows the pixel block, so supported shader kinds are listed
             // before the unsupported ones.
             c.PixelShaderVersion = 0xFFFF0300;
             c.PixelShader1xMaxValue = 8.0f;
             c.PS20Caps.NumTemps = 32;
             c.MaxPixelShader30InstructionSlots = 4096;
         },
         "Hardware Shaders",
         {"Pixel Shaders (Max PS version: 3.0)", "  Max instruction count: 0", "  Max PS.1.x value: 8.0",
          "  PS.2.0 temporary registers: 32", "  PS.3.0 instruction slots: 4096",
          "No hardware vertex shaders support"}},
        {"N patches with adaptive tessellation alone",
         [](D3DCAPS9& c) {
             // The adaptive suffix follows DevCaps2 0x8 for N patches but 0x4 for RT patches, as
             // the next two cases show.
             c.DevCaps = 0x1000000;
             c.DevCaps2 = 0x8;
         },
         "High-Order Surfaces", {"N Patches (with adaptive tesselation)"}},
        {"N patches without adaptive tessellation",
         [](D3DCAPS9& c) {
             c.DevCaps = 0x1000000;
             c.DevCaps2 = 0x4;
         },
         "High-Order Surfaces", {"N Patches"}},
        {"RT patches with adaptive tessellation",
         [](D3DCAPS9& c) {
             c.DevCaps = 0x400000;
             c.DevCaps2 = 0x4;
         },
         "High-Order Surfaces", {"RT Patches (with adaptive tesselation)"}},
        {"adaptive tessellation without patches",
         [](D3DCAPS9& c) { c.DevCaps2 = 0x8 | 0x4; }, "High-Order Surfaces", {"No hardware HOS support"}},
        {"quintic patches", [](D3DCAPS9& c) { c.DevCaps = 0x200000; }, "High-Order Surfaces",
         {"Bezier curves and B-splines"}},
        {"displacement maps", [](D3DCAPS9& c) { c.DevCaps2 = 0x2; }, "High-Order Surfaces",
         {"Displacement Mapping"}},
    };
    for (const Case& c : cases) {
        D3DCAPS9 caps = capstest::ZeroCaps();
        c.mutate(caps);
        EXPECT_EQ(Section(caps, c.section), c.expected) << c.name;
    }
}

// For each flag, only one DWORD of zero caps is set to a single bit, and the section is compared
// with the same section of a device without it.
TEST(CapscopeTree, EachFlagShowsItsOwnItem) {
    struct Case {
        DWORD D3DCAPS9::*field;
        DWORD bit;
        const char* section;
        const char* text;
    } cases[] = {
        {&D3DCAPS9::DevCaps, 0x80000, "3D Capabilities", "Hardware rasterization"},
        {&D3DCAPS9::DevCaps, 0x10000, "3D Capabilities", "Hardware TCL"},
        {&D3DCAPS9::DevCaps, 0x100000, "3D Capabilities", "Pure Device"},
        {&D3DCAPS9::CursorCaps, 0x1, "3D Capabilities", "Full-Color Cursor"},
        {&D3DCAPS9::RasterCaps, 0x4000000, "3D Capabilities", "Depth Bias"},
        {&D3DCAPS9::RasterCaps, 0x8000, "3D Capabilities", "Hidden Surface Removal"},
        {&D3DCAPS9::RasterCaps, 0x40000, "3D Capabilities", "W-Buffer"},
        {&D3DCAPS9::RasterCaps, 0x1000000, "3D Capabilities", "Scissor Test"},
        {&D3DCAPS9::StencilCaps, 0x100, "3D Capabilities", "Two-Sided Stencil"},
        {&D3DCAPS9::TextureFilterCaps, 0x200, "Textures", "Bilinear Texture Filtering"},
        {&D3DCAPS9::TextureFilterCaps, 0x8000000, "Textures", "Pyramidal Texture Filtering"},
        {&D3DCAPS9::TextureFilterCaps, 0x10000000, "Textures", "Gaussian Quad Texture Filtering"},
        {&D3DCAPS9::TextureCaps, 0x800, "Textures", "Cube Mapping"},
        {&D3DCAPS9::TextureCaps, 0x2000, "Textures", "3D Textures"},
        {&D3DCAPS9::TextureCaps, 0x400, "Textures", "Projected Textures"},
        {&D3DCAPS9::TextureCaps, 0x100, "Textures", "Non Power of Two Size"},
        {&D3DCAPS9::RasterCaps, 0x100, "Fog", "Fog Table"},
        {&D3DCAPS9::RasterCaps, 0x80, "Fog", "Vertex Fog"},
        {&D3DCAPS9::RasterCaps, 0x10000, "Fog", "Range-Based Fog"},
        {&D3DCAPS9::RasterCaps, 0x100000, "Fog", "W-Based Fog"},
        {&D3DCAPS9::RasterCaps, 0x200000, "Fog", "Z-Based Fog"},
    };
    for (const Case& c : cases) {
        D3DCAPS9 caps = capstest::ZeroCaps();
        // A pointer to member writes the bit into the chosen field of this copy, so every other
        // field stays zero.
        caps.*c.field = c.bit;
        const std::vector<std::string> texts = Section(caps, c.section);
        const std::vector<std::string> base = Section(capstest::ZeroCaps(), c.section);
        // Exactly one item more than a device without the bit: this one.
        EXPECT_EQ(texts.size(), base.size() + 1) << c.text;
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.text;
    }
}

TEST(CapscopeTree, DisplayModeTexts) {
    struct Case {
        D3DDISPLAYMODE mode;
        const char* text;
    } cases[] = {
        {{640, 480, 60, D3DFMT_X1R5G5B5}, "640x480 (Pixel Format: 60Hz)"},
        {{800, 600, 75, D3DFMT_X8R8G8B8}, "800x600 (75Hz) (Pixel Format: X8R8G8B8)"},
        {{1280, 1024, 0, D3DFMT_A8R8G8B8}, "1280x1024 (0Hz) (Pixel Format: A8R8G8B8)"},
        {{320, 240, 72, D3DFMT_R5G6B5}, "320x240 (72Hz) (Pixel Format: R5G6B5)"},
        {{1024, 768, 85, D3DFMT_A1R5G5B5}, "1024x768 (Pixel Format: 85Hz)"},
    };
    // Calls DisplayModeText directly. X1R5G5B5 and A1R5G5B5 give the short form with the rate
    // inside the format brackets, and a rate of 0 still prints as "(0Hz)".
    for (const Case& c : cases) EXPECT_EQ(capscope::DisplayModeText(c.mode), c.text);
}
