struct Light { float3 dir; float4 color; };
Light sun = { 0, 0, 1, 1, 1, 1, 1 };
string sName < string UIName = "Name"; int n = 2; > = "x";
texture tT; sampler2D s = sampler_state { Texture = (tT); MinFilter = Point; MagFilter = Linear; };
row_major float3x4 mRows; float fFog = 0.5; bool bZ = true; float2 arr[3] = { {1,2}, {3,4}, float2(5,6) };
technique TA < string Mode = "a"; > { pass P0 < int Order = 1; > { Sampler[1] = <s>; ZEnable = (bZ);
  FogStart = <fFog>; ColorWriteEnable = Red | Green; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;
  VertexShaderConstant[4] = <mRows>; LightEnable[0] = true; LightDiffuse[0] = {1, 1, 1, 1};
  MaterialPower = 2; ClipPlane[0] = {0, 1, 0, 0}; } }
technique TB { pass { FillMode = Wireframe; ShadeMode = Flat; StencilEnable = true; StencilFunc = Always; } }