#include "core/directx_version.h"

#include <gtest/gtest.h>

namespace {

struct PackCase {
    uint32_t major;
    uint32_t minor;
    char letter;
    uint32_t packed;
};

TEST(PackDirectXVersion, CountsLettersFromOne) {
    const PackCase cases[] = {
        {8, 1, 'b', 0x80102}, {8, 1, 'B', 0x80102}, {9, 0, ' ', 0x90000}, {9, 0, 'c', 0x90003},
        {9, 0, 'C', 0x90003}, {7, 0, 'a', 0x70001}, {9, 0, 'z', 0x9001A}, {9, 0, '\0', 0x90000},
        {9, 0, '1', 0x90000}, {9, 0, '{', 0x90000}, {10, 2, ' ', 0xA0200},
    };
    for (const PackCase& c : cases) {
        EXPECT_EQ(ossiant::PackDirectXVersion(c.major, c.minor, c.letter), c.packed)
            << c.major << "." << c.minor << " '" << c.letter << "'";
    }
}

class FixedSource : public ossiant::IDirectXVersionSource {
public:
    FixedSource(bool known, uint32_t major, uint32_t minor, char letter)
        : known_(known), major_(major), minor_(minor), letter_(letter) {}
    bool Query(uint32_t& major, uint32_t& minor, char& letter) override {
        if (!known_) return false;
        major = major_;
        minor = minor_;
        letter = letter_;
        return true;
    }

private:
    bool known_;
    uint32_t major_;
    uint32_t minor_;
    char letter_;
};

struct WarningCase {
    const char* label;
    FixedSource source;
    bool determined;
    uint32_t packed;
    bool warn;
};

TEST(DirectXVersion, WarnsOnlyForAKnownVersionBelowNine) {
    WarningCase cases[] = {
        {"8.1b", {true, 8, 1, 'b'}, true, 0x80102, true},
        {"8.2", {true, 8, 2, ' '}, true, 0x80200, true},
        {"0.0 counts as known", {true, 0, 0, ' '}, true, 0, true},
        {"9.0", {true, 9, 0, ' '}, true, 0x90000, false},
        {"9.0c", {true, 9, 0, 'c'}, true, 0x90003, false},
        {"10.0", {true, 10, 0, ' '}, true, 0xA0000, false},
        {"unknown", {false, 0, 0, ' '}, false, 0, false},
    };
    for (WarningCase& c : cases) {
        ossiant::DirectXVersion version = ossiant::DetectDirectXVersion(c.source);
        EXPECT_EQ(version.determined, c.determined) << c.label;
        EXPECT_EQ(version.packed, c.packed) << c.label;
        EXPECT_EQ(ossiant::DirectXWarningNeeded(version), c.warn) << c.label;
    }
}

TEST(DirectXVersion, ASourceWithoutLetterMeansNoLetter) {
    // A source that answers without touching the letter: no letter is counted.
    class NoLetter : public ossiant::IDirectXVersionSource {
        bool Query(uint32_t& major, uint32_t& minor, char&) override {
            major = 9;
            minor = 0;
            return true;
        }
    } source;
    EXPECT_EQ(ossiant::DetectDirectXVersion(source).packed, 0x90000u);
}

TEST(DirectXVersion, UndeterminedSourceGivesNoWarning) {
    ossiant::UndeterminedDirectXSource source;
    ossiant::DirectXVersion version = ossiant::DetectDirectXVersion(source);
    EXPECT_FALSE(version.determined);
    EXPECT_FALSE(ossiant::DirectXWarningNeeded(version));
}

}  // namespace
