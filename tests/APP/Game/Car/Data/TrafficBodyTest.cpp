#include "APP/Game/Car/Tables/CarParts.h"
#include "APP/Shader/Shader.h"
#include "engine/Math/Matrix.h"
#include "tests/APP/Game/Car/Data/CarDataTest.h"

namespace {

/// At the race view's size and vertical field of view.
class TrafficBody : public test::CarDataTest {
protected:
    static constexpr int kTrafficBank = 200;
    static constexpr int kWidth = 1360;
    static constexpr int kHeight = 768;
    static constexpr float kRaceFov = 58.0f;  ///< Degrees.
    /// From this far on, in units, traffic shows its far body.
    static constexpr float kDetailDistance = 150.0f;
    static constexpr int kOriginRow = 3;

    TrafficBody() {
        m_settings.width = kWidth;
        m_settings.height = kHeight;
    }

    static void DrawAxles(const OtherCarModelIndices& models, const CarPartsPos& tires) {
        for (const int axle : {ProCarParam::kFront, ProCarParam::kRear}) {
            const qoMatrixScope scope;
            qoMatrix matrix = qoMatrix::Identity();
            matrix.SetRow(kOriginRow, tires.tirePosition[axle]);
            qoMatrixSet(&matrix);
            qoModelDraw(models[2]);
        }
    }

    /// The car's pixels, from behind, above and to the side as a chase camera sees a car ahead: `isFar` draws the far
    /// body, otherwise the near body and its two axles where the car's tyre record puts them.
    std::vector<bool> Draw(int carId, float distance, bool isFar) {
        const OtherCarModelIndices* models = m_cars.getOtherModelIndices(carId);
        CarPartsPos tires;
        EXPECT_TRUE(models != nullptr && m_cars.getTireRecord(carId, tires));
        if (models == nullptr) {
            return {};
        }
        qoCameraSetPerspective(qoAngleFromDegrees(kRaceFov), static_cast<float>(kWidth) / kHeight, 1.0f, 10000.0f);
        const test::Picture picture = test::Render([&] {
            const qoVector3 eye = {distance * 0.25f, 20, -distance};
            const qoVector3 target = {0, 4, 0};
            const qoVector3 up = {0, 1, 0};
            qoCameraLookAt(&eye, &target, &up);
            Sys::Shader::CarParam param = {.light = {{0, 1, 0, 0}, {0.6f, 0.6f, 0.6f, 1}, {0.6f, 0.6f, 0.6f, 1}}};
            Sys::Shader::ApplyCarParam(param);
            qoModelDraw((*models)[isFar ? 1 : 0]);
            if (!isFar) {
                DrawAxles(*models, tires);
            }
        });
        std::vector<bool> covered;
        for (const test::Pixel& pixel : picture.pixels) {
            covered.push_back(pixel.r > 2 || pixel.g > 2 || pixel.b > 2);
        }
        return covered;
    }

    /// Pixels that only one of the two pictures covers, and whose eight neighbours only one covers too: where a part
    /// is missing or out of place the two differ by a patch, where a coarser outline cuts a curve by a pixel's seam.
    static int CountPatchPixels(const std::vector<bool>& one, const std::vector<bool>& other) {
        const auto differs = [&](int x, int y) {
            const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
            return one[at] != other[at];
        };
        int count = 0;
        for (int y = 1; y + 1 < kHeight; ++y) {
            for (int x = 1; x + 1 < kWidth; ++x) {
                bool isPatch = true;
                for (int dy = -1; dy <= 1 && isPatch; ++dy) {
                    for (int dx = -1; dx <= 1 && isPatch; ++dx) {
                        isPatch = differs(x + dx, y + dy);
                    }
                }
                count += isPatch;
            }
        }
        return count;
    }
};

// Past its distance of detail a traffic car trades its near body and axles for a far body made with fewer steps.
// Drawn where that happens, and beyond, the far body must still cover the near form's pixels, so that the change
// does not show: a few pixels along the outline differ, as the coarser steps cut the curves. Those seams take most
// of the count's share, so that an axle missing from the far body would stay under it; at twice the distance, where
// the near body's mirrors are a pixel or two, no patch of pixels may differ at all.
TEST_F(TrafficBody, TheFarBodyCoversWhatTheNearFormCovers) {
    Sys::Shader::Initialize();
    Sys::Shader::Load(Sys::Shader::kGroupDay);
    while (Sys::Shader::IsLoading()) {
    }
    m_cars.readCommonTex(kCommonBank);
    for (int traffic = kFirstTrafficCarId; traffic < kCarIdCount; ++traffic) {
        m_cars.readTexCarBankAsync(traffic, kTrafficBank);
        m_cars.readModelOther(traffic, kModelBase + 781 * traffic);
    }
    Finish();
    for (int traffic = kFirstTrafficCarId; traffic < kCarIdCount; ++traffic) {
        for (const float distance : {kDetailDistance, 2 * kDetailDistance}) {
            const std::vector<bool> near = Draw(traffic, distance, false);
            const std::vector<bool> far = Draw(traffic, distance, true);
            ASSERT_EQ(near.size(), far.size());
            int nearPixels = 0;
            int differing = 0;
            for (std::size_t at = 0; at < near.size(); ++at) {
                nearPixels += near[at];
                differing += near[at] != far[at];
            }
            EXPECT_GT(nearPixels, 500) << getCarIdName(traffic) << " at " << distance;
            EXPECT_LT(differing, nearPixels / 16) << getCarIdName(traffic) << " at " << distance;
            if (distance > kDetailDistance) {
                EXPECT_EQ(CountPatchPixels(near, far), 0) << getCarIdName(traffic) << " at " << distance;
            }
        }
    }
    Sys::Shader::Finalize();
}

}  // namespace
