/*
 * Translates between FVF codes and lists of vertex elements, gives element and vertex sizes,
 * checks layouts for mesh use, and converts single element values to and from four floats.
 * ElementsFromFVF lays elements out in FVF order with packed offsets. FVFFromElements guesses a
 * code from the usages and accepts it only when ElementsFromFVF rebuilds the same list, so the two
 * always agree. ReadElement and WriteElement are inverses up to rounding and clamping, and both go
 * through memcpy so element offsets need no alignment. The half-float helpers serve the FLOAT16
 * types.
 */
#include "mesh/vertex_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ossiant::d3dx9 {
namespace {

// Every element built from an FVF code is in stream 0 with the default method. FVFFromElements's
// field-by-field comparison relies on this.
constexpr D3DVERTEXELEMENT9 Element(WORD offset, BYTE type, BYTE usage, BYTE usageIndex) {
    return {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
}

// A half has 1 sign bit, 5 exponent bits with bias 15 and 10 mantissa bits. Example: 0x3C00 has
// exponent 15 and mantissa 0, so 1024 × 2^(15-25) = 1.0.
float HalfToFloat(uint16_t half) {
    const uint32_t sign = (half >> 15) & 1u;
    const int exponent = (half >> 10) & 0x1F;
    const uint32_t mantissa = half & 0x3FFu;
    float magnitude;
    // Exponent 0 is zero or subnormal, with no implicit leading bit: mantissa × 2^-24.
    if (exponent == 0) {
        magnitude = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 31) {
        // Exponent 31 is infinity when the mantissa is zero, otherwise NaN; the sign is still
        // applied.
        magnitude = mantissa == 0 ? INFINITY : NAN;
    } else {
        magnitude = std::ldexp(static_cast<float>(mantissa | 0x400u), exponent - 25);
    }
    return sign ? -magnitude : magnitude;
}

// Rounds to nearest through lrint under the default rounding mode.
uint16_t FloatToHalf(float value) {
    const uint16_t sign = std::signbit(value) ? 0x8000u : 0u;
    float magnitude = std::fabs(value);
    // Every NaN becomes one quiet NaN pattern, without its sign.
    if (std::isnan(value)) return 0x7E00u;
    // 65520 is halfway between the largest finite half, 65504, and 65536, so values from there on
    // round to infinity.
    if (magnitude >= 65520.0f) return sign | 0x7C00u;
    // Below 2^-25, half the smallest subnormal, the result rounds to a signed zero.
    if (magnitude < std::ldexp(1.0f, -24) * 0.5f) return sign;
    int exponent = 0;
    std::frexp(magnitude, &exponent);  // magnitude = f * 2^exponent, f in [0.5, 1)
    // A frexp exponent below -13 means magnitude < 2^-14, the smallest normal half. If rounding
    // here reaches 1024, the result is 0x400, exactly the smallest normal's bit pattern.
    if (exponent < -13) {
        // Subnormal halves step by 2^-24.
        return sign | static_cast<uint16_t>(std::lrint(std::ldexp(magnitude, 24)));
    }
    // Example: 1.0 gives f = 0.5 and exponent 1, so mantissa = lrint(2^10) = 1024, the exponent
    // field is 15 and the result is 0x3C00. A mantissa that rounds to 2048 bumps the exponent; the
    // 65520 check keeps that from reaching 31.
    const long mantissa = std::lrint(std::ldexp(magnitude, 11 - exponent));  // 1024..2048
    uint32_t bits = static_cast<uint32_t>(exponent + 14) << 10;
    bits += static_cast<uint32_t>(mantissa - 1024);  // a carry moves into the exponent correctly
    return sign | static_cast<uint16_t>(bits);
}

// Gives out-of-range and NaN inputs a defined value before WriteElement converts them with lrint.
float Clamp(float value, float low, float high) {
    if (!(value >= low)) return low;  // NaN goes low too
    return value > high ? high : value;
}

// memcpy works at any alignment and without pointer type-punning, which element offsets inside a
// vertex need.
template <typename T>
T Load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

template <typename T>
void Store(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

}  // namespace

// Packed types are sized by their bit layouts. 0 marks a type no vertex can hold, which
// IsMeshLayout uses to reject unknown types.
UINT DeclTypeSize(BYTE type) {
    switch (type) {
        case D3DDECLTYPE_FLOAT1: return 4;
        case D3DDECLTYPE_FLOAT2: return 8;
        case D3DDECLTYPE_FLOAT3: return 12;
        case D3DDECLTYPE_FLOAT4: return 16;
        case D3DDECLTYPE_D3DCOLOR:
        case D3DDECLTYPE_UBYTE4:
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_UBYTE4N:
        case D3DDECLTYPE_SHORT2N:
        case D3DDECLTYPE_USHORT2N:
        case D3DDECLTYPE_UDEC3:
        case D3DDECLTYPE_DEC3N:
        case D3DDECLTYPE_FLOAT16_2: return 4;
        case D3DDECLTYPE_SHORT4:
        case D3DDECLTYPE_SHORT4N:
        case D3DDECLTYPE_USHORT4N:
        case D3DDECLTYPE_FLOAT16_4: return 8;
        default: return 0;
    }
}

// Elements are appended in the fixed FVF order, each packed right after the last: position, blend
// weights, blend indices, normal, point size, diffuse, specular, texture sets. On false, elements
// may still hold the elements appended so far.
bool ElementsFromFVF(DWORD fvf, std::vector<D3DVERTEXELEMENT9>& elements) {
    elements.clear();
    // The top 16 bits hold two-bit size codes for up to eight texture sets, so all of them count
    // as known here.
    constexpr DWORD kKnown = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                             D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 |
                             D3DFVF_LASTBETA_D3DCOLOR | 0xFFFF0000u;
    if (fvf & ~kKnown) return false;
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field can encode up to 15, more than the eight sets the size codes cover.
    if (texCount > 8) return false;
    // Size codes of sets beyond the count must be clear.
    if (texCount < 8 && (fvf >> (16 + 2 * texCount)) != 0) return false;
    WORD offset = 0;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    const bool lastBeta = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
    if ((fvf & D3DFVF_LASTBETA_UBYTE4) && (fvf & D3DFVF_LASTBETA_D3DCOLOR)) return false;
    // The last-beta flags are accepted only with the XYZBn positions; every other position case
    // rejects them.
    switch (position) {
        case 0:
            if (lastBeta) return false;
            break;
        case D3DFVF_XYZ:
            elements.push_back(Element(offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0));
            offset += 12;
            if (lastBeta) return false;
            break;
        case D3DFVF_XYZW:
        case D3DFVF_XYZRHW:
            elements.push_back(Element(offset, D3DDECLTYPE_FLOAT4,
                                       position == D3DFVF_XYZW ? D3DDECLUSAGE_POSITION : D3DDECLUSAGE_POSITIONT, 0));
            offset += 16;
            if (lastBeta) return false;
            break;
        case D3DFVF_XYZB1:
        case D3DFVF_XYZB2:
        case D3DFVF_XYZB3:
        case D3DFVF_XYZB4:
        case D3DFVF_XYZB5: {
            elements.push_back(Element(offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0));
            offset += 12;
            // The XYZBn codes step by 2, giving 1 to 5 extra values. Example: XYZB3 with
            // LASTBETA_UBYTE4 is 3 values and 2 weights, so FLOAT2 weights sit at 12, UBYTE4
            // indices at 20 and the next element at 24.
            const int values = static_cast<int>((position - D3DFVF_XYZB1) / 2 + 1);
            const int weights = lastBeta ? values - 1 : values;
            if (weights > 4) return false;
            if (weights > 0) {
                // FLOAT1 to FLOAT4 are consecutive type values, so the weight count picks the
                // type.
                elements.push_back(Element(offset, static_cast<BYTE>(D3DDECLTYPE_FLOAT1 + weights - 1),
                                           D3DDECLUSAGE_BLENDWEIGHT, 0));
                offset += static_cast<WORD>(4 * weights);
            }
            if (lastBeta) {
                const BYTE type = (fvf & D3DFVF_LASTBETA_UBYTE4) ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR;
                elements.push_back(Element(offset, type, D3DDECLUSAGE_BLENDINDICES, 0));
                offset += 4;
            }
            break;
        }
        default:
            return false;
    }
    if (fvf & D3DFVF_NORMAL) {
        elements.push_back(Element(offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0));
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
        elements.push_back(Element(offset, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0));
        offset += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        elements.push_back(Element(offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0));
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        elements.push_back(Element(offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1));
        offset += 4;
    }
    for (DWORD set = 0; set < texCount; ++set) {
        const DWORD code = (fvf >> (16 + 2 * set)) & 3u;
        // Size code 0 means two floats, so FLOAT2 is the starting type.
        BYTE type = D3DDECLTYPE_FLOAT2;
        if (code == D3DFVF_TEXTUREFORMAT1) type = D3DDECLTYPE_FLOAT1;
        if (code == D3DFVF_TEXTUREFORMAT3) type = D3DDECLTYPE_FLOAT3;
        if (code == D3DFVF_TEXTUREFORMAT4) type = D3DDECLTYPE_FLOAT4;
        elements.push_back(Element(offset, type, D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(set)));
        offset += static_cast<WORD>(DeclTypeSize(type));
    }
    return true;
}

// The array must hold up to MAXD3DDECLLENGTH + 1 entries, since the marker may sit in the last of
// them. The marker is recognised by stream 0xFF and type UNUSED together.
bool ElementsFromDeclaration(const D3DVERTEXELEMENT9* declaration, std::vector<D3DVERTEXELEMENT9>& elements) {
    elements.clear();
    if (declaration == nullptr) return false;
    for (UINT i = 0; i <= MAXD3DDECLLENGTH; ++i) {
        const D3DVERTEXELEMENT9& element = declaration[i];
        if (element.Stream == 0xFF && element.Type == D3DDECLTYPE_UNUSED) return true;
        if (i == MAXD3DDECLLENGTH) break;
        elements.push_back(element);
    }
    // Cleared so a caller never sees a partial list from a declaration without an end marker.
    elements.clear();
    return false;
}

DWORD FVFFromElements(const std::vector<D3DVERTEXELEMENT9>& elements) {
    // Guess the code from the usages, then keep it only if it gives back
    // exactly these elements.
    DWORD fvf = 0;
    DWORD texCount = 0;
    int weights = 0;
    bool indices = false;
    BYTE indexType = 0;
    // Any usage not handled below, such as tangent or binormal, ends the guess with 0.
    for (const D3DVERTEXELEMENT9& e : elements) {
        switch (e.Usage) {
            case D3DDECLUSAGE_POSITION:
                // Type mismatches such as a FLOAT2 position are not checked here; the round trip
                // at the end rejects them.
                fvf |= e.Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_XYZW : D3DFVF_XYZ;
                break;
            case D3DDECLUSAGE_POSITIONT: fvf |= D3DFVF_XYZRHW; break;
            case D3DDECLUSAGE_BLENDWEIGHT:
                if (e.Type <= D3DDECLTYPE_FLOAT4) weights = e.Type - D3DDECLTYPE_FLOAT1 + 1;
                break;
            case D3DDECLUSAGE_BLENDINDICES:
                indices = true;
                indexType = e.Type;
                break;
            case D3DDECLUSAGE_NORMAL: fvf |= D3DFVF_NORMAL; break;
            case D3DDECLUSAGE_PSIZE: fvf |= D3DFVF_PSIZE; break;
            case D3DDECLUSAGE_COLOR: fvf |= e.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR; break;
            case D3DDECLUSAGE_TEXCOORD:
                // Sets at index 8 or beyond are skipped. They are then missing from the rebuilt
                // list, so the size comparison fails.
                if (e.UsageIndex < 8) {
                    texCount = std::max<DWORD>(texCount, e.UsageIndex + 1u);
                    DWORD code = D3DFVF_TEXTUREFORMAT2;
                    if (e.Type == D3DDECLTYPE_FLOAT1) code = D3DFVF_TEXTUREFORMAT1;
                    if (e.Type == D3DDECLTYPE_FLOAT3) code = D3DFVF_TEXTUREFORMAT3;
                    if (e.Type == D3DDECLTYPE_FLOAT4) code = D3DFVF_TEXTUREFORMAT4;
                    fvf |= code << (16 + 2 * e.UsageIndex);
                }
                break;
            default: return 0;
        }
    }
    const int values = weights + (indices ? 1 : 0);
    if (values > 0) {
        // Blend values only exist with a three-float position. Example: FLOAT3 position, FLOAT2
        // weights and UBYTE4 indices give 3 values, so XYZB1 + 4 = XYZB3 with LASTBETA_UBYTE4.
        if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || values > 5) return 0;
        fvf = (fvf & ~D3DFVF_POSITION_MASK) | (D3DFVF_XYZB1 + 2u * static_cast<DWORD>(values - 1));
        // Any index type other than UBYTE4 is guessed as D3DCOLOR. A third type then fails the
        // comparison below.
        if (indices) fvf |= indexType == D3DDECLTYPE_UBYTE4 ? D3DFVF_LASTBETA_UBYTE4 : D3DFVF_LASTBETA_D3DCOLOR;
    }
    fvf |= texCount << D3DFVF_TEXCOUNT_SHIFT;
    std::vector<D3DVERTEXELEMENT9> expected;
    if (!ElementsFromFVF(fvf, expected) || expected.size() != elements.size()) return 0;
    // Order counts as well as content: the same elements listed in another order give 0.
    for (size_t i = 0; i < expected.size(); ++i) {
        const D3DVERTEXELEMENT9& a = expected[i];
        const D3DVERTEXELEMENT9& b = elements[i];
        if (a.Stream != b.Stream || a.Offset != b.Offset || a.Type != b.Type || a.Method != b.Method ||
            a.Usage != b.Usage || a.UsageIndex != b.UsageIndex)
            return 0;
    }
    return fvf;
}

// Takes the furthest end, not a sum, so gaps and overlaps are allowed. Example: FLOAT3 at 0 and
// FLOAT2 at 12 give 20. Other streams are ignored.
UINT VertexSizeOf(const std::vector<D3DVERTEXELEMENT9>& elements) {
    UINT size = 0;
    for (const D3DVERTEXELEMENT9& e : elements)
        if (e.Stream == 0) size = std::max(size, static_cast<UINT>(e.Offset) + DeclTypeSize(e.Type));
    return size;
}

bool IsMeshLayout(const std::vector<D3DVERTEXELEMENT9>& elements) {
    // Rejects empty lists, and lists too long for a declaration plus its end marker.
    if (elements.empty() || elements.size() > MAXD3DDECLLENGTH) return false;
    for (size_t i = 0; i < elements.size(); ++i) {
        const D3DVERTEXELEMENT9& e = elements[i];
        if (e.Stream != 0 || DeclTypeSize(e.Type) == 0 || e.Usage > MAXD3DDECLUSAGE ||
            e.UsageIndex > MAXD3DDECLUSAGEINDEX || e.Method > MAXD3DDECLMETHOD)
            return false;
        // Pairwise comparison, quadratic in the element count, which the check above bounds to
        // MAXD3DDECLLENGTH.
        for (size_t j = 0; j < i; ++j)
            if (elements[j].Usage == e.Usage && elements[j].UsageIndex == e.UsageIndex) return false;
    }
    return true;
}

// The first match wins. The pointer points into `elements` and goes stale if that vector is
// changed or destroyed.
const D3DVERTEXELEMENT9* FindElement(const std::vector<D3DVERTEXELEMENT9>& elements, BYTE usage, BYTE usageIndex) {
    for (const D3DVERTEXELEMENT9& e : elements)
        if (e.Usage == usage && e.UsageIndex == usageIndex) return &e;
    return nullptr;
}

// Defaults are written first, so types with fewer components, and unknown types, leave (0,0,0,1).
void ReadElement(const uint8_t* vertex, const D3DVERTEXELEMENT9& element, float out[4]) {
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    const uint8_t* at = vertex + element.Offset;
    switch (element.Type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_FLOAT3:
        case D3DDECLTYPE_FLOAT4:
            std::memcpy(out, at, 4u * (element.Type - D3DDECLTYPE_FLOAT1 + 1u));
            break;
        case D3DDECLTYPE_D3DCOLOR: {
            // Read as a native-order 32-bit value with alpha in the top byte, then red, green and
            // blue. The components are reordered to (r, g, b, a).
            const uint32_t c = Load<uint32_t>(at);
            out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
            out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
            out[2] = static_cast<float>(c & 0xFF) / 255.0f;
            out[3] = static_cast<float>(c >> 24) / 255.0f;
            break;
        }
        case D3DDECLTYPE_UBYTE4:
        case D3DDECLTYPE_UBYTE4N: {
            const float scale = element.Type == D3DDECLTYPE_UBYTE4N ? 1.0f / 255.0f : 1.0f;
            for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(at[i]) * scale;
            break;
        }
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT4:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_SHORT2 ? 2 : 4); ++i)
                out[i] = static_cast<float>(Load<int16_t>(at + 2 * i));
            break;
        case D3DDECLTYPE_SHORT2N:
        case D3DDECLTYPE_SHORT4N:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_SHORT2N ? 2 : 4); ++i)
                out[i] = std::max(-1.0f, static_cast<float>(Load<int16_t>(at + 2 * i)) / 32767.0f);
            break;
        case D3DDECLTYPE_USHORT2N:
        case D3DDECLTYPE_USHORT4N:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_USHORT2N ? 2 : 4); ++i)
                out[i] = static_cast<float>(Load<uint16_t>(at + 2 * i)) / 65535.0f;
            break;
        case D3DDECLTYPE_UDEC3: {
            const uint32_t v = Load<uint32_t>(at);
            for (int i = 0; i < 3; ++i) out[i] = static_cast<float>((v >> (10 * i)) & 0x3FFu);
            break;
        }
        case D3DDECLTYPE_DEC3N: {
            const uint32_t v = Load<uint32_t>(at);
            for (int i = 0; i < 3; ++i) {
                // Each 10-bit field is sign-extended by hand: 0x201 becomes 513 - 1024 = -511,
                // which reads as -1.
                int32_t field = static_cast<int32_t>((v >> (10 * i)) & 0x3FFu);
                if (field & 0x200) field -= 0x400;
                out[i] = std::max(-1.0f, static_cast<float>(field) / 511.0f);
            }
            break;
        }
        case D3DDECLTYPE_FLOAT16_2:
        case D3DDECLTYPE_FLOAT16_4:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4); ++i)
                out[i] = HalfToFloat(Load<uint16_t>(at + 2 * i));
            break;
        default:
            break;
    }
}

// Unknown types write nothing. Values are clamped to the type's range and then rounded with lrint.
void WriteElement(uint8_t* vertex, const D3DVERTEXELEMENT9& element, const float value[4]) {
    uint8_t* at = vertex + element.Offset;
    switch (element.Type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_FLOAT3:
        case D3DDECLTYPE_FLOAT4:
            std::memcpy(at, value, 4u * (element.Type - D3DDECLTYPE_FLOAT1 + 1u));
            break;
        case D3DDECLTYPE_D3DCOLOR: {
            // Mirrors the read order: value[0..2] go to bits 16, 8 and 0, and alpha goes to the
            // top byte.
            auto byte = [&](int i) { return static_cast<uint32_t>(std::lrint(Clamp(value[i], 0.0f, 1.0f) * 255.0f)); };
            Store<uint32_t>(at, (byte(3) << 24) | (byte(0) << 16) | (byte(1) << 8) | byte(2));
            break;
        }
        case D3DDECLTYPE_UBYTE4:
        case D3DDECLTYPE_UBYTE4N: {
            // UBYTE4 stores raw values 0..255; UBYTE4N takes 0..1 and scales it to 0..255.
            const float scale = element.Type == D3DDECLTYPE_UBYTE4N ? 255.0f : 1.0f;
            const float high = element.Type == D3DDECLTYPE_UBYTE4N ? 1.0f : 255.0f;
            for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(std::lrint(Clamp(value[i], 0.0f, high) * scale));
            break;
        }
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT4:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_SHORT2 ? 2 : 4); ++i)
                Store<int16_t>(at + 2 * i, static_cast<int16_t>(std::lrint(Clamp(value[i], -32768.0f, 32767.0f))));
            break;
        case D3DDECLTYPE_SHORT2N:
        case D3DDECLTYPE_SHORT4N:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_SHORT2N ? 2 : 4); ++i)
                Store<int16_t>(at + 2 * i, static_cast<int16_t>(std::lrint(Clamp(value[i], -1.0f, 1.0f) * 32767.0f)));
            break;
        case D3DDECLTYPE_USHORT2N:
        case D3DDECLTYPE_USHORT4N:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_USHORT2N ? 2 : 4); ++i)
                Store<uint16_t>(at + 2 * i, static_cast<uint16_t>(std::lrint(Clamp(value[i], 0.0f, 1.0f) * 65535.0f)));
            break;
        case D3DDECLTYPE_UDEC3: {
            uint32_t v = 0;
            for (int i = 0; i < 3; ++i)
                v |= static_cast<uint32_t>(std::lrint(Clamp(value[i], 0.0f, 1023.0f))) << (10 * i);
            Store<uint32_t>(at, v);
            break;
        }
        case D3DDECLTYPE_DEC3N: {
            uint32_t v = 0;
            for (int i = 0; i < 3; ++i) {
                // A negative field is stored in two's complement, masked to 10 bits. Example: -1
                // gives -511, stored as 0x201.
                const int32_t field = static_cast<int32_t>(std::lrint(Clamp(value[i], -1.0f, 1.0f) * 511.0f));
                v |= (static_cast<uint32_t>(field) & 0x3FFu) << (10 * i);
            }
            Store<uint32_t>(at, v);
            break;
        }
        case D3DDECLTYPE_FLOAT16_2:
        case D3DDECLTYPE_FLOAT16_4:
            for (int i = 0; i < (element.Type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4); ++i)
                Store<uint16_t>(at + 2 * i, FloatToHalf(value[i]));
            break;
        default:
            break;
    }
}

}  // namespace ossiant::d3dx9
