// The hidden surface removal test as the shell loads it.
#include "occludra_test.h"

OSSIANT_TEST_MODULE_EXPORTS(occludra::COccludraTest)
