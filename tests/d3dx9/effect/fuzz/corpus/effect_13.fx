float4x4 mWVP;
float4 gTint = { 1, 1, 1, 1 };
texture tTexture;
sampler2D sTexture = sampler_state { Texture = <tTexture>; MinFilter = Point; MagFilter = Point; };
float4 VsMain(float4 p : POSITION) : POSITION { return mul(p, mWVP); }
float4 PsMain(float2 uv : TEXCOORD0) : COLOR { return tex2D(sTexture, uv) * gTint; }
technique TUnsupported { pass P { VertexShader = compile vs_9_9 VsMain(); } }
technique TCompiled {
    pass P {
        CullMode = None; ZEnable = false;
        VertexShader = compile vs_2_0 VsMain(1, true);
        PixelShader = compile ps_2_0 PsMain();
    }
}
