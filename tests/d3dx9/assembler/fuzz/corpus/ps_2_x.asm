ps_2_x
dcl t0
dcl_2d s0
defb b1, false
add r0, -r1_abs, t0
dsx r1, t0
dsy r2, t0
texldd r3, t0, s0, r1, r2
if b1
mov r0, c0
endif
mov oC0, r0
