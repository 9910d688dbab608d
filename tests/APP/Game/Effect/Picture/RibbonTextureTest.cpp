// The ribbons' textures in the starter data. The tail-lamp trail runs its texture once along every quad of its ribbon
// and once across, so only a band that is even along the ribbon and soft across it draws one unbroken streak. Every
// vertex of a skid mark has u equal to v, so its strip reads its texture on the diagonal from one edge to the other.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "APP/Game/Effect/Car/SkidMarkRibbon.h"
#include "APP/Game/Effect/Car/TailLampTrail.h"
#include "engine/Texture/TextureFormat.h"
#include "tests/Support/TestSupport.h"

namespace {

using namespace QO::Texture;

/// The first level of one picture of an effect texture file; u runs along x, v along y.
class RibbonTextureTest : public testing::Test {
protected:
    /// firstSlot: the effects' slot of the file's first picture.
    void Read(const std::string& file, int firstSlot, int slot) {
        std::ifstream in(test::BuildPath("tree/data/Effect/tex/" + file + ".qot"), std::ios::binary);
        ASSERT_TRUE(in) << file;
        m_bytes.assign(std::istreambuf_iterator<char>(in), {});
        FileReader reader({reinterpret_cast<const std::uint8_t*>(m_bytes.data()), m_bytes.size()});
        ASSERT_TRUE(reader.IsLoadable());
        for (int picture = 0; picture <= slot - firstSlot; ++picture) {
            ASSERT_EQ(reader.Next(m_picture), nullptr) << "picture " << picture;
        }
        ASSERT_EQ(m_picture.head.PixelFormat, PixelCode::Bgra8888);
        m_width = m_picture.head.Width;
        m_height = m_picture.head.Height;
        ASSERT_GE(m_width, 4);
        ASSERT_GE(m_height, 4);
    }

    /// Byte 0 of the word is alpha, 1 to 3 the colours.
    int Channel(int x, int y, int channel) const {
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
        return m_picture.pixels.bytes[m_picture.pixels.levelOffset[0] + at + static_cast<std::size_t>(channel)];
    }
    int Alpha(int x, int y) const { return Channel(x, y, 0); }

    void ExpectEvenAlongU() const {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 1; x < m_width; ++x) {
                for (int channel = 0; channel < 4; ++channel) {
                    ASSERT_EQ(Channel(x, y, channel), Channel(0, y, channel))
                        << "one quad meets the next without a seam, row " << y;
                }
            }
        }
    }

    std::vector<char> m_bytes;
    Picture m_picture;
    int m_width = 0;
    int m_height = 0;
};

TEST_F(RibbonTextureTest, TrailIsABandLitAlongItsMiddleEvenAlongTheRibbonAndSoftAtItsEdges) {
    ASSERT_NO_FATAL_FAILURE(Read("CarEffect", 10, CTailLampTrail::kTextureSlot));
    for (int x = 0; x < m_width; ++x) {
        EXPECT_GT(Alpha(x, m_height / 2), 200) << "the middle line is lit at u column " << x;
        EXPECT_GT(Alpha(x, m_height / 2 - 1), 200) << "the middle line is lit at u column " << x;
        EXPECT_LT(Alpha(x, 0), 40) << "the upper edge fades at u column " << x;
        EXPECT_LT(Alpha(x, m_height - 1), 40) << "the lower edge fades at u column " << x;
    }
    ExpectEvenAlongU();
}

TEST_F(RibbonTextureTest, SkidMarkIsDarkRubberAcrossTheWholeMiddleOfItsStripAndFadesAtBothEdges) {
    ASSERT_NO_FATAL_FAILURE(Read("StagEffect", 32, SkidMarkRibbon::kTextureSlot));
    ASSERT_EQ(m_width, m_height);
    // The diagonal, where the strip reads it: from one edge of the strip (0) to the other (the last texel).
    const int last = m_width - 1;
    EXPECT_LT(Alpha(0, 0), 40) << "one edge meets the road softly";
    EXPECT_LT(Alpha(last, last), 40) << "the other edge meets the road softly";
    for (int t = m_width / 4; t <= last - m_width / 4; ++t) {
        EXPECT_GT(Alpha(t, t), 120) << "the middle half of the strip is marked, at " << t;
        for (int channel = 1; channel < 4; ++channel) {
            EXPECT_LT(Channel(t, t, channel), 60) << "the rubber is dark, channel " << channel << " at " << t;
        }
    }
    ExpectEvenAlongU();
}

}  // namespace
