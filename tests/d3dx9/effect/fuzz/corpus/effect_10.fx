float4x4 mW;
float4 vConstant = { 1, 2, 3, 4 };
texture tTexture;
sampler sTexture = sampler_state { Texture = <tTexture>; AddressU = Mirror; };
technique T {
    pass P0 {
        ZEnable = false;
        CullMode = None;
        Lighting = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        ColorOp[0] = Modulate4x;
        MinFilter[1] = Point;
        Texture[0] = <tTexture>;
        WorldTransform[0] = <mW>;
        VertexShaderConstant[2] = <vConstant>;
        VertexShader = asm { vs_1_1
            dcl_position v0
            mov oPos, v0 };
    }
    pass P1 {
        FogEnable = true;
        Sampler[3] = <sTexture>;
        PixelShader = asm { ps_2_0
            mov oC0, c0 };
    }
}
