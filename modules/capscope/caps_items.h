// What Capscope shows of a device, as tables: every capability item once,
// with the test that adds it, the value it shows, its text in the tree and
// its row in the Excel report. The tree builder and the report writer both
// walk these tables, so the two can never disagree about a bit.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "d3d9/d3d9.h"
#include "enumeration/enumeration.h"

namespace capscope {

// Images of the tree's image list, by role.
enum TreeImage : int {
    kImageItem = 0,
    kImageRoot = 1,
    kImageSpare1 = 2,  // in the list, shown by no item
    kImageSpare2 = 3,
    kImageAdapter = 4,
    kImageDevice = 5,
    kImageVertexShaders = 6,
    kImagePixelShaders = 7,
    kImageShaders = 8,
    kImageDevices = 9,
    kImageSurfaces = 10,
    kImageMissing = 11,
    kImageTextures = 12,
    kImageFog = 13,
    kImageDisplayMode = 14,
    kImageDisplayModes = 15,
    kImageCount = 16,
};

// A capability read as a number: DWORD fields stay unsigned, the INT fields
// of the shader caps keep their sign, floats their fraction.
using CapsGetter = double (*)(const D3DCAPS9&);

// Some bits of a flags field.
struct CapsBits {
    DWORD D3DCAPS9::*field = nullptr;
    DWORD mask = 0;
    bool In(const D3DCAPS9& caps) const { return field != nullptr && (caps.*field & mask) != 0; }
};

// The four questions asked of the Direct3D object rather than of the caps.
enum class FormatQuery { None, ShadowBuffers, SrgbTextures, FloatTextures, CompressedTextures };

// Asks whether the device can use `format` as a texture with `usage`
// (adapter format X8R8G8B8). Empty when there is no Direct3D object to ask,
// which leaves out every item that depends on a query.
using FormatCheck = std::function<bool(const ossiant::framework::DeviceInfo& device, DWORD usage, D3DFORMAT format)>;

// The answer to one of the four questions; every format of a query is
// asked, in order, and one passing is enough.
bool AnswerFormatQuery(FormatQuery query, const FormatCheck& check, const ossiant::framework::DeviceInfo& device);

enum class Show {
    Always,
    Bits,       // `bits` has one of its bits set
    Above,      // `subject` > `limit`
    Supported,  // `query` passes; never without a Direct3D object
};

struct CapsCondition {
    Show show = Show::Always;
    CapsBits bits;
    CapsGetter subject = nullptr;
    double limit = 0;
    FormatQuery query = FormatQuery::None;
};

// How a value prints.
enum class ValueStyle {
    None,
    Integer,    // the number
    Unlimited,  // the number, or "Unlimited" above 65536
    Tenths,     // "%.1f"
    PsRange,    // "%e" above 65536.0, else "%.1f"
    Size,       // "<value>x<second>"
};

struct CapsValue {
    ValueStyle style = ValueStyle::None;
    CapsGetter get = nullptr;
    CapsGetter second = nullptr;  // Size: the height
};

// A value as text, and whether a report cell may call it a number.
struct ValueText {
    std::string text;
    bool number = false;
};
ValueText FormatValue(const CapsValue& value, const D3DCAPS9& caps);

enum class ReportRow { None, Feature, Pair };
enum class CellType { Number, Text };  // a number cell turns text when its value is none ("Unlimited")

struct CapsItem {
    const char* tree = nullptr;  // the tree item, "%s" standing for the value; null: not in the tree
    ReportRow row = ReportRow::None;
    const char* report = nullptr;  // feature row: its text ("%s" for the value); pair row: its label
    const char* cell = "%s";       // pair row: the cell's text
    CellType cellType = CellType::Number;
    CapsCondition when;
    CapsValue value;
    // Texts that replace `tree` and `report` when these bits are also set.
    CapsBits upgrade;
    const char* upgraded = nullptr;
    DWORD minVersion = 0;         // in a shader group: the group's version must reach this
    bool blankRowBefore = false;  // report: a blank row goes first, whether or not the item shows
};

// A shader node: shown when the version reaches `minVersion`, with its items
// below it; otherwise the `missing` item stands in its place.
struct ShaderGroup {
    DWORD D3DCAPS9::*version = nullptr;
    DWORD minVersion = 0;
    const char* tree = nullptr;         // "%s" standing for "<major>.<minor>"
    int image = kImageItem;
    const char* reportLabel = nullptr;  // pair row with a text cell of the version
    std::span<const CapsItem> items;
    const char* missing = nullptr;
};

// One node under a device: its items, its shader groups, and the item shown
// when none of its own items was (image kImageMissing).
struct CapsSection {
    const char* title = nullptr;
    int image = kImageItem;
    std::span<const CapsItem> items;
    std::span<const ShaderGroup> groups;
    const char* fallback = nullptr;
};

// The nodes under a device, in order.
std::span<const CapsSection> DeviceSections();

// Whether an item shows for a device. A shader group's item also needs its
// group's version (pass it; 0 outside groups).
bool ItemShows(const CapsItem& item, const D3DCAPS9& caps, DWORD groupVersion, const FormatCheck& check,
               const ossiant::framework::DeviceInfo& device);
bool GroupShows(const ShaderGroup& group, const D3DCAPS9& caps);
// "<major>.<minor>" of the group's version.
std::string GroupVersionText(const ShaderGroup& group, const D3DCAPS9& caps);

// The item's tree text and report text for a device ("%s" filled).
std::string TreeText(const CapsItem& item, const D3DCAPS9& caps);
std::string ReportText(const CapsItem& item, const D3DCAPS9& caps);

// Puts `value` where the pattern's "%s" is.
std::string Fill(const char* pattern, const std::string& value);

}  // namespace capscope
