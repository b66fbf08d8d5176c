// The state profiler test as the shell loads it.
#include "togglon_test.h"

OSSIANT_TEST_MODULE_EXPORTS(togglon::CTogglonTest)
