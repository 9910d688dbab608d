/*
 * Builds simple shapes for the screen and the world, and steers a free camera to look at them. The
 * rectangle becomes one sprite; the box and the grid fill their own point arrays with pairs of end
 * points, which are then drawn as separate lines under the shape's transform. The camera gathers
 * pad input into an offset and two angles and rebuilds its matrices from them on each update.
 * Applying the camera is a separate step that hands over the view of the last update.
 */
#include "APP/Mode/Debug/Panels/ShapeEffects.h"

#include <cmath>

#include "engine/Camera/Camera.h"
#include "engine/Math/Matrix.h"

namespace {

constexpr float kShapeDepth = 5.1f;
constexpr std::uint32_t kShapeFlags = 0x420;
constexpr std::uint32_t kUntextured = 0x7f000000;
constexpr std::uint32_t kLineList = 1;
constexpr qoColor kWhite = {255.0f, 255.0f, 255.0f, 255.0f};  ///< The line records' colours count to 255.
constexpr std::int16_t kAxisThreshold = 0x3fff;
constexpr qoAngle kTurnStep = 85;  ///< About half a degree.
constexpr float kFastStep = 10.0f;
constexpr qoVector3 kEyeBase = {0.0f, 10.0f, 30.0f};

void DrawSegments(const qoVector3* points, int count) {
    // Points are taken in pairs, and an odd one at the end is left out.
    for (int i = 0; i + 1 < count; i += 2) {
        const qoLinePoint line[2] = {{points[i], 0.0f, kWhite}, {points[i + 1], 0.0f, kWhite}};
        qoDrawLines(line, 2, kLineList);
    }
}

void DrawUnder(const qoMatrix& transform, const qoVector3* points, int count) {
    qoMatrixStackReset();
    qoMatrixPush();
    // The transform has to be in place before the segments are drawn, and the pop follows them so
    // that it covers this shape alone.
    qoMatrixSet(&transform);
    DrawSegments(points, count);
    qoMatrixPop();
}

}  // namespace

qoAngle ShapeEffect2D::ToEngineAngle(float degrees) {
    // A quarter turn gives 90 * 65536 / 360 = 16384; 1 degree gives 182.04, rounded to 182.
    return static_cast<qoAngle>(std::lround(degrees * 65536.0f / 360.0f));
}

qoSprite ShapeEffect2D::MakeSprite() const {
    qoSprite sprite;
    sprite.position = {m_fX, m_fY, kShapeDepth};
    sprite.width = 1.0f;
    sprite.height = 1.0f;
    sprite.scaleX = m_fWidth;
    sprite.scaleY = m_fHeight;
    sprite.rotation = ToEngineAngle(m_fAngle);
    sprite.pivot = qoPivotTopLeft;
    sprite.color = m_color;
    sprite.flags = kShapeFlags;
    sprite.texture = kUntextured;
    return sprite;
}

void ShapeEffect2D::Draw() const {
    const qoSprite sprite = MakeSprite();
    qoMatrixPush();
    qoDrawSprite(&sprite);
    qoMatrixPop();
}

void ShapeEffectBox::SetHalfExtents(float hx, float hy, float hz) {
    m_max = {hx, hy, hz};
    m_min = {-hx, -hy, -hz};
}

void ShapeEffectBox::SetFromPoints(const qoVector3& a, const qoVector3& b) {
    // From a = (1, 1, 1) and b = (3, 4, 5) the maximum is (2, 3, 4) and the minimum (-2, -3, -4),
    // so the box measures 4 x 6 x 8. If b lies below a the signs swap, and the edges still outline
    // the same box.
    m_max = b - a;
    m_min = a - b;
}

const std::array<qoVector3, ShapeEffectBox::kPointCount>& ShapeEffectBox::BuildEdges() {
    // The edges come from the maximum alone, which works because both setters keep the minimum as
    // its negative.
    const float x = m_max.x;
    const float y = m_max.y;
    const float z = m_max.z;
    // Each row of the table holds four edges: along y, then along x, then along z.
    m_points = {{
        {x, y, z}, {x, -y, z}, {-x, y, z}, {-x, -y, z}, {x, y, -z}, {x, -y, -z}, {-x, y, -z}, {-x, -y, -z},
        {x, y, z}, {-x, y, z}, {x, y, -z}, {-x, y, -z}, {x, -y, z}, {-x, -y, z}, {x, -y, -z}, {-x, -y, -z},
        {x, y, z}, {x, y, -z}, {-x, y, z}, {-x, y, -z}, {x, -y, z}, {x, -y, -z}, {-x, -y, z}, {-x, -y, -z},
    }};
    return m_points;
}

void ShapeEffectBox::Draw() {
    BuildEdges();
    DrawUnder(m_transform, m_points.data(), kPointCount);
}

int ShapeEffectLattice::BuildLines() {
    // The loops write 2 * (a + 1) + 2 * (b + 1) points, so a sum of 62 fills the 128 exactly.
    if (lineCountA + lineCountB > kMostLineSum) {
        return 0;
    }
    const int a = static_cast<int>(lineCountA);
    const int b = static_cast<int>(lineCountB);
    // With the default counts and sizes e is -50 and f is 50: eleven lines from x = -50 to 50,
    // each running from z = 50 to -50.
    const float e = -cellSizeB * static_cast<float>((b + 1) / 2);
    const float f = cellSizeA * static_cast<float>(a) / 2.0f;
    int n = 0;
    for (int i = 0; i <= a; ++i) {
        const float x = e + cellSizeB * static_cast<float>(i);
        m_points[static_cast<std::size_t>(n++)] = {x, 0.0f, f};
        m_points[static_cast<std::size_t>(n++)] = {x, 0.0f, -f};
    }
    const float half = cellSizeB * static_cast<float>(b) / 2.0f;
    for (int i = 0; i <= b; ++i) {
        const float g = cellSizeA * static_cast<float>(i) - cellSizeA * static_cast<float>((a + 1) / 2);
        m_points[static_cast<std::size_t>(n++)] = {half, 0.0f, g};
        m_points[static_cast<std::size_t>(n++)] = {-half, 0.0f, g};
    }
    return n;
}

void ShapeEffectLattice::Draw() {
    // A refused grid gives a count of 0, so no segment is drawn, while the point array keeps its
    // earlier contents.
    const int count = BuildLines();
    DrawUnder(m_transform, m_points.data(), count);
}

void ShapeEffectTestCameraObj::Update(const qoInputPadState& pad) {
    // The eight half-axes: up, down, near, far, and the two turns.
    struct AxisRow {
        float* value;
        float step;
        qoAngle* angle;
        qoAngle turn;
    };
    // A row sets either the value or the angle pointer and leaves the other null; the loop below
    // picks move or turn by that.
    const AxisRow axes[] = {
        {&m_offset.y, 1.0f, nullptr, 0},       {&m_offset.y, -1.0f, nullptr, 0},
        {&m_offset.z, 1.0f, nullptr, 0},       {&m_offset.z, -1.0f, nullptr, 0},
        {nullptr, 0.0f, &m_angleX, kTurnStep}, {nullptr, 0.0f, &m_angleX, -kTurnStep},
        {nullptr, 0.0f, &m_angleY, kTurnStep}, {nullptr, 0.0f, &m_angleY, -kTurnStep},
    };
    for (std::size_t axis = 0; axis < std::size(axes) && axis < pad.analog.size(); ++axis) {
        // The threshold is a switch, not a scale: a half-axis above it adds the full fixed step
        // however far it is pushed.
        if (pad.analog[axis] <= kAxisThreshold) {
            continue;
        }
        if (axes[axis].value != nullptr) {
            *axes[axis].value += axes[axis].step;
        } else {
            *axes[axis].angle += axes[axis].turn;
        }
    }
    const std::uint32_t held = pad.held;
    // Holding 0x0040 turns the buttons below off, but the analog axes above have already been
    // applied.
    if ((held & 0x0040) == 0) {
        // The fast step applies to the moves alone; the turns below keep kTurnStep.
        const float step = (held & 0x0080) != 0 ? kFastStep : 1.0f;
        struct ButtonRow {
            std::uint32_t bit;
            float* value;
            float sign;
        };
        const ButtonRow buttons[] = {
            {0x1000, &m_offset.y, 1.0f},  {0x4000, &m_offset.y, -1.0f}, {0x2000, &m_offset.x, 1.0f},
            {0x8000, &m_offset.x, -1.0f}, {0x0001, &m_offset.z, 1.0f},  {0x0004, &m_offset.z, -1.0f},
        };
        // Rows are applied independently, so holding two opposite buttons cancels out.
        for (const ButtonRow& row : buttons) {
            if ((held & row.bit) != 0) {
                *row.value += row.sign * step;
            }
        }
        if ((held & 0x0008) != 0) {
            m_angleY += kTurnStep;
        }
        if ((held & 0x0002) != 0) {
            m_angleY -= kTurnStep;
        }
    }
    // The eye is derived afresh from the base and the gathered offset, so lasting movement must go
    // into m_offset. A zero offset gives the eye (0, 10, 30) and the target (0, 10, 20).
    m_eye = kEyeBase + m_offset;
    m_target = m_eye - qoVector3{0.0f, 0.0f, 10.0f};
    qoMatrixStackReset();
    qoMatrixPush();
    qoMatrixIdentity();
    qoMatrixRotateX(m_angleX);
    qoMatrixRotateY(m_angleY);
    qoMatrixRotateZ(m_angleZ);
    qoMatrixTranslate(m_eye.x, m_eye.y, m_eye.z);
    // The camera's own matrix must be read here, before the inversion replaces it; its inverse is
    // the view.
    qoMatrixGet(&m_camera);
    qoMatrixInverse();
    qoMatrixGet(&m_view);
    qoMatrixPop();
}

void ShapeEffectTestCameraObj::Apply() const {
    // Until the first Update the view is the identity.
    qoCameraSetView(&m_view);
}
