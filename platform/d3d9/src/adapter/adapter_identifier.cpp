#include "adapter/adapter_identifier.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ossiant::d3d9 {
namespace {

template <size_t N>
void CopyField(char (&field)[N], std::string_view text) {
    const size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

uint64_t Fnv1a(std::string_view text, uint64_t hash) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// PCI vendor ids of GL vendor strings that name the hardware maker.
DWORD VendorIdOf(std::string_view vendor) {
    if (Contains(vendor, "NVIDIA")) return 0x10DE;
    if (Contains(vendor, "AMD") || Contains(vendor, "ATI")) return 0x1002;
    if (Contains(vendor, "Intel")) return 0x8086;
    return 0;
}

}  // namespace

LARGE_INTEGER ParseDriverVersion(std::string_view version) {
    std::vector<uint32_t> best;
    size_t i = 0;
    while (i < version.size()) {
        const bool startsToken = i == 0 || version[i - 1] == ' ';
        if (!startsToken || !std::isdigit(static_cast<unsigned char>(version[i]))) {
            ++i;
            continue;
        }
        std::vector<uint32_t> parts;
        uint32_t value = 0;
        bool digits = false;
        for (; i < version.size(); ++i) {
            const char c = version[i];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                value = value * 10 + static_cast<uint32_t>(c - '0');
                digits = true;
            } else if (c == '.' && digits) {
                parts.push_back(value);
                value = 0;
                digits = false;
            } else {
                break;
            }
        }
        if (digits) parts.push_back(value);
        // Only dotted numbers count: "(Core Profile)" or "256 bits" do not.
        if (parts.size() >= 2) best = parts;
    }
    LARGE_INTEGER result{};
    result.QuadPart = 0;
    if (best.empty()) return result;
    best.resize(4, 0);
    for (uint32_t& part : best) part &= 0xFFFF;
    result.HighPart = static_cast<LONG>((best[0] << 16) | best[1]);
    result.LowPart = (best[2] << 16) | best[3];
    return result;
}

GUID GuidFromText(std::string_view text) {
    const uint64_t a = Fnv1a(text, 0xcbf29ce484222325ull);
    const uint64_t b = Fnv1a(text, a ^ 0x9e3779b97f4a7c15ull);
    GUID guid{};
    guid.Data1 = static_cast<uint32_t>(a >> 32);
    guid.Data2 = static_cast<uint16_t>(a >> 16);
    guid.Data3 = static_cast<uint16_t>(a);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(b >> (56 - 8 * i));
    return guid;
}

D3DADAPTER_IDENTIFIER9 MakeAdapterIdentifier(const gl::GlLimits& limits) {
    D3DADAPTER_IDENTIFIER9 id{};
    CopyField(id.Driver, Contains(limits.version, "Mesa") ? std::string_view("Mesa")
                                                          : std::string_view(limits.vendor));
    CopyField(id.Description, limits.renderer);
    // The Windows form of the first display's name, for callers that print it.
    CopyField(id.DeviceName, "\\\\.\\DISPLAY1");
    id.DriverVersion = ParseDriverVersion(limits.version);
    id.VendorId = VendorIdOf(limits.vendor);
    id.DeviceIdentifier = GuidFromText(limits.renderer);
    return id;
}

}  // namespace ossiant::d3d9
