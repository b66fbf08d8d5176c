texture tTexture;
sampler2D sTexture = sampler_state {
    Texture = <tTexture>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
};
technique TNoTextures {
    pass P0 {
        Lighting = false; CullMode = None; ZEnable = false;
        Texture[0] = NULL;
        ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;
        ColorOp[1] = Disable;
    }
}
technique TTextures {
    pass P0 {
        Lighting = false; CullMode = None; ZEnable = false;
        Sampler[0] = (sTexture);
        ColorOp[0] = Modulate; ColorArg1[0] = Texture; ColorArg2[0] = Diffuse;
        ColorOp[1] = Disable;
    }
}
