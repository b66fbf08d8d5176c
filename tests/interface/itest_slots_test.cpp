// The slot order of ITest is part of the binary contract with every
// module; sizes and offsets are checked at compile time in the header, the
// virtual slots here (Itanium C++ ABI: a pointer to a virtual member holds
// 1 + the slot's byte offset in the virtual table).
#include <gtest/gtest.h>

#include <cstring>

#include "ossiant/ITest.h"

namespace {

template <typename Member>
long SlotOf(Member member) {
    struct Representation {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } representation;
    static_assert(sizeof(member) == sizeof(representation));
    std::memcpy(&representation, &member, sizeof(member));
    EXPECT_EQ(representation.pointer & 1u, 1u) << "not a virtual member";
    return static_cast<long>((representation.pointer - 1) / sizeof(void*));
}

TEST(ITestSlots, OperationsSitInTheirFixedSlots) {
    EXPECT_EQ(SlotOf(&ITest::About), 0);
    EXPECT_EQ(SlotOf(&ITest::Create), 1);
    EXPECT_EQ(SlotOf(&ITest::Destroy), 2);
    EXPECT_EQ(SlotOf(&ITest::ShowSettings), 3);
    EXPECT_EQ(SlotOf(&ITest::HideSettings), 4);
    EXPECT_EQ(SlotOf(&ITest::GetParameters), 5);
    EXPECT_EQ(SlotOf(&ITest::SetParameters), 6);
    EXPECT_EQ(SlotOf(&ITest::UpdateSettings), 7);
    EXPECT_EQ(SlotOf(&ITest::Step), 8);
    EXPECT_EQ(SlotOf(&ITest::Release), 9);
}

TEST(ITestStatus, EndOfRunCodesAreNegative) {
    // A caller that tests "result < 0" must see both as the end of a run.
    EXPECT_LT(TEST_PASSED, 0);
    EXPECT_LT(TEST_INTERRUPTED, 0);
    EXPECT_EQ(static_cast<uint32_t>(TEST_PASSED), 0x82000010u);
    EXPECT_EQ(static_cast<uint32_t>(TEST_INTERRUPTED), 0x82000020u);
    EXPECT_EQ(static_cast<uint32_t>(E_FAIL), 0x80004005u);
    EXPECT_EQ(static_cast<uint32_t>(E_INVALIDARG), 0x80070057u);
}

}  // namespace
