vs_2_0
dcl_position v0
defi i0, 3, 0, 1, 0
defb b0, true
mova a0.y, c0.x
mov r0, c[a0.y + 7]
loop aL, i0
add r0, r0, c[aL + 2]
endloop
if b0
sincos r1.xy, r0.x, c0, c1
else
nrm r1, r0
endif
call l0
mov oPos, v0
ret
label l0
pow r2, r0.x, c1.y
ret
