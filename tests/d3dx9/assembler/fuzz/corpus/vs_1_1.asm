vs_1_1
dcl_position v0
dcl_color v1
dcl_texcoord v2
m4x4 oPos, v0, c0
mov oD0, v1
mov oT0, v2
mov a0.x, c8.x
mov r0, c[a0.x + 10]
dp3 r1.x, r0, c4
max r1.x, r1.x, c5.x
mul oD1, r1.x, c6
expp r2, c0.x
lit r3, r1
mov oFog, r2.x
