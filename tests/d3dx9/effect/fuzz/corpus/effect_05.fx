float4 vColor = { 1, 0, 0, 1 };
technique T { pass P {
    CullMode = None; ZEnable = false;
    PixelShaderConstant[0] = <vColor>;
    VertexShader = asm { vs_1_1
        dcl_position v0
        mov oPos, v0 };
    PixelShader = asm { ps_2_0
        mov oC0, c0 };
} }
