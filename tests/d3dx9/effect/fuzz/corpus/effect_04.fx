texture tTexture;
float4 vColor = { 0, 0, 1, 1 };
sampler sTexture = sampler_state { Texture = (tTexture); MinFilter = Point; MagFilter = Point; };
technique TPs20 {
    pass P0 {
        CullMode = None; ZEnable = false;
        Sampler[0] = <sTexture>;
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_2_0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            mov oC0, r0 };
    }
}
technique TInline {
    pass P0 {
        CullMode = None; ZEnable = false;
        Sampler[0] = sampler_state { Texture = <tTexture>; MinFilter = Point; MagFilter = Point; };
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_2_0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            mov oC0, r0 };
    }
}
technique TPs20Texture {
    pass P0 {
        CullMode = None; ZEnable = false;
        Texture[0] = <tTexture>;
        MinFilter[0] = Point; MagFilter[0] = Point;
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_2_0
            dcl t0.xy
            dcl_2d s0
            texld r0, t0, s0
            add oC0, r0, c0 };
        PixelShaderConstant[0] = <vColor>;
    }
}
technique TPs11 {
    pass P0 {
        CullMode = None; ZEnable = false;
        Texture[0] = <tTexture>;
        PixelShaderConstant[0] = <vColor>;
        VertexShader = asm { vs_1_1
            dcl_position v0
            dcl_texcoord v2
            mov oPos, v0
            mov oT0, v2 };
        PixelShader = asm { ps_1_1
            tex t0
            add r0, t0, c0 };
    }
}
