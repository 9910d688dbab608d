/*
 * Checks the engine's matrix, vector, quaternion, colour and scalar maths against hand-worked
 * values, and its plain forms against the Fast ones. Much of it turns on one piece of shared
 * state, the calling thread's current matrix: operations change it in place and the vector
 * transforms read it, so a test sets it first or starts through After. Matrices act on row
 * vectors, so the left factor of a product acts first and the translation sits in the last row.
 */
#include <gmock/gmock.h>

#include <bit>
#include <thread>

#include "engine/Math/Math.h"

namespace {

constexpr float kExact = 1e-5f;
constexpr float kEstimate = 1e-3f;

// The fourth column is deliberately not 0, 0, 0, 1, so a routine that ignores it gives a different
// result from one that uses it. The upper 3x3 has determinant -3.
constexpr qoMatrix kProjective = {{{1, 2, 3, 0.5f}, {4, 5, 6, 0.25f}, {7, 8, 10, 2}, {10, 11, 9, 4}}};

/// Compares two records float by float; the tolerance grows with the value.
template <class Record>
testing::AssertionResult Near(const Record& actual, const std::type_identity_t<Record>& expected,
                              float tolerance = kExact) {
    using Floats = std::array<float, sizeof(Record) / sizeof(float)>;
    const auto a = std::bit_cast<Floats>(actual);
    const auto b = std::bit_cast<Floats>(expected);
    // Up to a magnitude of 1 the tolerance is absolute, beyond it relative: kExact allows 0.00001
    // at 0.5 but 0.001 at 100. A NaN on either side compares false and fails.
    const auto isNear = [&](float x, float y) { return std::abs(x - y) <= tolerance * std::max(1.0f, std::abs(y)); };
    return testing::AssertionResult(std::ranges::equal(a, b, isNear))
           << testing::PrintToString(a) << " against " << testing::PrintToString(b);
}

/// What an operation makes of a current matrix.
qoMatrix After(const qoMatrix& start, const std::function<void()>& operation) {
    // The result stays current after the return, and RotationsAgreeAndActFirst relies on that when
    // it transforms a point straight afterwards.
    qoMatrixSet(&start);
    operation();
    return qoMatrixCurrent();
}

qoMatrix MatrixOf(const qoQuaternion& q) {
    return After({}, [&] { qoMatrixFromQuaternion(&q); });
}

qoQuaternion Turn(qoVector3 axis, qoAngle angle) {
    // A default quaternion is the identity, so the result is the turn alone.
    qoQuaternion q;
    return *qoQuaternionRotateAxis(&q, &q, qoVectorNormalize(&axis, &axis), angle);
}

// Evaluated before main, when a table filled by another translation unit's initialiser might not
// be ready yet.
const float g_sineAtLoadTime = qoMathSin(16384);

TEST(Scalar, AnglesAreSixteenBitUnits) {
    EXPECT_EQ(g_sineAtLoadTime, 1.0f);
    EXPECT_EQ(qoMathSin(-16384), -1.0f);
    // A full turn is 65536 units, so this wraps to 8192, an eighth of a turn.
    EXPECT_EQ(qoMathSin(65536 + 8192), 0.70710677f);
    EXPECT_EQ(qoMathCos(16384), -8.742278e-08f);
    // INT32_MAX is 65535 modulo 65536, the same angle as -1; a quarter turn added to it in signed
    // arithmetic would overflow.
    EXPECT_EQ(qoMathCos(INT32_MAX), qoMathCos(-1));
    EXPECT_FLOAT_EQ(qoMathTan(8192), 1.0f);
    // An argument outside -1 to 1 yields angle 0, as the 2 shows.
    EXPECT_EQ((std::array{qoMathAcos(1), qoMathAcos(0), qoMathAcos(-1), qoMathAcos(2)}),
              (std::array{0, 16384, 32768, 0}));
    EXPECT_EQ((std::array{qoMathAtan2(0, -1), qoMathAtan2(-1, 0), qoMathAtan2(0, 0)}), (std::array{32768, -16384, 0}));
    // The exact value is -5461.33.
    EXPECT_EQ(qoAngleFromDegrees(-30), -5461);
    EXPECT_TRUE(std::signbit(qoMathFabs(-0.0f)));
}

TEST(Color, ContrastAndSaturationLeaveTheOutputsAlpha) {
    const qoColor orange = {1, 0.5f, 0, 1};
    qoColor out = {.a = 0.25f};
    EXPECT_TRUE(Near(*qoColorContrast(&out, &orange, 0.5f), {0.75f, 0.5f, 0.25f, 0.25f}));
    EXPECT_TRUE(Near(*qoColorSaturation(&out, &orange, 0), {0.5702f, 0.5702f, 0.5702f, 0.25f}));
    // Negation flips all four signs, alpha included: alpha runs from -1 to 1 and is 0.5 at three
    // quarters. The output is also the first input here.
    EXPECT_TRUE(Near(*qoColorLerp(&out, qoColorNegate(&out, &orange), &orange, 0.75f), {0.5f, 0.25f, 0, 0.5f}));
}

TEST(MatrixStack, EveryThreadStartsWithZerosAndAStackOfItsOwn) {
    qoMatrixSet(&kProjective);
    std::jthread([] {
        qoMatrixPush();
        qoMatrixIdentity();
        qoMatrixPop();
        EXPECT_EQ(qoMatrixCurrent(), qoMatrix{});
    }).join();
    EXPECT_EQ(qoMatrixCurrent(), kProjective);
}

TEST(MatrixStack, SurvivesOverflowAndUnderflow) {
    std::vector<qoMatrix> slots(2);
    qoMatrixStackInit(slots.data(), 2);
    qoMatrixIdentity();
    for (int push = 0; push < 4; ++push) {
        qoMatrixPush();
        qoMatrixTranslate(1, 0, 0);
    }
    // Two slots hold the saved 0 and 1; the third and fourth push store nothing but are still
    // counted. The first two pops therefore leave 4, the next two restore 1 and 0, and the fifth
    // finds the stack empty and changes nothing.
    for (const float x : {4, 4, 1, 0, 0}) {
        qoMatrixPop();
        EXPECT_EQ(qoMatrixCurrent().Row(3).x, x);
    }
    EXPECT_EQ(qoMatrixStackDepth(), 0);
    // The thread's stack must let go of the slots before the vector is destroyed.
    qoMatrixStackInitDefault();
}

TEST(Matrix, RotationsAgreeAndActFirst) {
    const std::tuple<void (*)(qoAngle), qoVector3, qoVector3, qoVector3> cases[] = {
        {qoMatrixRotateX, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {qoMatrixRotateY, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {qoMatrixRotateZ, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& [rotate, axis, from, to] : cases) {
        qoVector3 turned;
        After(qoMatrix::Identity(), std::bind(rotate, 16384));
        EXPECT_TRUE(Near(*qoVectorTransformPoint(&turned, &from), to));

        // The new rotation is the left factor, so it acts before what the current matrix already
        // held.
        const qoMatrix expected = MatrixOf(Turn(axis, 5000)) * kProjective;
        EXPECT_TRUE(Near(After(kProjective, std::bind(rotate, 5000)), expected));
        EXPECT_TRUE(Near(After(kProjective, std::bind(qoMatrixRotateAxis, &axis, 5000)), expected));
    }
    const qoVector3 oblique = qoVector3{3, 4, 12} * (1.0f / 13);
    EXPECT_TRUE(Near(After(qoMatrix::Identity(), std::bind(qoMatrixRotateAxis, &oblique, 9000)),
                     MatrixOf(Turn(oblique, 9000))));
}

TEST(Matrix, Inverses) {
    EXPECT_TRUE(Near(After(kProjective, qoMatrixInverse) * kProjective, qoMatrix::Identity(), 1e-4f));

    qoMatrix affine = kProjective;
    affine.m[0][3] = affine.m[1][3] = affine.m[2][3] = 0;
    affine.m[3][3] = 1;
    // The affine inverse takes the fourth column as 0, 0, 0, 1 whatever it holds, so it matches
    // the full inverse of the matrix with that column written in.
    EXPECT_TRUE(Near(After(kProjective, qoMatrixInverseAffine), After(affine, qoMatrixInverse)));
    qoMatrixSet(&affine);
    EXPECT_FLOAT_EQ(qoMatrixDeterminant(), -3);

    // Only the upper 3x3 is inverted and transposed. The fourth column is divided by its
    // determinant, 2 * 4 * 8 = 64, and the last row stays as it was.
    EXPECT_TRUE(
        Near(After({{{2, 0, 0, 7}, {1, 4, 0, 11}, {0, 0, 8, 13}, {1, 2, 3, 4}}}, qoMatrixInverseTranspose),
             {{{0.5f, -0.125f, 0, 7 / 64.f}, {0, 0.25f, 0, 11 / 64.f}, {0, 0, 0.125f, 13 / 64.f}, {1, 2, 3, 4}}}));

    // Two equal rows make the matrix singular, and each inverse must then leave the current matrix
    // untouched.
    affine.SetRow(1, affine.Row(0));
    for (const auto invert : {qoMatrixInverse, qoMatrixInverseAffine, qoMatrixInverseTranspose}) {
        EXPECT_EQ(After(affine, invert), affine);
    }
}

TEST(Matrix, ReflectScalesAllFourFloats) {
    // The length is taken over all four floats, 5 and not 3, giving 0, 0.6, 0, 0.8. Hence 1 - 2 *
    // 0.36 = 0.28 and -2 * 0.8 * 0.6 = -0.96. The reflection replaces the current matrix.
    const qoVector4 plane = {0, 3, 0, 4};
    EXPECT_TRUE(Near(After(kProjective, std::bind(qoMatrixReflect, &plane)),
                     {{{1, 0, 0, 0}, {0, 0.28f, 0, 0}, {0, 0, 1, 0}, {0, -0.96f, 0, 1}}}));
}

TEST(MatrixHelpers, KeepTheCurrentMatrixAndEmptyTheStack) {
    qoMatrixSet(&kProjective);
    // This entry is there to be lost: the helpers leave the depth at 0, so the later pop restores
    // nothing.
    qoMatrixPush();

    qoMatrix scale;
    MtxUnitCopy(&scale, &scale);
    qoMatrix move = scale;
    MtxScale(&scale, &scale, 2, 3, 4);
    MtxTranslate(&move, &move, 1, 1, 1);
    qoMatrix product;
    MtxMul(&product, &scale, &move);
    EXPECT_EQ(product.Row(3), (qoVector3{1, 1, 1}));
    // The operand order is the reverse of MtxMul: the point moves to 2, 1, 1 first and is then
    // scaled to 4, 3, 4.
    MtxMulTransform(&product, &scale, &move);
    qoVector3 point = {1, 0, 0};
    MtxTransformVec(&point, &product, &point);
    EXPECT_EQ(point, (qoVector3{4, 3, 4}));

    EXPECT_EQ(qoMatrixStackDepth(), 0);
    qoMatrixPop();
    EXPECT_EQ(qoMatrixCurrent(), kProjective);
}

TEST(Vector, ThreeFloatsReadAndWriteNoFourth) {
    // Each vector has a heap block of just three floats, so a memory checker can catch access to a
    // fourth.
    const auto v = std::make_unique<qoVector3>(3, 4, 12);
    const auto w = std::make_unique<qoVector3>(1, 2, 3);
    const auto out = std::make_unique<qoVector3>();
    EXPECT_TRUE(Near(*qoVectorNormalize(out.get(), v.get()), *v * (1.0f / 13)));
    EXPECT_TRUE(Near(*qoVectorNormalizeFast(out.get(), v.get()), *v * (1.0f / 13), kEstimate));
    EXPECT_EQ(qoVectorLength(v.get()), 13);
    EXPECT_TRUE(Near(qoVectorLengthFast(v.get()), {13, 13, 13, 13}, kEstimate));
    EXPECT_EQ(qoVectorDotFast(v.get(), w.get()), (qoVector4{47, 47, 47, 47}));
    for (const auto cross : {qoVectorCross, qoVectorCrossFast}) {
        *out = *v;
        EXPECT_EQ(*cross(out.get(), out.get(), w.get()), (qoVector3{-12, 3, 2}));
    }
    for (const auto lerp : {qoVectorLerp, qoVectorLerpFast}) {
        EXPECT_EQ(*lerp(out.get(), v.get(), w.get(), 0.25f), (qoVector3{2.5f, 3.5f, 9.75f}));
    }
    const qoVector3 x = {1, 0, 0};
    const qoVector3 y = {0, 1, 0};
    for (const auto hermite : {qoVectorHermite, qoVectorHermiteFast}) {
        EXPECT_EQ(*hermite(out.get(), v.get(), &x, w.get(), &y, 0.25f), (qoVector3{2.828125f, 3.640625f, 10.59375f}));
    }
    // Where the first operand is NaN, both minimum and maximum take the second.
    const qoVector3 withNan = {1, NAN, 3};
    const qoVector3 twos = {2, 2, 2};
    EXPECT_EQ(*qoVectorMin(out.get(), &withNan, &twos), (qoVector3{1, 2, 2}));
    EXPECT_EQ(*qoVectorMax(out.get(), &withNan, &twos), (qoVector3{2, 2, 3}));
}

TEST(Vector, ExactFormsRoundOnce) {
    // Summed in float, 1e8 + 1 rounds back to 1e8 and the dot product would be 0.
    const qoVector3 cancelling = {1e8f, 1, -1e8f};
    const qoVector3 ones = {1, 1, 1};
    EXPECT_EQ(qoVectorDot(&cancelling, &ones), 1);
}

TEST(Vector, FourFloatCrossAndTransforms) {
    const qoVector4 a = {3, 4, 12, 100};
    const qoVector4 b = {1, 2, 3, 200};
    const qoVector4 c = {0.5f, -1, 2, 7};
    qoVector4 out;
    EXPECT_EQ(*qoVector4Cross(&out, &a, &b, &c), (qoVector4{-3384, -29, 814, 5}));
    EXPECT_EQ(qoVector4CrossFast(a, b, c), out);

    qoMatrixSet(&kProjective);
    const qoVector3 point = b.Xyz();
    EXPECT_EQ(*qoVectorTransform(&out, &point), (qoVector4{40, 47, 54, 11}));
    EXPECT_EQ(qoVectorTransformFast(&point), out);
    EXPECT_EQ(*qoVector4Transform(&out, &b), (qoVector4{2030, 2236, 1845, 807}));
    EXPECT_EQ(qoVector4TransformFast(b), out);
    // A direction skips the translation row, and its fourth float is set to 0 where the product
    // would give 7.
    EXPECT_EQ(*qoVector4TransformDirection(&out, &point), (qoVector4{30, 36, 45, 0}));
    EXPECT_EQ(qoVector4TransformDirectionFast(b), out);
    EXPECT_TRUE(Near(*qoVector4TransformProject(&out, &point), {40 / 11.f, 47 / 11.f, 54 / 11.f, 1}));
    EXPECT_TRUE(Near(qoVector4TransformProjectFast(b), out, kEstimate));
}

TEST(Quaternion, ProductsAndInverses) {
    const qoQuaternion a = {0.1f, 0.2f, 0.3f, 0.9f};
    const qoQuaternion b = {-0.4f, 0.5f, 0.25f, 0.6f};
    qoQuaternion out;
    EXPECT_TRUE(Near(*qoQuaternionMultiply(&out, &a, &b), {-0.4f, 0.425f, 0.535f, 0.405f}));
    EXPECT_TRUE(Near(qoQuaternionMultiplyFast(b, a), {-0.2f, 0.715f, 0.275f, 0.405f}));
    // The squared length of b is 0.8325, so a bare conjugate would not bring back the identity.
    EXPECT_TRUE(Near(*qoQuaternionMultiply(&out, qoQuaternionInverse(&out, &b), &b), {}));
    EXPECT_TRUE(Near(qoQuaternionMultiplyFast(qoQuaternionInverseFast(b), b), {}, kEstimate));

    const qoMatrix aboutZ = After(qoMatrix::Identity(), std::bind(qoMatrixRotateZ, 7000));
    // Unlike the matrix rotations, a quaternion rotation acts after what is already there.
    EXPECT_TRUE(Near(MatrixOf(*qoQuaternionRotateZ(&out, &a, 7000)), MatrixOf(a) * aboutZ));
    EXPECT_TRUE(Near(qoQuaternionRotateZFast(a, 7000), out));
}

TEST(Quaternion, ComesBackFromItsMatrixByEveryBranch) {
    // At 9000 the matrix trace is positive. At 32000, nearly half a turn, it is negative and the
    // largest axis component decides: x, y, then z, reached with y above x and with x above y.
    for (const qoQuaternion q : {Turn({1, 2, 3}, 9000), Turn({3, 2, 1}, 32000), Turn({1, 3, 2}, 32000),
                                 Turn({1, 2, 3}, 32000), Turn({2, 1, 3}, 32000)}) {
        qoQuaternion back;
        qoMatrixFromQuaternion(&q);
        EXPECT_TRUE(Near(*qoQuaternionFromMatrix(&back), q));
    }
}

TEST(Quaternion, OnlyTheShortestFormsNegate) {
    const qoVector3 axis = {1, 2, 2};
    const qoQuaternion a = Turn(axis, 4000);
    const qoQuaternion b = Turn(axis, 20000);
    const qoQuaternion minusB = qoQuaternionScaleFast(b, -1);
    qoQuaternion out;
    EXPECT_TRUE(Near(*qoQuaternionSlerp(&out, &a, &b, 0.25f), Turn(axis, 8000), kEstimate));
    EXPECT_TRUE(Near(qoQuaternionSlerpShortestFast(a, minusB, 0.25f), out));
    // These ends are about 136 degrees apart as four-float vectors. An arc would keep length 1; a
    // straight blend gives about 0.37.
    EXPECT_LT(qoQuaternionLength(qoQuaternionSlerp(&out, &a, &minusB, 0.5f)), 0.5f);
    EXPECT_TRUE(Near(*qoQuaternionSlerp(&out, &a, &a, 0.5f), a));
    // The inner blends reach 12000 and 20000, and the outer one, weighted 2 * 0.5 * 0.5, lands
    // midway.
    EXPECT_TRUE(Near(*qoQuaternionSquadShortest(&out, &a, &b, &minusB, &b, 0.5f), Turn(axis, 16000), kEstimate));

    const qoQuaternion identity;
    const qoQuaternion square = {1, 0, 0, 0};
    // The dot product is exactly 0, where the two forms part: this one negates the second end, the
    // Fast one does not.
    EXPECT_EQ(qoQuaternionLerpShortest(&out, &identity, &square, 0.5f)->x, -0.5f);
    EXPECT_EQ(qoQuaternionLerpShortestFast(identity, square, 0.5f).x, 0.5f);
}

}  // namespace
