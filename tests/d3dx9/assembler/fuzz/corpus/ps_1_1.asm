ps_1_1
def c1, 0.5, 0.5, 0.5, 1.0
tex t0
texbem t1, t0
mul r0.rgb, t0, v0
+mov r0.a, v0.a
dp3_sat r1, v0_bx2, c0_bx2
add_x2 r0, r1, -c1_bias
mad r0, 1-v0, c1, r0
cnd r0, r0.a, c0, c1
