// Occludra: the triangle cloud through the fixed-function pipeline.
// Stream: position, diffuse colour, one pair of texture coordinates.

float4x4 mW;    // world
float4x4 mV;    // view
float4x4 mP;    // projection
float4x4 mWVP;  // world x view x projection (used by the shader variants)
texture tTexture;

technique TNoTextures
{
    pass P0
    {
        VertexShader = NULL;
        PixelShader = NULL;
        WorldTransform[0] = <mW>;
        ViewTransform = <mV>;
        ProjectionTransform = <mP>;

        ColorOp[0] = SelectArg1;
        ColorArg1[0] = Diffuse;
        AlphaOp[0] = SelectArg1;
        AlphaArg1[0] = Diffuse;
        ColorOp[1] = Disable;
        AlphaOp[1] = Disable;
    }
}

technique TTextures
{
    pass P0
    {
        VertexShader = NULL;
        PixelShader = NULL;
        WorldTransform[0] = <mW>;
        ViewTransform = <mV>;
        ProjectionTransform = <mP>;

        Texture[0] = <tTexture>;
        MinFilter[0] = Linear;
        MagFilter[0] = Linear;
        MipFilter[0] = Linear;
        ColorOp[0] = Modulate;
        ColorArg1[0] = Texture;
        ColorArg2[0] = Diffuse;
        AlphaOp[0] = SelectArg1;
        AlphaArg1[0] = Diffuse;
        ColorOp[1] = Disable;
        AlphaOp[1] = Disable;
    }
}
