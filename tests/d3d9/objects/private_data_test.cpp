// Private data: copies by value, interface entries with their reference,
// and the documented status codes.
#include <cstring>

#include "device/buffer_objects.h"
#include "device/private_data.h"
#include "objects_support.h"

using namespace ossiant::d3d9;
using objects_test::CountingUnknown;
using objects_test::MakeGuid;

namespace {

TEST(PrivateData, KeepsACopyOfTheBytes)
{
    PrivateDataStore store;
    char text[] = "first";
    ASSERT_EQ(store.Set(MakeGuid(1), text, sizeof(text), 0), D3D_OK);
    std::strcpy(text, "other");  // the caller's buffer changes afterwards

    char out[16] = {};
    DWORD size = sizeof(out);
    ASSERT_EQ(store.Get(MakeGuid(1), out, &size), D3D_OK);
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(out, "first");
}

TEST(PrivateData, EntriesAreKeptApartByGuidAndReplacedUnderTheSameOne)
{
    PrivateDataStore store;
    const uint32_t a = 0xAAAA5555u, b = 0x12345678u, c = 7u;
    ASSERT_EQ(store.Set(MakeGuid(1), &a, sizeof(a), 0), D3D_OK);
    ASSERT_EQ(store.Set(MakeGuid(2), &b, sizeof(b), 0), D3D_OK);
    ASSERT_EQ(store.Set(MakeGuid(1), &c, sizeof(c), 0), D3D_OK);

    uint32_t out = 0;
    DWORD size = sizeof(out);
    ASSERT_EQ(store.Get(MakeGuid(1), &out, &size), D3D_OK);
    EXPECT_EQ(out, c);
    ASSERT_EQ(store.Get(MakeGuid(2), &out, &size), D3D_OK);
    EXPECT_EQ(out, b);
}

TEST(PrivateData, SizeQueriesAndShortBuffers)
{
    PrivateDataStore store;
    const uint8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(store.Set(MakeGuid(3), data, sizeof(data), 0), D3D_OK);

    DWORD size = 0;
    EXPECT_EQ(store.Get(MakeGuid(3), nullptr, &size), D3D_OK) << "null data asks for the size";
    EXPECT_EQ(size, 10u);

    uint8_t out[10] = {};
    size = 4;
    EXPECT_EQ(store.Get(MakeGuid(3), out, &size), D3DERR_MOREDATA);
    EXPECT_EQ(size, 10u) << "the size needed comes back";
    EXPECT_EQ(out[0], 0) << "nothing copied into a short buffer";

    EXPECT_EQ(store.Get(MakeGuid(3), out, nullptr), D3DERR_INVALIDCALL);
}

TEST(PrivateData, UnknownGuidsAndFreedEntriesAreNotFound)
{
    PrivateDataStore store;
    DWORD size = 4;
    uint32_t out = 0;
    EXPECT_EQ(store.Get(MakeGuid(9), &out, &size), D3DERR_NOTFOUND);
    EXPECT_EQ(store.Free(MakeGuid(9)), D3DERR_NOTFOUND);

    ASSERT_EQ(store.Set(MakeGuid(9), &out, sizeof(out), 0), D3D_OK);
    EXPECT_EQ(store.Free(MakeGuid(9)), D3D_OK);
    EXPECT_EQ(store.Get(MakeGuid(9), &out, &size), D3DERR_NOTFOUND);
}

TEST(PrivateData, BadSetsAreRefused)
{
    PrivateDataStore store;
    CountingUnknown object;
    EXPECT_EQ(store.Set(MakeGuid(1), nullptr, 4, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(store.Set(MakeGuid(1), &object, sizeof(IUnknown*) + 1, D3DSPD_IUNKNOWN), D3DERR_INVALIDCALL);
    EXPECT_EQ(store.Set(MakeGuid(1), nullptr, sizeof(IUnknown*), D3DSPD_IUNKNOWN), D3DERR_INVALIDCALL);
    EXPECT_EQ(object.count, 1u);
    DWORD size = 0;
    EXPECT_EQ(store.Get(MakeGuid(1), nullptr, &size), D3DERR_NOTFOUND);
}

TEST(PrivateData, InterfaceEntriesHoldAReferenceUntilFreed)
{
    CountingUnknown object;
    PrivateDataStore store;
    IUnknown* pointer = &object;
    ASSERT_EQ(store.Set(MakeGuid(5), pointer, sizeof(IUnknown*), D3DSPD_IUNKNOWN), D3D_OK);
    EXPECT_EQ(object.count, 2u);

    IUnknown* out = nullptr;
    DWORD size = sizeof(out);
    ASSERT_EQ(store.Get(MakeGuid(5), &out, &size), D3D_OK);
    EXPECT_EQ(out, pointer);
    EXPECT_EQ(size, sizeof(IUnknown*));
    EXPECT_EQ(object.count, 3u) << "the pointer handed out is AddRef'd";
    out->Release();

    // Replacing the entry lets go of the interface, and so does freeing it.
    const uint32_t plain = 1;
    ASSERT_EQ(store.Set(MakeGuid(5), &plain, sizeof(plain), 0), D3D_OK);
    EXPECT_EQ(object.count, 1u);
    ASSERT_EQ(store.Set(MakeGuid(6), pointer, sizeof(IUnknown*), D3DSPD_IUNKNOWN), D3D_OK);
    EXPECT_EQ(object.count, 2u);
    ASSERT_EQ(store.Free(MakeGuid(6)), D3D_OK);
    EXPECT_EQ(object.count, 1u);
}

TEST(PrivateData, SettingTheSameInterfaceAgainKeepsOneReference)
{
    CountingUnknown object;
    PrivateDataStore store;
    ASSERT_EQ(store.Set(MakeGuid(5), &object, sizeof(IUnknown*), D3DSPD_IUNKNOWN), D3D_OK);
    ASSERT_EQ(store.Set(MakeGuid(5), static_cast<IUnknown*>(&object), sizeof(IUnknown*), D3DSPD_IUNKNOWN), D3D_OK);
    EXPECT_EQ(object.count, 2u);
}

class PrivateDataOnResources : public objects_test::ObjectsFixture {};

TEST_F(PrivateDataOnResources, AResourceReleasesItsInterfacesWhenDestroyed)
{
    CountingUnknown object;
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(CreateVertexBufferObject(Link(), 64, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
    ASSERT_EQ(buffer->SetPrivateData(MakeGuid(8), static_cast<IUnknown*>(&object), sizeof(IUnknown*),
                                     D3DSPD_IUNKNOWN),
              D3D_OK);
    EXPECT_EQ(object.count, 2u);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(object.count, 1u);
}

}  // namespace
