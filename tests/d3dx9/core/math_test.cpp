// D3DX math against values worked out by hand from the documented formulas
// (row vectors, left-handed, translation in the fourth row).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "d3dx9/d3dx9.h"

namespace {

::testing::AssertionResult MatrixNear(const D3DXMATRIX& got, const D3DXMATRIX& want, float tolerance = 1e-5f) {
    // The allowed error scales with the wanted element once that exceeds 1, so a large value such
    // as 1500 / sqrt 10 is not held to an absolute 1e-5. The failure message names the element as
    // _rc, counting from 1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(got.m[r][c] - want.m[r][c]) > tolerance * std::max(1.0f, std::fabs(want.m[r][c])))
                return ::testing::AssertionFailure() << "element _" << r + 1 << c + 1 << " is " << got.m[r][c]
                                                     << ", want " << want.m[r][c];
    return ::testing::AssertionSuccess();
}

// One row of the table: make builds the matrix when the loop calls it, and want holds the
// hand-worked elements.
struct MatrixCase {
    const char* name;
    std::function<D3DXMATRIX()> make;
    D3DXMATRIX want;
};

TEST(D3DXMath, MatrixFunctionsGiveTheDocumentedElements) {
    const float pi = D3DX_PI;
    const float c30 = std::sqrt(3.0f) / 2.0f, s30 = 0.5f;  // the rotations turn by 30 degrees
    // r10 is 1 / sqrt 10, the length scale of the normalised view axes in the "look at lh from
    // above" case.
    const float r10 = 1.0f / std::sqrt(10.0f);
    // The rotation rows follow the left-handed form, where RotationX puts sin 30 at _23 and -sin
    // 30 at _32. In "ortho lh", width 4 gives 2 / 4 = 0.5, height 8 gives 0.25, and near 1 and far
    // 3 give 1 / 2 = 0.5 and -1 / 2 = -0.5.
    const MatrixCase cases[] = {
        {"identity", [] { D3DXMATRIX m; return *D3DXMatrixIdentity(&m); },
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"scaling", [] { D3DXMATRIX m; return *D3DXMatrixScaling(&m, 2, 3, 4); },
         D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1)},
        {"translation", [] { D3DXMATRIX m; return *D3DXMatrixTranslation(&m, 5, -6, 7); },
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -6, 7, 1)},
        {"rotation x", [pi] { D3DXMATRIX m; return *D3DXMatrixRotationX(&m, pi / 6); },
         D3DXMATRIX(1, 0, 0, 0, 0, c30, s30, 0, 0, -s30, c30, 0, 0, 0, 0, 1)},
        {"rotation y", [pi] { D3DXMATRIX m; return *D3DXMatrixRotationY(&m, pi / 6); },
         D3DXMATRIX(c30, 0, -s30, 0, 0, 1, 0, 0, s30, 0, c30, 0, 0, 0, 0, 1)},
        {"rotation z", [pi] { D3DXMATRIX m; return *D3DXMatrixRotationZ(&m, pi / 6); },
         D3DXMATRIX(c30, s30, 0, 0, -s30, c30, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        // fov 90 degrees: cot(45) = 1, aspect 2 halves x; near 1, far 1001:
        // zf / (zf - zn) = 1.001 and -zn zf / (zf - zn) = -1.001.
        {"perspective fov lh", [pi] { D3DXMATRIX m; return *D3DXMatrixPerspectiveFovLH(&m, pi / 2, 2, 1, 1001); },
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.001f, 1, 0, 0, -1.001f, 0)},
        // The benchmarks' camera: eye (0, 0, -100) at the origin, y up: the
        // axes stay, the eye moves to the origin.
        {"look at lh", [] {
             D3DXMATRIX m;
             const D3DXVECTOR3 eye(0, 0, -100), at(0, 0, 0), up(0, 1, 0);
             return *D3DXMatrixLookAtLH(&m, &eye, &at, &up);
         },
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 100, 1)},
        // eye (0, 150, -450): z = (0, -150, 450) / |.| = (0, -1, 3) / sqrt 10,
        // x = up x z = (1, 0, 0), y = z x x = (0, 3, 1) / sqrt 10;
        // -y.eye = -(450 - 450) / sqrt 10 = 0, -z.eye = -(-150 - 1350) / sqrt 10.
        {"look at lh from above", [] {
             D3DXMATRIX m;
             const D3DXVECTOR3 eye(0, 150, -450), at(0, 0, 0), up(0, 1, 0);
             return *D3DXMatrixLookAtLH(&m, &eye, &at, &up);
         },
         D3DXMATRIX(1, 0, 0, 0, 0, 3 * r10, -r10, 0, 0, r10, 3 * r10, 0, 0, 0, 1500 * r10, 1)},
        {"ortho lh", [] { D3DXMATRIX m; return *D3DXMatrixOrthoLH(&m, 4, 8, 1, 3); },
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, -0.5f, 1)},
        {"transpose", [] {
             // Source and destination are the same matrix, so the case also requires transposing
             // in place to work.
             D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
             return *D3DXMatrixTranspose(&m, &m);
         },
         D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16)},
        // Row i of A times column j of B.
        {"multiply", [] {
             // Row 1 of A, (1, 2, 0, 0), gives 2 and 2 * 3 = 6. Row 4, (3, 0, 0, 1), gives 3 * 2 =
             // 6 at _41 and B's 5 at _43.
             const D3DXMATRIX a(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1);
             const D3DXMATRIX b(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 5, 1);
             D3DXMATRIX m;
             return *D3DXMatrixMultiply(&m, &a, &b);
         },
         D3DXMATRIX(2, 6, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 6, 0, 5, 1)},
        // Scaling then translation: the translation is not scaled.
        {"operator product order", [] {
             D3DXMATRIX s, t;
             D3DXMatrixScaling(&s, 2, 2, 2);
             D3DXMatrixTranslation(&t, 1, 2, 3);
             // s * t applies s first, so row 4 holds t's (1, 2, 3) unscaled, not (2, 4, 6).
             return s * t;
         },
         D3DXMATRIX(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1)},
        {"inverse of scale and translation", [] {
             // The scales 2, 4 and 8 invert to 0.5, 0.25 and 0.125. The translation becomes -(2 /
             // 2, 4 / 4, 8 / 8) = (-1, -1, -1). A null determinant pointer is accepted.
             const D3DXMATRIX a(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 2, 4, 8, 1);
             D3DXMATRIX m;
             return *D3DXMatrixInverse(&m, nullptr, &a);
         },
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -1, -1, -1, 1)},
    };
    // make runs here, so each case builds its own matrix, and the case name is attached to any
    // failure.
    for (const MatrixCase& c : cases) EXPECT_TRUE(MatrixNear(c.make(), c.want)) << c.name;
}

// expected comes from separate storage. The two later calls write over the left operand and then
// the right one, and must still match exactly. So the multiply must not read operand elements it
// has already overwritten.
TEST(D3DXMath, MultiplyMayWriteOverEitherOperand) {
    const D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const D3DXMATRIX b(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1);
    D3DXMATRIX expected;
    D3DXMatrixMultiply(&expected, &a, &b);
    D3DXMATRIX left = a, right = b;
    D3DXMatrixMultiply(&left, &left, &b);
    D3DXMatrixMultiply(&right, &a, &right);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(right, expected);
}

TEST(D3DXMath, InverseOfAGeneralMatrixGivesTheIdentityAndItsDeterminant) {
    // The last column is (0, 0, 0, 1), so the determinant is that of the upper 3 x 3.
    const D3DXMATRIX a(2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 0, 1, 2, 3, 1);
    D3DXMATRIX inverse, product, identity;
    float determinant = 0;
    ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &a), nullptr);
    EXPECT_NEAR(determinant, 18.0f, 1e-4f);  // 2 (12 - 1) - 1 (4 - 0) = 18
    D3DXMatrixMultiply(&product, &a, &inverse);
    EXPECT_TRUE(MatrixNear(product, *D3DXMatrixIdentity(&identity), 1e-5f));
    // D3DXMatrixDeterminant on its own must agree with the value the inverse wrote.
    EXPECT_NEAR(D3DXMatrixDeterminant(&a), 18.0f, 1e-4f);
}

TEST(D3DXMath, SingularMatrixHasNoInverse) {
    // Row 2 is twice row 1, so the determinant is 0. The inverse returns null but still writes 0
    // over the 1 set below.
    const D3DXMATRIX singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX out;
    float determinant = 1;
    EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &singular), nullptr);
    EXPECT_EQ(determinant, 0.0f);
}

struct VectorCase {
    const char* name;
    D3DXVECTOR3 v;
    D3DXMATRIX m;
    D3DXVECTOR3 coord;   // (v, 1) M / w
    D3DXVECTOR3 normal;  // (v, 0) M
    D3DXVECTOR4 full;    // (v, 1) M
};

TEST(D3DXMath, TransformsTreatPointsAndDirectionsAsDocumented) {
    // In the last case the point gives x' = 1 + 4 + 7 + 1 = 13. The direction, which ignores the
    // fourth row, gives 12.
    const VectorCase cases[] = {
        {"translation moves points only", D3DXVECTOR3(1, 2, 3),
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1), D3DXVECTOR3(11, 22, 33),
         D3DXVECTOR3(1, 2, 3), D3DXVECTOR4(11, 22, 33, 1)},
        // w = z (the projection's fourth column): the point is divided by 4.
        {"coord divides by w", D3DXVECTOR3(2, 4, 4), D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0),
         D3DXVECTOR3(0.5f, 1, 1), D3DXVECTOR3(2, 4, 4), D3DXVECTOR4(2, 4, 4, 4)},
        // Row vector: x' = x m11 + y m21 + z m31 + m41.
        {"row vector on the left", D3DXVECTOR3(1, 1, 1),
         D3DXMATRIX(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 1, 1, 1), D3DXVECTOR3(13, 16, 19),
         D3DXVECTOR3(12, 15, 18), D3DXVECTOR4(13, 16, 19, 1)},
    };
    for (const VectorCase& c : cases) {
        D3DXVECTOR3 coord, normal;
        D3DXVECTOR4 full;
        D3DXVec3TransformCoord(&coord, &c.v, &c.m);
        D3DXVec3TransformNormal(&normal, &c.v, &c.m);
        D3DXVec3Transform(&full, &c.v, &c.m);
        // Exact comparison holds because every expected value is a small integer or 0.5, which
        // float arithmetic reaches without rounding.
        EXPECT_EQ(coord, c.coord) << c.name;
        EXPECT_EQ(normal, c.normal) << c.name;
        EXPECT_EQ(full, c.full) << c.name;
    }
}

TEST(D3DXMath, RotationZTurnsXTowardsY) {
    // Left-handed rotation of (1, 0, 0) by 90 degrees about z gives (0, 1, 0).
    D3DXMATRIX r;
    D3DXMatrixRotationZ(&r, D3DX_PI / 2);
    D3DXVECTOR3 v(1, 0, 0), out;
    D3DXVec3TransformCoord(&out, &v, &r);
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_NEAR(out.y, 1.0f, 1e-6f);
}

TEST(D3DXMath, ProjectionMapsNearAndFarToDepthZeroAndOne) {
    D3DXMATRIX view, projection, both;
    // The view moves the eye to the origin, so the points at z -99 and 900 sit at view depth 1 and
    // 1000. Those are the near and far planes given to the projection.
    const D3DXVECTOR3 eye(0, 0, -100), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 640.0f / 480.0f, 1.0f, 1000.0f);
    D3DXMatrixMultiply(&both, &view, &projection);
    D3DXVECTOR3 nearPoint(0, 0, -99), farPoint(0, 0, 900), out;
    D3DXVec3TransformCoord(&out, &nearPoint, &both);
    EXPECT_NEAR(out.z, 0.0f, 1e-5f);
    D3DXVec3TransformCoord(&out, &farPoint, &both);
    EXPECT_NEAR(out.z, 1.0f, 1e-5f);
}

TEST(D3DXMath, VectorHelpers) {
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    D3DXVECTOR3 z;
    D3DXVec3Cross(&z, &x, &y);
    EXPECT_EQ(z, D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(D3DXVec3Dot(&x, &y), 0.0f);
    const D3DXVECTOR3 v(3, 0, 4);
    // The length of (3, 0, 4) is exactly 5, and normalising gives (0.6, 0, 0.8).
    EXPECT_EQ(D3DXVec3Length(&v), 5.0f);
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &v);
    EXPECT_NEAR(unit.x, 0.6f, 1e-6f);
    EXPECT_NEAR(unit.z, 0.8f, 1e-6f);
    // The zero vector must normalise to zero, although its length is 0.
    const D3DXVECTOR3 zero(0, 0, 0);
    D3DXVec3Normalize(&unit, &zero);
    EXPECT_EQ(unit, zero);
}

// A null output or operand makes these functions return null. The transform call passes a null
// output and a null input together.
TEST(D3DXMath, NullArgumentsGiveNull) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    EXPECT_EQ(D3DXMatrixMultiply(nullptr, &m, &m), nullptr);
    EXPECT_EQ(D3DXMatrixMultiply(&m, nullptr, &m), nullptr);
    EXPECT_EQ(D3DXMatrixIdentity(nullptr), nullptr);
    EXPECT_EQ(D3DXVec3TransformCoord(nullptr, nullptr, &m), nullptr);
}

}  // namespace
