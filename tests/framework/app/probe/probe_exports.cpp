// The probe as a plug-in the shell loads.
#include "probe_test.h"

OSSIANT_TEST_MODULE_EXPORTS(probe::CFrameworkProbeTest)
