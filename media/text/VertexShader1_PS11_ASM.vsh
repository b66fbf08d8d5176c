; State profiler, vertex shader of set 0: the scene as it is.
; v0 position, v1 diffuse colour, v2 texture coordinate 0;
; c12..c15 world x view x projection, transposed; c0 is (0, 0, 0, 0) after
; a restore and (1, 1, 1, 1) after a switch: added to the texture
; coordinates it moves them by whole repeats, which the wrapping sampler
; does not show.
vs_1_1
dcl_position v0
dcl_color v1
dcl_texcoord v2
def c20, 1.0, 0.0, 0.0, 0.0
m4x4 oPos, v0, c12
mov oD0, v1
add oT0.xy, v2, c0
mov oT0.zw, v2
; no fog: set 0 of the render states turns fog on
mov oFog, c20.x
