float4x4 mW : WORLD; float4x4 mV; float4x4 mP; texture tTexture;
technique TFixed { pass P0 { WorldTransform[0] = <mW>; ViewTransform = <mV>; ProjectionTransform = <mP>;
  Lighting = false; CullMode = None; ZEnable = true; Texture[0] = <tTexture>; ColorOp[0] = Modulate;
  ColorArg1[0] = Texture; ColorArg2[0] = Diffuse; MinFilter[0] = Linear; AddressU[0] = Wrap; } }