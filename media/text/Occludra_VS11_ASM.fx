// Occludra: the triangle cloud transformed by a vs_1_1 vertex shader,
// coloured by the fixed-function pixel stage.
// Stream: position, diffuse colour, one pair of texture coordinates.

float4x4 mW;    // world
float4x4 mV;    // view
float4x4 mP;    // projection
float4x4 mWVP;  // world x view x projection, in c0..c3
texture tTexture;

technique TNoTextures
{
    pass P0
    {
        VertexShaderConstant4[0] = <mWVP>;
        VertexShader = asm
        {
            vs_1_1
            dcl_position v0
            dcl_color v1
            dcl_texcoord v2
            m4x4 oPos, v0, c0
            mov oD0, v1
            mov oT0, v2
        };
        PixelShader = NULL;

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
        VertexShaderConstant4[0] = <mWVP>;
        VertexShader = asm
        {
            vs_1_1
            dcl_position v0
            dcl_color v1
            dcl_texcoord v2
            m4x4 oPos, v0, c0
            mov oD0, v1
            mov oT0, v2
        };
        PixelShader = NULL;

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
