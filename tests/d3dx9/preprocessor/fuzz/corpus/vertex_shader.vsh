vs_2_0
#include "a.h"
#define TRANSFORM(dst, src) \
    dp4 dst.x, src, c0 \
    dp4 dst.y, src, c1
dcl_position v0
TRANSFORM(oPos, v0) ; don't forget w
#if defined(USE_FOG) && FOG > 1
mov oFog, c4.x /* fog
   factor */
#elif LIGHTS * 2 >= 4
mov oD0, c5
#else
mov oD0, c6 // default
#endif
