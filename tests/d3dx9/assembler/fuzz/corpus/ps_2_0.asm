ps_2_0
dcl t0.xy
dcl v0
dcl_2d s0
dcl_cube s1
texld r0, t0, s0
texldp_pp r1, t0, s1
dp2add r2, t0, c0, c1.x
mul r0, r0, v0
texkill r2
m3x3 r3.xyz, t0, c2
mov oC0, r0
mov oDepth, r1.x
