int nVertexShader = 0;
int nPixelShader = 0;
VertexShader vsArray[2] = {
    asm {
        vs_1_1
        dcl_position v0
        mov oPos, v0
    },
    asm {
        vs_1_1
        dcl_position v0
        def c0, 0.5, 0.5, 1, 1
        mul oPos, v0, c0
    }
};
PixelShader psArray[2] = {
    asm { ps_2_0
          def c0, 1, 0, 0, 1
          mov oC0, c0 },
    asm { ps_2_0
          def c0, 0, 1, 0, 1
          mov oC0, c0 }
};
technique TArrays {
    pass P0 {
        CullMode = None;
        ZEnable = false;
        VertexShader = (vsArray[nVertexShader]);
        PixelShader = (psArray[nPixelShader]);
    }
}
