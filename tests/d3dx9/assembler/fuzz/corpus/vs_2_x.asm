vs_2_x
dcl_position v0
defi i0, 4, 0, 0, 0
setp_gt p0, c0, c1
(!p0.x) add r0, c0, c1
if_lt c0.x, c1.y
mov r0, c2
endif
rep i0
break_ne c0.x, c0.y
breakp p0.y
endrep
mov oPos, v0
