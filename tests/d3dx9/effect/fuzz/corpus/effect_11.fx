struct Light { float3 dir; float4 color; };
float fScale : SCALE < string UIName = "Scale"; int UIOrder = 3; > = 1.5;
int nCount = 4;
bool bOn = true;
float3 vDir : Direction = { 0, 1, 0 };
float4 vColors[3];
float4x4 mWorld : World;
row_major float3x4 mRows;
float4x4 mArray[2];
string sName = "effect";
texture2D tDiffuse;
textureCUBE tSky;
texture3D tVolume;
Light sun = { 0, 0, 1, 1, 1, 1, 1 };
sampler sDiffuse = sampler_state { Texture = <tDiffuse>; };
technique TMain < string Description = "main"; > { pass PFirst < int Order = 1; > { } pass PSecond { } }
