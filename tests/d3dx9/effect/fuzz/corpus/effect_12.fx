int cull = 1;
VertexShader vs = asm { vs_1_1
    dcl_position v0
    mov oPos, v0 };
technique TFirst {
    pass P0 { CullMode = <cull>; VertexShader = <vs>; }
    pass P1 { ZEnable = false; PixelShader = asm { ps_2_0
        mov oC0, c0 }; }
}
technique TSecond { pass { FillMode = Solid; } }
technique { pass Only { } }
