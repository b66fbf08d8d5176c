// Matrix functions. Products, inverses and projections follow D3DX's
// published formulas for row vectors: a point p becomes p M, so M1 * M2
// applies M1 first.
#include <cmath>

#include "d3dx9/math.h"

// A null output pointer gives nullptr and writes nothing; the builder functions below keep the
// same rule for their required pointers.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
    if (pOut == nullptr) return nullptr;
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* pM) {
    if (pM == nullptr) return FALSE;
    // The comparison is exact with no tolerance, so a diagonal entry of 1.0000001 left by rounding
    // makes the matrix count as not identity.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (pM->m[r][c] != (r == c ? 1.0f : 0.0f)) return FALSE;
    return TRUE;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
    if (pOut == nullptr || pM1 == nullptr || pM2 == nullptr) return nullptr;
    D3DXMATRIX product;  // pOut may alias an operand
    // Element (r, c) is the dot product of row r of pM1 and column c of pM2.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product.m[r][c] = pM1->m[r][0] * pM2->m[0][c] + pM1->m[r][1] * pM2->m[1][c] +
                              pM1->m[r][2] * pM2->m[2][c] + pM1->m[r][3] * pM2->m[3][c];
    *pOut = product;
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
    // The product goes into pOut and is then transposed in place; Transpose's temporary is what
    // makes passing pOut as both its output and its input work.
    if (D3DXMatrixMultiply(pOut, pM1, pM2) == nullptr) return nullptr;
    return D3DXMatrixTranspose(pOut, pOut);
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pM == nullptr) return nullptr;
    D3DXMATRIX transposed;
    // Built in a temporary because pOut may be pM, as D3DXMatrixMultiplyTranspose passes it.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) transposed.m[r][c] = pM->m[c][r];
    *pOut = transposed;
    return pOut;
}

namespace {

// The cofactor expansion along the first row, kept in the 2 x 2 minors of
// the lower two rows so that the determinant and the inverse share them.
struct LowerMinors {
    // The six 2 x 2 determinants of rows 2 and 3, over the column pairs (0,1), (0,2), (0,3),
    // (1,2), (1,3), (2,3) in that order.
    float s[6];
    explicit LowerMinors(const D3DMATRIX& a) {
        s[0] = a.m[2][0] * a.m[3][1] - a.m[2][1] * a.m[3][0];
        s[1] = a.m[2][0] * a.m[3][2] - a.m[2][2] * a.m[3][0];
        s[2] = a.m[2][0] * a.m[3][3] - a.m[2][3] * a.m[3][0];
        s[3] = a.m[2][1] * a.m[3][2] - a.m[2][2] * a.m[3][1];
        s[4] = a.m[2][1] * a.m[3][3] - a.m[2][3] * a.m[3][1];
        s[5] = a.m[2][2] * a.m[3][3] - a.m[2][3] * a.m[3][2];
    }
};

}  // namespace

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pM == nullptr) return nullptr;
    const D3DMATRIX& a = *pM;
    const LowerMinors lower(a);
    // c0 to c5 are the same six column-pair determinants taken from rows 0 and 1.
    const float c0 = a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0];
    const float c1 = a.m[0][0] * a.m[1][2] - a.m[0][2] * a.m[1][0];
    const float c2 = a.m[0][0] * a.m[1][3] - a.m[0][3] * a.m[1][0];
    const float c3 = a.m[0][1] * a.m[1][2] - a.m[0][2] * a.m[1][1];
    const float c4 = a.m[0][1] * a.m[1][3] - a.m[0][3] * a.m[1][1];
    const float c5 = a.m[0][2] * a.m[1][3] - a.m[0][3] * a.m[1][2];
    const float* s = lower.s;
    // Each upper minor is paired with the lower minor on the other two columns, e.g. c0 (columns
    // 0,1) with s[5] (columns 2,3). For the identity c0 = 1 and s[5] = 1 and every other product
    // is 0, so det = 1.
    const float det = c0 * s[5] - c1 * s[4] + c2 * s[3] + c3 * s[2] - c4 * s[1] + c5 * s[0];
    // The determinant is stored before the singular check, so it reaches the caller even when the
    // inverse fails; D3DXMatrixDeterminant relies on this.
    if (pDeterminant != nullptr) *pDeterminant = det;
    // A zero, infinite or NaN determinant returns nullptr and leaves *pOut untouched.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    // One division; the reciprocal is then multiplied into all sixteen entries.
    const float k = 1.0f / det;
    // The adjugate scaled by 1/det is built in a temporary because a refers to *pM, which may be
    // the same matrix as *pOut.
    D3DXMATRIX inv;
    inv.m[0][0] = (a.m[1][1] * s[5] - a.m[1][2] * s[4] + a.m[1][3] * s[3]) * k;
    inv.m[0][1] = (-a.m[0][1] * s[5] + a.m[0][2] * s[4] - a.m[0][3] * s[3]) * k;
    inv.m[0][2] = (a.m[3][1] * c5 - a.m[3][2] * c4 + a.m[3][3] * c3) * k;
    inv.m[0][3] = (-a.m[2][1] * c5 + a.m[2][2] * c4 - a.m[2][3] * c3) * k;
    inv.m[1][0] = (-a.m[1][0] * s[5] + a.m[1][2] * s[2] - a.m[1][3] * s[1]) * k;
    inv.m[1][1] = (a.m[0][0] * s[5] - a.m[0][2] * s[2] + a.m[0][3] * s[1]) * k;
    inv.m[1][2] = (-a.m[3][0] * c5 + a.m[3][2] * c2 - a.m[3][3] * c1) * k;
    inv.m[1][3] = (a.m[2][0] * c5 - a.m[2][2] * c2 + a.m[2][3] * c1) * k;
    inv.m[2][0] = (a.m[1][0] * s[4] - a.m[1][1] * s[2] + a.m[1][3] * s[0]) * k;
    inv.m[2][1] = (-a.m[0][0] * s[4] + a.m[0][1] * s[2] - a.m[0][3] * s[0]) * k;
    inv.m[2][2] = (a.m[3][0] * c4 - a.m[3][1] * c2 + a.m[3][3] * c0) * k;
    inv.m[2][3] = (-a.m[2][0] * c4 + a.m[2][1] * c2 - a.m[2][3] * c0) * k;
    inv.m[3][0] = (-a.m[1][0] * s[3] + a.m[1][1] * s[1] - a.m[1][2] * s[0]) * k;
    inv.m[3][1] = (a.m[0][0] * s[3] - a.m[0][1] * s[1] + a.m[0][2] * s[0]) * k;
    inv.m[3][2] = (-a.m[3][0] * c3 + a.m[3][1] * c1 - a.m[3][2] * c0) * k;
    inv.m[3][3] = (a.m[2][0] * c3 - a.m[2][1] * c1 + a.m[2][2] * c0) * k;
    *pOut = inv;
    return pOut;
}

float D3DXMatrixDeterminant(const D3DXMATRIX* pM) {
    if (pM == nullptr) return 0.0f;
    // Runs the full inverse and keeps only the determinant it reports; for a singular matrix the
    // determinant still comes back, e.g. 0.
    float det = 0.0f;
    D3DXMATRIX unused;
    D3DXMatrixInverse(&unused, &det, pM);
    return det;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz) {
    if (pOut == nullptr) return nullptr;
    *pOut = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return pOut;
}

// The translation sits in the bottom row as row vectors need: (x0, y0, z0, 1) times this gives (x0
// + x, y0 + y, z0 + z, 1).
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z) {
    if (pOut == nullptr) return nullptr;
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float angle) {
    if (pOut == nullptr) return nullptr;
    // At angle pi/2, c = 0 and s = 1, so row 1 becomes (0, 0, 1, 0): the y axis is turned onto z.
    const float c = std::cos(angle), s = std::sin(angle);
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float angle) {
    if (pOut == nullptr) return nullptr;
    // At angle pi/2 row 2 becomes (1, 0, 0, 0): the z axis is turned onto x.
    const float c = std::cos(angle), s = std::sin(angle);
    *pOut = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float angle) {
    if (pOut == nullptr) return nullptr;
    // At angle pi/2 row 0 becomes (0, 1, 0, 0): the x axis is turned onto y.
    const float c = std::cos(angle), s = std::sin(angle);
    *pOut = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pV, float angle) {
    if (pOut == nullptr || pV == nullptr) return nullptr;
    D3DXVECTOR3 v;
    // The axis is normalised, so its length does not scale the result; a zero axis normalises to
    // (0,0,0), leaving c on the diagonal and zeros elsewhere in the upper 3 x 3.
    D3DXVec3Normalize(&v, pV);
    // t = 1 - cos weighs the part along the axis: each diagonal entry is t v_i v_i + c, and each
    // off-diagonal one is t v_i v_j plus or minus s times the third component.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *pOut = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                       t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                       t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0, 0, 0, 0, 1);
    return pOut;
}

namespace {

// The view matrix from camera axes: their columns rotate into the camera's
// space, the last row moves the eye to the origin.
D3DXMATRIX* ViewFromAxes(D3DXMATRIX* pOut, const D3DXVECTOR3& zaxis, const D3DXVECTOR3& up,
                         const D3DXVECTOR3& eye) {
    // xaxis = up x zaxis, normalised; an up parallel to zaxis gives a zero cross product, which
    // normalises to (0,0,0).
    D3DXVECTOR3 xaxis, yaxis;
    D3DXVec3Cross(&xaxis, &up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    // yaxis needs no normalising when zaxis is unit, since zaxis and xaxis are then perpendicular
    // unit vectors. In the bottom row, -dot(axis, eye) sends the eye to the origin: eye times the
    // matrix gives dot(eye, xaxis) - dot(xaxis, eye) = 0 in x, and likewise in y and z.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *pOut = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z, zaxis.z, 0,
                       -D3DXVec3Dot(&xaxis, &eye), -D3DXVec3Dot(&yaxis, &eye), -D3DXVec3Dot(&zaxis, &eye), 1);
    return pOut;
}

}  // namespace

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp) {
    if (pOut == nullptr || pEye == nullptr || pAt == nullptr || pUp == nullptr) return nullptr;
    // Left-handed: the view direction z runs from the eye toward the target.
    D3DXVECTOR3 zaxis = *pAt - *pEye;
    D3DXVec3Normalize(&zaxis, &zaxis);
    return ViewFromAxes(pOut, zaxis, *pUp, *pEye);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp) {
    if (pOut == nullptr || pEye == nullptr || pAt == nullptr || pUp == nullptr) return nullptr;
    // Right-handed: z runs from the target back to the eye, so the camera looks down -z.
    D3DXVECTOR3 zaxis = *pEye - *pAt;
    D3DXVec3Normalize(&zaxis, &zaxis);
    return ViewFromAxes(pOut, zaxis, *pUp, *pEye);
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float aspect, float zn, float zf) {
    if (pOut == nullptr) return nullptr;
    const float yScale = 1.0f / std::tan(fovy / 2.0f);
    // yScale = cot(fovy / 2): fovy = pi/2 gives yScale = 1, and aspect 2 then gives xScale = 0.5.
    // With w = z, depth z = zn maps to (zn zf - zn zf) / (zf - zn) = 0, and z = zf maps to zf (zf
    // - zn) / (zf - zn) / zf = 1.
    const float xScale = yScale / aspect;
    *pOut = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* pOut, float fovy, float aspect, float zn, float zf) {
    if (pOut == nullptr) return nullptr;
    const float yScale = 1.0f / std::tan(fovy / 2.0f);
    // Here w = -z: z = -zn gives depth (-zn zf + zn zf) / (zn - zf) = 0, and z = -zf gives zf (zn
    // - zf) / (zn - zf) / zf = 1.
    const float xScale = yScale / aspect;
    *pOut = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
    return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* pOut, float w, float h, float zn, float zf) {
    // x in [-w/2, w/2] and y in [-h/2, h/2] map to [-1, 1]; depth is (z - zn) / (zf - zn), so zn
    // gives 0 and zf gives 1.
    if (pOut == nullptr) return nullptr;
    *pOut = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float l, float r, float b, float t, float zn, float zf) {
    // x' = (2x - l - r) / (r - l), so x = l gives -1 and x = r gives 1; y maps b to -1 and t to 1
    // the same way, and depth is as in D3DXMatrixOrthoLH.
    if (pOut == nullptr) return nullptr;
    *pOut = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0, (l + r) / (l - r),
                       (t + b) / (b - t), zn / (zn - zf), 1);
    return pOut;
}
