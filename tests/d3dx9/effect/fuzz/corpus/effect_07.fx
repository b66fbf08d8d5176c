float4x4 mWVP : WORLDVIEWPROJECTION; float4 vTint = { 1, 0.5, 0.25, 1 };
technique T { pass P { VertexShaderConstant4[0] = <mWVP>; PixelShaderConstant[2] = <vTint>;
  VertexShader = asm { vs_1_1
    dcl_position v0
    dcl_color v1
    m4x4 oPos, v0, c0
    mov oD0, v1 };
  PixelShader = asm { ps_2_0
    dcl v0
    mul r0, v0, c2
    mov oC0, r0 }; } }