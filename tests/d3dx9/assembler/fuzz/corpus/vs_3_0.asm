vs_3_0
dcl_position v0
dcl_texcoord0 v1
dcl_position o0
dcl_texcoord2 o3.xy
dcl_2d s1
mov o0, v0
mov_sat o3.xy, c0
sincos r0.xy, c0.w
texldl r1, v1, s1
sgn r2, r1, r3, r4
