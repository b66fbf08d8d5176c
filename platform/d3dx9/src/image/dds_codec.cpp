/*
 * Reads and writes DDS files to and from the Image structure. ReadLayout parses the fixed 128-byte
 * header and takes the format from the FourCC or from masks matched against a table of Direct3D
 * formats. It then checks the cube and volume flags and the mip count, and picks the top levels'
 * row pitch by checking that the file holds every level. ReadDdsInfo and DecodeDds both start with
 * ReadLayout, so any file that decodes also passes the info read. DecodeDds copies each face's
 * levels row by row, and EncodeDds writes the header fields in file order followed by the packed
 * rows of each subresource in their stored order.
 */
#include "image/dds_codec.h"

#include <cstring>

#include "image/byte_io.h"
#include "image/pixel_format.h"

namespace ossiant::d3dx9 {
namespace {

constexpr uint32_t kMagic = 0x20534444u;  // "DDS "
constexpr size_t kHeaderBytes = 128;      // magic + the 124-byte header

constexpr uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8;
constexpr uint32_t kFlagPixelFormat = 0x1000, kFlagMipCount = 0x20000, kFlagLinearSize = 0x80000;
constexpr uint32_t kFlagDepth = 0x800000;
// MaskKind returns the bump kind for Snorm formats, and FormatFromMasks treats it as carrying a
// fourth mask.
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCC = 0x4, kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000, kPfBump = 0x80000;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipmap = 0x400000;
constexpr uint32_t kCaps2Cube = 0x200, kCaps2AllFaces = 0xFC00, kCaps2Volume = 0x200000;

// Holds only the fields this code uses. ParseHeader reads them at offsets counted from the start
// of the file, magic included.
struct Header {
    uint32_t flags, height, width, pitch, depth, mipCount;
    uint32_t pfFlags, fourCC, bitCount, masks[4];
    uint32_t caps, caps2;
};

// p must hold at least 128 bytes; IsDdsFile ensures this before ReadLayout calls here. The
// pixel-format block starts at 76, so its flags are at 80 and its masks at 92 to 107.
Header ParseHeader(const uint8_t* p) {
    Header h{};
    h.flags = Read32(p + 8);
    h.height = Read32(p + 12);
    h.width = Read32(p + 16);
    h.pitch = Read32(p + 20);
    h.depth = Read32(p + 24);
    h.mipCount = Read32(p + 28);
    h.pfFlags = Read32(p + 80);
    h.fourCC = Read32(p + 84);
    h.bitCount = Read32(p + 88);
    for (int i = 0; i < 4; ++i) h.masks[i] = Read32(p + 92 + 4 * i);
    h.caps = Read32(p + 108);
    h.caps2 = Read32(p + 112);
    return h;
}

// Builds a contiguous mask from a field's width and shift. For example, 6 bits at shift 5 give
// 0x7E0. The 64-bit one keeps a 32-bit field from shifting out of range.
uint32_t Mask(const Field& f) { return f.bits == 0 ? 0u : static_cast<uint32_t>(((1ull << f.bits) - 1) << f.shift); }

// The pixel-format flags a format is written with, or 0 when it goes by
// FourCC.
uint32_t MaskKind(const PixelFormat& info) {
    // Block formats and texels wider than 4 bytes have no mask coding, so they are written by
    // FourCC.
    if (info.blockSide != 1 || info.blockBytes > 4) return 0;
    if (info.encoding == Encoding::Snorm) return kPfBump;
    if (info.encoding != Encoding::Unorm) return 0;
    if (info.luminance) return kPfLuminance | (info.a.bits ? kPfAlphaPixels : 0u);
    // A format with no colour channels, such as A8, is alpha-only.
    if (info.r.bits == 0 && info.g.bits == 0 && info.b.bits == 0) return kPfAlpha;
    return kPfRgb | (info.a.bits ? kPfAlphaPixels : 0u);
}

// These are the only formats tried when matching masks. The first whose bit count, kind and masks
// all agree wins.
constexpr D3DFORMAT kMaskFormats[] = {
    D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8,    D3DFMT_A8B8G8R8,    D3DFMT_X8B8G8R8, D3DFMT_R5G6B5,
    D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,  D3DFMT_X4R4G4B4,    D3DFMT_R3G3B2,   D3DFMT_A8R3G3B2,
    D3DFMT_A2R10G10B10, D3DFMT_A2B10G10R10, D3DFMT_G16R16, D3DFMT_A8, D3DFMT_L8, D3DFMT_A8L8, D3DFMT_A4L4,
    D3DFMT_L16, D3DFMT_V8U8, D3DFMT_Q8W8V8U8, D3DFMT_V16U16,
};

D3DFORMAT FormatFromMasks(const Header& h) {
    // The file's kind flags must equal the candidate's kind exactly, so an RGB header never
    // matches a luminance format.
    const uint32_t kindBits = h.pfFlags & (kPfRgb | kPfLuminance | kPfAlpha | kPfBump);
    // Bump formats carry Q in the alpha mask without an alpha flag.
    const bool alpha = (h.pfFlags & (kPfAlphaPixels | kPfAlpha)) != 0 || kindBits == kPfBump;
    for (D3DFORMAT format : kMaskFormats) {
        const PixelFormat& info = *FindPixelFormat(format);
        if (info.blockBytes * 8u != h.bitCount) continue;
        if ((MaskKind(info) & (kPfRgb | kPfLuminance | kPfAlpha | kPfBump)) != kindBits) continue;
        // When the file has no alpha flag, its alpha mask is ignored and counted as 0. That lets
        // X8R8G8B8 match while A8R8G8B8 is skipped.
        const uint32_t a = alpha ? h.masks[3] : 0u;
        if (Mask(info.a) != a) continue;
        // Luminance formats compare only the red mask, which is where EncodeDds writes it.
        if (info.luminance) {
            if (Mask(info.r) == h.masks[0]) return format;
            continue;
        }
        // For alpha-only files, the bit count and alpha mask already decide the match, for example
        // 8 bits with alpha 0xFF giving A8.
        if (kindBits == kPfAlpha) return format;
        if (Mask(info.r) == h.masks[0] && Mask(info.g) == h.masks[1] && Mask(info.b) == h.masks[2]) return format;
    }
    return D3DFMT_UNKNOWN;
}

// The FourCC is taken directly as a D3DFORMAT number and is accepted only if the pixel-format
// table knows it.
D3DFORMAT FormatFromFourCC(uint32_t fourCC) {
    const auto format = static_cast<D3DFORMAT>(fourCC);
    return FindPixelFormat(format) != nullptr ? format : D3DFMT_UNKNOWN;
}

// The layout of a DDS: what it holds and where each level lies.
struct Layout {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;
    // faces becomes 6 for cube maps, and depth stays 1 unless the file is a volume.
    uint32_t faces = 1, levels = 1, width = 0, height = 0, depth = 1;
    // This can be wider than the packed row when the header's pitch is used.
    size_t topPitch = 0;  // the file's row pitch of the top levels
};

HRESULT ReadLayout(const uint8_t* data, size_t size, Layout& layout) {
    // The dword after the magic is the header size, which must be 124.
    if (!IsDdsFile(data, size) || Read32(data + 4) != 124) return D3DXERR_INVALIDDATA;
    const Header h = ParseHeader(data);
    layout.format = (h.pfFlags & kPfFourCC) ? FormatFromFourCC(h.fourCC) : FormatFromMasks(h);
    if (layout.format == D3DFMT_UNKNOWN) return D3DXERR_INVALIDDATA;
    layout.width = h.width;
    layout.height = h.height;
    if (h.caps2 & kCaps2Cube) {
        // A cube map must list all six faces and have square faces.
        if ((h.caps2 & kCaps2AllFaces) != kCaps2AllFaces || h.width != h.height) return D3DXERR_INVALIDDATA;
        layout.type = D3DRTYPE_CUBETEXTURE;
        layout.faces = 6;
    } else if (h.caps2 & kCaps2Volume) {
        layout.type = D3DRTYPE_VOLUMETEXTURE;
        layout.depth = h.depth;
    }
    ImageLevel top;
    // PackedLayout also refuses zero or oversized sides and unknown formats, which bounds the
    // sizes used below. A volume with depth 0 fails here.
    if (!PackedLayout(layout.format, layout.width, layout.height, layout.depth, top)) return D3DXERR_INVALIDDATA;
    const bool hasMips = (h.flags & kFlagMipCount) || (h.caps & kCapsMipmap);
    // Without a mip flag, or with a count of 0 or 1, the file has one level.
    layout.levels = hasMips && h.mipCount > 1 ? h.mipCount : 1;
    // Refuses counts that would go past the 1 x 1 x 1 level.
    if (layout.levels > FullChainLevels(layout.width, layout.height, layout.depth)) return D3DXERR_INVALIDDATA;

    // Bytes the levels need with the header's pitch for the top levels, and
    // packed; the first that fits the file wins.
    auto needed = [&](uint64_t topPitch) {
        uint64_t total = 0;
        for (uint32_t level = 0; level < layout.levels; ++level) {
            ImageLevel l;
            // The result is not checked because each level is no larger than the top, which has
            // already passed PackedLayout.
            PackedLayout(layout.format, LevelSize(layout.width, level), LevelSize(layout.height, level),
                         LevelSize(layout.depth, level), l);
            const uint64_t pitch = level == 0 ? topPitch : l.rowPitch;
            // The sum is done in 64 bits. For example, a 10 x 4 R8G8B8 top level with pitch 32
            // needs 32 * 4 = 128 bytes, and its packed lower levels follow.
            total += pitch * l.rowCount * l.depth;
        }
        return total * layout.faces;
    };
    // IsDdsFile guarantees size is at least 128, so this cannot wrap.
    const uint64_t available = size - kHeaderBytes;
    const bool blocks = FindPixelFormat(layout.format)->blockSide > 1;
    // The header's pitch is used only when the pitch flag is set, the format is not a block
    // format, the pitch is wider than a packed row, and the file holds every level laid out with
    // it. Otherwise the packed pitch is tried.
    if ((h.flags & kFlagPitch) && !blocks && h.pitch > top.rowPitch && needed(h.pitch) <= available) {
        layout.topPitch = h.pitch;
        return D3D_OK;
    }
    // Trailing bytes are allowed; only a short file is refused.
    if (needed(top.rowPitch) > available) return D3DXERR_INVALIDDATA;
    layout.topPitch = top.rowPitch;
    return D3D_OK;
}

// Depth is 1 for anything that is not a volume.
void FillInfo(const Layout& layout, D3DXIMAGE_INFO& info) {
    info.Width = layout.width;
    info.Height = layout.height;
    info.Depth = layout.depth;
    info.MipLevels = layout.levels;
    info.Format = layout.format;
    info.ResourceType = layout.type;
    info.ImageFileFormat = D3DXIFF_DDS;
}

}  // namespace

// Requiring a full header here makes every later header read stay in range.
bool IsDdsFile(const uint8_t* data, size_t size) { return size >= kHeaderBytes && Read32(data) == kMagic; }

HRESULT ReadDdsInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO& info) {
    Layout layout;
    if (HRESULT hr = ReadLayout(data, size, layout); FAILED(hr)) return hr;
    FillInfo(layout, info);
    return D3D_OK;
}

HRESULT DecodeDds(const uint8_t* data, size_t size, Image& image, D3DXIMAGE_INFO& info) {
    Layout layout;
    if (HRESULT hr = ReadLayout(data, size, layout); FAILED(hr)) return hr;
    FillInfo(layout, info);
    image = Image{};
    image.format = layout.format;
    image.type = layout.type;
    image.faces = layout.faces;
    image.levels = layout.levels;
    // The index is face * levels + level, matching Image::At.
    image.subresources.resize(static_cast<size_t>(layout.faces) * layout.levels);
    const uint8_t* at = data + kHeaderBytes;
    for (uint32_t face = 0; face < layout.faces; ++face) {
        for (uint32_t level = 0; level < layout.levels; ++level) {
            ImageLevel& l = image.At(face, level);
            MakeLevel(layout.format, LevelSize(layout.width, level), LevelSize(layout.height, level),
                      LevelSize(layout.depth, level), l);
            // Only level 0 of each face uses the file's top pitch.
            const size_t pitch = level == 0 ? layout.topPitch : l.rowPitch;
            for (uint32_t z = 0; z < l.depth; ++z)
                for (size_t row = 0; row < l.rowCount; ++row) {
                    // Only the packed row is copied, and the source advances by the file's pitch,
                    // so any padding from the header's pitch is skipped.
                    std::memcpy(l.Row(z, row), at, l.rowPitch);
                    at += pitch;
                }
        }
    }
    return D3D_OK;
}

// Formats with no mask coding are written with their D3DFORMAT number as the FourCC, which
// FormatFromFourCC reads back.
HRESULT EncodeDds(const Image& image, std::vector<uint8_t>& out) {
    const PixelFormat* info = FindPixelFormat(image.format);
    if (info == nullptr || image.subresources.empty()) return E_INVALIDARG;
    const ImageLevel& top = image.subresources[0];
    const bool blocks = info->blockSide > 1;
    const uint32_t maskKind = MaskKind(*info);
    out.clear();
    out.reserve(kHeaderBytes);
    Put32(out, kMagic);
    Put32(out, 124);
    uint32_t flags = kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat;
    // Block formats record the top slice's byte size as LINEARSIZE, and other formats record the
    // row pitch.
    flags |= blocks ? kFlagLinearSize : kFlagPitch;
    if (image.levels > 1) flags |= kFlagMipCount;
    if (image.type == D3DRTYPE_VOLUMETEXTURE) flags |= kFlagDepth;
    Put32(out, flags);
    Put32(out, top.height);
    Put32(out, top.width);
    Put32(out, static_cast<uint32_t>(blocks ? top.slicePitch : top.rowPitch));
    // A depth is written only for volumes.
    Put32(out, image.type == D3DRTYPE_VOLUMETEXTURE ? top.depth : 0);
    Put32(out, image.levels);
    // The 11 reserved dwords bring the offset to 76, where the pixel format begins.
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    // The pixel format.
    Put32(out, 32);
    if (maskKind != 0) {
        Put32(out, maskKind);
        Put32(out, 0);
        Put32(out, info->blockBytes * 8u);
        // Alpha-only formats write zero colour masks.
        if (info->r.bits == 0 && info->g.bits == 0 && info->b.bits == 0) {
            Put32(out, 0);
            Put32(out, 0);
            Put32(out, 0);
        } else {
            Put32(out, Mask(info->r));
            // Luminance goes in the red slot only, which is the one slot FormatFromMasks compares.
            Put32(out, info->luminance ? 0 : Mask(info->g));
            Put32(out, info->luminance ? 0 : Mask(info->b));
        }
        Put32(out, Mask(info->a));
    } else {
        Put32(out, kPfFourCC);
        Put32(out, static_cast<uint32_t>(image.format));
        // The bit count and all four masks are zero.
        for (int i = 0; i < 5; ++i) Put32(out, 0);
    }
    uint32_t caps = kCapsTexture;
    if (image.levels > 1) caps |= kCapsComplex | kCapsMipmap;
    if (image.type != D3DRTYPE_TEXTURE) caps |= kCapsComplex;
    uint32_t caps2 = 0;
    if (image.type == D3DRTYPE_CUBETEXTURE) caps2 = kCaps2Cube | kCaps2AllFaces;
    if (image.type == D3DRTYPE_VOLUMETEXTURE) caps2 = kCaps2Volume;
    Put32(out, caps);
    Put32(out, caps2);
    // These three dwords end the header at 128 bytes.
    for (int i = 0; i < 3; ++i) Put32(out, 0);
    for (const ImageLevel& l : image.subresources) {
        ImageLevel packed;
        // Each level is written at its packed pitch, so the file always holds packed levels
        // whatever pitch the level uses in memory.
        if (!PackedLayout(image.format, l.width, l.height, l.depth, packed)) return E_INVALIDARG;
        for (uint32_t z = 0; z < l.depth; ++z)
            for (size_t row = 0; row < packed.rowCount; ++row) {
                const uint8_t* r = l.Row(z, row);
                out.insert(out.end(), r, r + packed.rowPitch);
            }
    }
    return D3D_OK;
}

}  // namespace ossiant::d3dx9
