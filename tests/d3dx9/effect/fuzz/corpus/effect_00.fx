float4x4 mW : WORLD;
float4x4 mV : VIEW;
float4x4 mP : PROJECTION;
texture tTexture;
technique TFixed {
    pass P0 {
        WorldTransform[0] = <mW>;
        ViewTransform = <mV>;
        ProjectionTransform = (mP);
        Lighting = false;
        CullMode = None;
        ZEnable = true;
        Texture[0] = <tTexture>;
        ColorOp[0] = Modulate;
        ColorArg1[0] = Texture;
        ColorArg2[0] = Diffuse;
        AlphaOp[0] = SelectArg1;
        AlphaArg1[0] = Diffuse;
        MinFilter[0] = Point;
        MagFilter[0] = Point;
        ColorOp[1] = Disable;
        VertexShader = NULL;
        PixelShader = NULL;
    }
}
