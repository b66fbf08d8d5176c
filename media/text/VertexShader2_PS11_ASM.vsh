; State profiler, vertex shader of set 1: the same scene with the red and
; blue of every vertex colour exchanged, and the texture mirrored.
; v0 position, v1 diffuse colour, v2 texture coordinate 0;
; c12..c15 world x view x projection, transposed; c0 is (0, 0, 0, 0) after
; a restore and (1, 1, 1, 1) after a switch (whole repeats of the texture).
vs_1_1
dcl_position v0
dcl_color v1
dcl_texcoord v2
def c20, 1.0, -1.0, 0.0, 0.0
m4x4 oPos, v0, c12
mov oD0, v1.zyxw
mad oT0.xy, v2, c20.yx, c0
mov oT0.zw, v2
; no fog: set 0 of the render states turns fog on
mov oFog, c20.x
