// Thousands of randomly damaged copies of valid DDS, BMP and JPEG files:
// every decode returns a status (never a crash, never a read past the
// bytes: this also runs under AddressSanitizer), what decodes is
// self-consistent, and no header field makes the decoder allocate much
// more than the file could hold.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include "d3dx9/status.h"
#include "image/image_file.h"
#include "image_fixtures.h"
#include "largest_allocation.h"

namespace {

using namespace ossiant::d3dx9;

// No sample is above 4 KiB; a JPEG may claim 2048 pixels per file byte.
constexpr size_t kLargestAllowed = 64u << 20;

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& good, std::mt19937& random) {
    std::vector<uint8_t> bytes = good;
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
    switch (random() % 6) {
        case 0:  // truncated
            bytes.resize(pick(bytes.size()));
            break;
        case 1:  // a few bytes flipped anywhere
            for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n && !bytes.empty(); ++i)
                bytes[pick(bytes.size())] ^= static_cast<uint8_t>(1 + random() % 255);
            break;
        case 2: {  // a header word made huge, zero or negative
            constexpr uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u, 0x4000u, 0,
                                           0xFFFFu, 0x10001u};
            const size_t at = pick(std::min<size_t>(bytes.size(), 160) / 2) * 2;
            const uint32_t v = values[random() % 8];
            for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
            break;
        }
        case 3: {  // a header byte set to a random value
            if (!bytes.empty()) bytes[pick(std::min<size_t>(bytes.size(), 200))] = static_cast<uint8_t>(random());
            break;
        }
        case 4: {  // bytes removed from the middle
            const size_t at = pick(bytes.size());
            const size_t n = std::min(bytes.size() - at, 1 + pick(64));
            bytes.erase(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
            break;
        }
        default: {  // random bytes inserted
            const size_t at = pick(bytes.size() + 1);
            std::vector<uint8_t> noise(1 + pick(32));
            for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
            bytes.insert(bytes.begin() + static_cast<long>(at), noise.begin(), noise.end());
            break;
        }
    }
    return bytes;
}

void ExpectConsistent(const Image& image, const D3DXIMAGE_INFO& info, const std::string& what) {
    ASSERT_EQ(image.subresources.size(), static_cast<size_t>(image.faces) * image.levels) << what;
    EXPECT_EQ(info.Width, image.Width()) << what;
    EXPECT_EQ(info.Height, image.Height()) << what;
    for (const ImageLevel& level : image.subresources) {
        ImageLevel packed;
        ASSERT_TRUE(PackedLayout(image.format, level.width, level.height, level.depth, packed)) << what;
        EXPECT_EQ(level.bytes.size(), packed.slicePitch * level.depth) << what;
    }
}

TEST(ImageMutation, DamagedFilesGiveAStatusNeverACrash) {
    const std::vector<image_test::NamedFile> samples = image_test::SampleFiles();
    ASSERT_GE(samples.size(), 10u);
    std::mt19937 random(20261212);
    size_t decoded = 0, refused = 0;
    for (const image_test::NamedFile& sample : samples) {
        // The samples themselves decode.
        Image image;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(DecodeImageFile(sample.bytes.data(), sample.bytes.size(), image, info), D3D_OK) << sample.name;
        ASSERT_LE(sample.bytes.size(), 4096u) << sample.name;
        for (int round = 0; round < 4000; ++round) {
            const std::vector<uint8_t> bytes = Mutate(sample.bytes, random);
            const std::string what = sample.name + " round " + std::to_string(round);
            fixture::StartWatchingAllocations();
            Image out;
            D3DXIMAGE_INFO outInfo{};
            const HRESULT decodeStatus = DecodeImageFile(bytes.data(), bytes.size(), out, outInfo);
            D3DXIMAGE_INFO headerInfo{};
            const HRESULT infoStatus = ReadImageFileInfo(bytes.data(), bytes.size(), headerInfo);
            EXPECT_LE(fixture::StopWatchingAllocations(), kLargestAllowed) << what;
            ASSERT_TRUE(decodeStatus == D3D_OK || decodeStatus == D3DXERR_INVALIDDATA) << what;
            ASSERT_TRUE(infoStatus == D3D_OK || infoStatus == D3DXERR_INVALIDDATA) << what;
            if (decodeStatus == D3D_OK) {
                ++decoded;
                EXPECT_EQ(infoStatus, D3D_OK) << what << ": decodes but its header does not read";
                EXPECT_EQ(std::memcmp(&headerInfo, &outInfo, sizeof outInfo), 0) << what;
                ExpectConsistent(out, outInfo, what);
            } else {
                ++refused;
            }
        }
    }
    // The damage is real: most copies are refused, some still decode.
    EXPECT_GT(refused, decoded / 4);
    EXPECT_GT(decoded, 0u);
}

TEST(ImageMutation, EveryPrefixOfEveryFile) {
    // Truncation at every length: the classic read past the end.
    for (const image_test::NamedFile& sample : image_test::SampleFiles()) {
        for (size_t n = 0; n < sample.bytes.size(); ++n) {
            std::vector<uint8_t> prefix(sample.bytes.begin(), sample.bytes.begin() + static_cast<long>(n));
            Image out;
            D3DXIMAGE_INFO info{};
            const HRESULT hr = DecodeImageFile(prefix.data(), prefix.size(), out, info);
            // Only a bitmap's last row may lack its padding.
            if (hr == D3D_OK) {
                EXPECT_EQ(sample.name.substr(sample.name.size() - 4), ".bmp") << sample.name << " cut to " << n;
                EXPECT_GE(n + 3, sample.bytes.size()) << sample.name << " cut to " << n;
            } else {
                EXPECT_EQ(hr, D3DXERR_INVALIDDATA) << sample.name << " cut to " << n;
            }
        }
    }
}

}  // namespace
