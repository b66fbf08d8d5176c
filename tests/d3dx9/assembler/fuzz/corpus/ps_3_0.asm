ps_3_0
dcl_texcoord0_centroid v0.xy
dcl_color1 v1
dcl vFace
dcl_2d s0
defi i0, 2, 0, 1, 0
mov r0, v1
loop aL, i0
add r0, r0, v[aL]
endloop
texld r1, v0, s0
cmp oC0, vFace, r0, r1
