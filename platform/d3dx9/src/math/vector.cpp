// Vector functions: row vectors times D3DX matrices.
#include <cmath>

#include "d3dx9/math.h"

float D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    if (pV1 == nullptr || pV2 == nullptr) return 0.0f;
    return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

float D3DXVec3Length(const D3DXVECTOR3* pV) {
    if (pV == nullptr) return 0.0f;
    // Length is the square root of the vector's dot product with itself.
    return std::sqrt(D3DXVec3Dot(pV, pV));
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    if (pOut == nullptr || pV1 == nullptr || pV2 == nullptr) return nullptr;
    // Computed into a temporary so pOut may be pV1 or pV2.
    const D3DXVECTOR3 cross(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                            pV1->x * pV2->y - pV1->y * pV2->x);
    *pOut = cross;
    return pOut;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV) {
    if (pOut == nullptr || pV == nullptr) return nullptr;
    const float length = D3DXVec3Length(pV);
    // A zero vector has no direction and comes back as zero instead of being divided by 0;
    // otherwise e.g. (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
    if (length == 0.0f) {
        *pOut = D3DXVECTOR3(0, 0, 0);
    } else {
        *pOut = *pV * (1.0f / length);
    }
    return pOut;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) return nullptr;
    const D3DXVECTOR4 v = *pV;  // pOut may be pV
    // Row vector times matrix: each output component is v dotted with one column of m.
    const auto& m = pM->m;
    *pOut = D3DXVECTOR4(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0],
                        v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1],
                        v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2],
                        v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3]);
    return pOut;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) return nullptr;
    // w = 1 makes the matrix's bottom row, the translation, count.
    const D3DXVECTOR4 point(pV->x, pV->y, pV->z, 1.0f);
    return D3DXVec4Transform(pOut, &point, pM);
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) return nullptr;
    D3DXVECTOR4 h;
    D3DXVec3Transform(&h, pV, pM);
    // Divides by w to project back to 3D; w = 0 gives k = 0 and a zero result instead of
    // infinities.
    const float k = h.w != 0.0f ? 1.0f / h.w : 0.0f;
    *pOut = D3DXVECTOR3(h.x * k, h.y * k, h.z * k);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) return nullptr;
    // w = 0 drops the translation row, so directions are only rotated and scaled; nothing is
    // normalised here.
    const D3DXVECTOR4 direction(pV->x, pV->y, pV->z, 0.0f);
    D3DXVECTOR4 h;
    D3DXVec4Transform(&h, &direction, pM);
    *pOut = D3DXVECTOR3(h.x, h.y, h.z);
    return pOut;
}
