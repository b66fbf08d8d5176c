float4x4 mWVP : WORLDVIEWPROJECTION;
row_major float4x4 mRows;
float4 vTint = { 1.0, 0.5, 0.25, 1.0 };
technique TColumns {
    pass P0 {
        CullMode = None;
        VertexShaderConstant4[0] = <mWVP>;
        PixelShaderConstant[2] = <vTint>;
        VertexShader = asm {
            vs_1_1
            dcl_position v0
            dcl_color v1
            m4x4 oPos, v0, c0
            mov oD0, v1
        };
        PixelShader = asm {
            ps_2_0
            dcl v0
            mul r0, v0, c2
            mov oC0, r0
        };
    }
}
technique TRows {
    pass P0 {
        CullMode = None;
        VertexShaderConstant[8] = <mRows>;
        PixelShaderConstant1[0] = (vTint);
        VertexShader = asm {
            vs_1_1
            dcl_position v0
            dcl_color v1
            mul r0, v0.x, c8
            mad r0, v0.y, c9, r0
            mad r0, v0.z, c10, r0
            mad oPos, v0.w, c11, r0
            mov oD0, v1
        };
        PixelShader = asm {
            ps_1_1
            mul r0, v0, c0
        };
    }
}
