// The tail-lamp trail's texture in the starter data. The trail runs it once along every quad of its ribbon and once
// across, so only a band that is even along the ribbon and soft across it draws one unbroken streak.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "APP/Game/Effect/Car/TailLampTrail.h"
#include "engine/Texture/TextureFormat.h"
#include "tests/Support/TestSupport.h"

namespace {

using namespace QO::Texture;

constexpr const char* kFile = "tree/data/Effect/tex/CarEffect.qot";
constexpr int kFirstSlotOfFile = 10;  ///< The effects give this file's pictures slots 10 to 16.

class TrailTextureTest : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(test::BuildPath(kFile), std::ios::binary);
        ASSERT_TRUE(file) << kFile;
        m_bytes.assign(std::istreambuf_iterator<char>(file), {});
        FileReader reader({reinterpret_cast<const std::uint8_t*>(m_bytes.data()), m_bytes.size()});
        ASSERT_TRUE(reader.IsLoadable());
        for (int picture = 0; picture <= CTailLampTrail::kTextureSlot - kFirstSlotOfFile; ++picture) {
            ASSERT_EQ(reader.Next(m_picture), nullptr) << "picture " << picture;
        }
        ASSERT_EQ(m_picture.head.PixelFormat, PixelCode::Bgra8888);
        m_width = m_picture.head.Width;
        m_height = m_picture.head.Height;
        ASSERT_GE(m_width, 4);
        ASSERT_GE(m_height, 4);
    }

    /// Of the first level; u runs along x, v along y.
    int Alpha(int x, int y) const {
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
        return m_picture.pixels.bytes[m_picture.pixels.levelOffset[0] + at];  // The word's lowest byte.
    }

    std::vector<char> m_bytes;
    Picture m_picture;
    int m_width = 0;
    int m_height = 0;
};

TEST_F(TrailTextureTest, IsABandLitAlongItsMiddleEvenAlongTheRibbonAndSoftAtItsEdges) {
    for (int x = 0; x < m_width; ++x) {
        EXPECT_GT(Alpha(x, m_height / 2), 200) << "the middle line is lit at u column " << x;
        EXPECT_GT(Alpha(x, m_height / 2 - 1), 200) << "the middle line is lit at u column " << x;
        EXPECT_LT(Alpha(x, 0), 40) << "the upper edge fades at u column " << x;
        EXPECT_LT(Alpha(x, m_height - 1), 40) << "the lower edge fades at u column " << x;
    }
    for (int y = 0; y < m_height; ++y) {
        for (int x = 1; x < m_width; ++x) {
            ASSERT_EQ(Alpha(x, y), Alpha(0, y)) << "one quad meets the next without a seam, row " << y;
        }
    }
}

}  // namespace
