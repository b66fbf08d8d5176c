ps_1_4
texld r0, t0
texcrd r1.xyz, t1_dw.xyw
bem r2.rg, c0, r1
phase
texld r3, r2
mul_x8 r0, r0, c0
mov_d8 r0, -r0_x2
cmp r0, r0, c1, c2
