#define STOP
#include "a.h"
#define SELF SELF + 1
#define G(a, b) G(b, a) + H(a)
#define H(x) G(x, x)
SELF G(1, 2) H(3) __LINE__ __FILE__
#if (0x10 << 2) / 4 == 16 && 'A' == 65 ? 1 : 0
ok
#else
#error unreachable
#endif
@@
#ifndef GUARD
#define GUARD
from the header
#endif
