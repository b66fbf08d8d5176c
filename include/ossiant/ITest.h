// The boundary between the shell and a test module: two exported C
// functions, one abstract test object, and two plain records that cross as
// raw memory. Both sides are built from this one header, so every size and
// offset below is fixed and checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ossiant/hresult.h"

// Ends of a run reported by ITest::Step; the top bit is set so that a caller
// testing "result < 0" treats both as "stop".
constexpr HRESULT TEST_PASSED = (HRESULT)0x82000010;
constexpr HRESULT TEST_INTERRUPTED = (HRESULT)0x82000020;

// The interface version every module reports; the shell refuses anything
// older than this.
constexpr int32_t OSSIANT_SDK_VERSION = 104;

constexpr size_t OSSIANT_TEXT_SIZE = 2048;

// Description of one test, filled by ITest::About. All texts are
// zero-terminated 8-bit strings.
struct TestAbout {
    char categoryName[OSSIANT_TEXT_SIZE];
    char categoryDescription[OSSIANT_TEXT_SIZE];
    char subcategoryName[OSSIANT_TEXT_SIZE];  // "System": listed, never run or batched
    char subcategoryDescription[OSSIANT_TEXT_SIZE];
    char testName[OSSIANT_TEXT_SIZE];         // batch files bind subsets by this name
    char testDescription[OSSIANT_TEXT_SIZE];  // lines separated by "\n"
    char testGuid[OSSIANT_TEXT_SIZE];         // "{XXXXXXXX-XXXX-...}"
    int32_t version1;
    int32_t version2;
};

enum class ParameterKind : int32_t {
    PARAMETER = 1,  // an input the user sets
    RESULT = 2,     // an output of a run
};

enum class ParameterType : int32_t {
    INT = 1,
    FLOAT = 2,
    STRING = 3,
    URL = 4,  // "file://" followed by a path
};

// One entry of a parameter/result list; lists are plain arrays of entries.
// A module writes the value field matching `type` and leaves the other one
// as the caller put it.
struct TestParameter {
    ParameterKind kind;
    ParameterType type;
    char name[OSSIANT_TEXT_SIZE];
    char caption[OSSIANT_TEXT_SIZE];
    char text[OSSIANT_TEXT_SIZE];
    float floatValue;
    int32_t intValue;
};

// The test object. The slot order of the virtual operations is part of the
// binary interface: never reorder, insert or add a virtual destructor.
class ITest {
public:
    virtual HRESULT About(TestAbout* about) = 0;                                    // slot 0
    virtual HRESULT Create() = 0;                                                   // slot 1
    virtual HRESULT Destroy() = 0;                                                  // slot 2
    virtual HRESULT ShowSettings(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;  // slot 3
    virtual HRESULT HideSettings() = 0;                                             // slot 4
    virtual HRESULT GetParameters(TestParameter* list, int32_t* count) = 0;         // slot 5
    virtual HRESULT SetParameters(const TestParameter* list, int32_t count) = 0;    // slot 6
    virtual HRESULT UpdateSettings() = 0;                                           // slot 7
    virtual HRESULT Step() = 0;                                                     // slot 8
    virtual void Release() = 0;                                                     // slot 9

protected:
    // Objects are freed only through Release, by the module that made them.
    ~ITest() = default;
};

// Exports of every module, looked up by these undecorated names.
#define OSSIANT_EXPORT_CREATE_TEST "OvCreateTest"
#define OSSIANT_EXPORT_SDK_VERSION "OvGetSDKVersion"

typedef HRESULT (*OvCreateTestFn)(ITest** test);
typedef int32_t (*OvGetSDKVersionFn)(void);

#if defined(__GNUC__)
#define OSSIANT_EXPORT __attribute__((visibility("default")))
#else
#define OSSIANT_EXPORT
#endif

extern "C" {
OSSIANT_EXPORT HRESULT OvCreateTest(ITest** test);
OSSIANT_EXPORT int32_t OvGetSDKVersion(void);
}

// The layout is the contract: check every size and offset.
static_assert(sizeof(TestAbout) == 14344);
static_assert(offsetof(TestAbout, categoryName) == 0);
static_assert(offsetof(TestAbout, categoryDescription) == 2048);
static_assert(offsetof(TestAbout, subcategoryName) == 4096);
static_assert(offsetof(TestAbout, subcategoryDescription) == 6144);
static_assert(offsetof(TestAbout, testName) == 8192);
static_assert(offsetof(TestAbout, testDescription) == 10240);
static_assert(offsetof(TestAbout, testGuid) == 12288);
static_assert(offsetof(TestAbout, version1) == 14336);
static_assert(offsetof(TestAbout, version2) == 14340);

static_assert(sizeof(TestParameter) == 6160);
static_assert(offsetof(TestParameter, kind) == 0);
static_assert(offsetof(TestParameter, type) == 4);
static_assert(offsetof(TestParameter, name) == 8);
static_assert(offsetof(TestParameter, caption) == 2056);
static_assert(offsetof(TestParameter, text) == 4104);
static_assert(offsetof(TestParameter, floatValue) == 6152);
static_assert(offsetof(TestParameter, intValue) == 6156);
static_assert(sizeof(ParameterKind) == 4 && sizeof(ParameterType) == 4);
static_assert(sizeof(float) == 4 && sizeof(HRESULT) == 4);
