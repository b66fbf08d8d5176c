ps_1_3
tex t0
texm3x3pad t1, t0
texm3x3pad t2, t0
texm3x3spec t3, t0, c0
mul_d2 r0, t3, v0
