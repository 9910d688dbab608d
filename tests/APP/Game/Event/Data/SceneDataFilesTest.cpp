/*
 * Writes camera and car data to byte images, checks fixed offsets in them and reads them back. The
 * offsets are spelled out as numbers, so a change to the layout fails here even when writer and
 * reader still agree with each other. Damaged images must be refused without changing the set
 * passed in. The last case samples car data in memory, between and beyond its frames.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "APP/Game/Event/Data/EventSceneCamData.h"
#include "APP/Game/Event/Movie/EventSceneCarFile.h"

namespace {

// Copies the bytes out, so the offset needs no alignment. Nothing checks the range, which is why
// the callers assert the size of the image first.
template <class T>
T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(CameraDataFile, AFullSetSavesItsLayout) {
    EventSceneCamData set;
    InitEventSceneCamData(set);
    set.keys[3].m_CamType = EventScene2InfoCamera::kBlend;
    set.keys[3].m_StratFrame = 42;
    const std::vector<std::uint8_t> bytes = writeEventSceneCamData(set);
    // A header of 424 bytes is followed by 80 bytes for each key and then by 352 bytes for each
    // key, together 432 per key.
    ASSERT_EQ(bytes.size(), 424u + 432u * 255u);
    EXPECT_EQ(At<std::int32_t>(bytes, 0), 10002);
    // The header holds the key count at 260, the size of the whole image at 272, its own size at
    // 276 and the sizes of the two blocks at 280 and 284.
    EXPECT_EQ(At<std::int32_t>(bytes, 260), 255);
    EXPECT_EQ(At<std::int32_t>(bytes, 272), 424 + 432 * 255);
    EXPECT_EQ(At<std::int32_t>(bytes, 276), 424);
    EXPECT_EQ(At<std::int32_t>(bytes, 280), 80 * 255);
    EXPECT_EQ(At<std::int32_t>(bytes, 284), 352 * 255);
    // The 80-byte block stays zero, even for key 3, which has been changed.
    for (std::size_t i = 424; i < 424 + 80 * 255; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    // 424 + 20400 + 1056 = 21880. The 352-byte entries start only after the 80-byte block of all
    // 255 keys.
    const std::size_t key3 = 424 + 80 * 255 + 352 * 3;
    EXPECT_EQ(At<std::int32_t>(bytes, key3), 1);
    EXPECT_EQ(At<std::int32_t>(bytes, key3 + 4), 42);
    // A fresh key: empty, at frame -1, a wait, its end placement 200 behind.
    const std::size_t key0 = 424 + 80 * 255;
    EXPECT_EQ(At<std::int32_t>(bytes, key0), -1);
    EXPECT_EQ(At<float>(bytes, key0 + 8), -1.0f);
    EXPECT_EQ(bytes[key0 + 12], 1);
    // The end placement is a matrix 80 bytes into the entry, and its float 14 is the z of the
    // position.
    EXPECT_EQ(At<float>(bytes, key0 + 80 + 14 * 4), -200.0f);

    EventSceneCamData read;
    ASSERT_TRUE(readEventSceneCamData(bytes, read));
    EXPECT_EQ(read.keys[3].m_StratFrame, 42);
    EXPECT_EQ(read.GetKeyCount(), 255);
}

TEST(CameraDataFile, BadImagesLeaveTheSet) {
    EventSceneCamData set;
    InitEventSceneCamData(set);
    // A marker that a fresh key does not have, so a read that changed the set before failing would
    // show.
    set.keys[0].m_StratFrame = 7;
    EventSceneCamData shorter;
    InitEventSceneCamData(shorter, 3);
    shorter.keys[1].m_CamType = EventScene2InfoCamera::kOrbit;
    const std::vector<std::uint8_t> good = writeEventSceneCamData(shorter);

    std::vector<std::uint8_t> version = good;
    // On a little-endian machine this turns 10002 (0x2712) into 9985 (0x2701).
    version[0] = 1;
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> many = good;
    // One more than the 255 keys that a set holds.
    const std::int32_t tooMany = 256;
    std::memcpy(many.data() + 260, &tooMany, 4);
    std::vector<std::uint8_t> header = good;
    // A header size far beyond the end of the image.
    const std::int32_t hugeHeader = 1 << 30;
    std::memcpy(header.data() + 276, &hugeHeader, 4);
    for (const auto& bad : {version, cut, many, header, std::vector<std::uint8_t>(10)}) {
        EXPECT_FALSE(readEventSceneCamData(bad, set));
        EXPECT_EQ(set.keys[0].m_StratFrame, 7);
    }
    // A shorter file is filled with fresh keys.
    ASSERT_TRUE(readEventSceneCamData(good, set));
    EXPECT_EQ(set.GetKeyCount(), 255);
    EXPECT_EQ(set.keys[1].m_CamType, EventScene2InfoCamera::kOrbit);
    EXPECT_TRUE(set.keys[200].IsEmpty());
}

TEST(CarDataFile, SizesFollowTheCounts) {
    EventSceneCarData set;
    InitEventSceneCarData(set, 100);
    // The effect count differs from the display count, so mixing up the two would change the sizes
    // and offsets below.
    set.effect.resize(120);
    set.disp[5].body.t = {1.0f, 2.0f, 3.0f};
    set.disp[5].anWheelAngle[2] = 16384;
    set.effect[119].bAfterFire = true;
    set.header.m_Frame = 99.0f;
    const std::vector<std::uint8_t> bytes = writeEventSceneCarData(set);
    // 444 + 38400 + 19200 + 14000 = 72044. The last block, 140 bytes an entry, follows the display
    // count of 100 and not the effect count.
    const std::size_t size = 444 + 384 * 100 + 160 * 120 + 140 * 100;
    ASSERT_EQ(bytes.size(), size);
    EXPECT_EQ(At<std::int32_t>(bytes, 276), static_cast<std::int32_t>(size));
    EXPECT_EQ(At<std::int32_t>(bytes, 260), 100);
    EXPECT_EQ(At<std::int32_t>(bytes, 264), 120);
    // The body matrix starts 16 bytes into the entry, and its float 12 is the x of the position.
    // The wheel angles start at 336, four bytes each, so wheel 2 is at 344.
    EXPECT_EQ(At<float>(bytes, 444 + 384 * 5 + 16 + 12 * 4), 1.0f);
    EXPECT_EQ(At<std::int32_t>(bytes, 444 + 384 * 5 + 336 + 8), 16384);
    EXPECT_EQ(bytes[444 + 384 * 100 + 160 * 119 + 156], 1);
    EXPECT_EQ(At<std::int32_t>(bytes, 444 + 384 * 100 + 160 * 120), -1);

    EventSceneCarData read;
    ASSERT_TRUE(readEventSceneCarData(bytes, read));
    EXPECT_EQ(read.disp.size(), 100u);
    EXPECT_EQ(read.effect.size(), 120u);
    EXPECT_EQ(read.disp[5].body.t.y, 2.0f);
    EXPECT_TRUE(read.effect[119].bAfterFire);

    std::vector<std::uint8_t> lying = bytes;
    // In 32 bits 384 x 2^28 would wrap to 0, so a size check on this count needs wider arithmetic.
    const std::int32_t huge = 1 << 28;
    std::memcpy(lying.data() + 260, &huge, 4);
    EXPECT_FALSE(readEventSceneCarData(lying, read));
    EXPECT_FALSE(readEventSceneCarData(std::span(bytes).first(bytes.size() - 1), read));
    // Both refused images leave the set from the good read in place.
    EXPECT_EQ(read.disp.size(), 100u);
}

TEST(CarDataFile, SamplingBlendsWithinTheFramesHeld) {
    EventSceneCarData set;
    InitEventSceneCarData(set, 3);
    for (int frame = 0; frame < 3; ++frame) {
        set.disp[frame].body.t = {static_cast<float>(frame) * 10.0f, 0.0f, 0.0f};
    }
    EventSceneCarSlot slot{&set, 60, {1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, -2.0f}};
    rk::SInfoCarDisp disp;
    rk::SInfoCarEffect effect;
    ASSERT_TRUE(sampleEventSceneCarData(slot, 0.5f, disp, effect));
    // Halfway between frame 0 at x = 0 and frame 1 at x = 10.
    EXPECT_NEAR(disp.body.t.x, 5.0f, 1e-4f);
    EXPECT_NEAR(disp.body.t.y, 2.2f, 1e-4f);  // The lifted model.
    // Wheel 0 sits 0.5 above the body. Wheel 1 takes the x offset of 1 with its sign turned, and
    // wheel 2 takes its z from the second offset.
    EXPECT_NEAR(disp.wheel[0].t.y, 2.7f, 1e-4f);
    EXPECT_NEAR(disp.wheel[1].t.x, 5.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(disp.wheel[2].t.z, -2.0f, 1e-4f);
    ASSERT_TRUE(sampleEventSceneCarData(slot, 2.5f, disp, effect));
    EXPECT_NEAR(disp.body.t.x, 20.0f, 1e-4f);  // No partner past the last frame.
    ASSERT_TRUE(sampleEventSceneCarData(slot, 9000.0f, disp, effect));
    EXPECT_NEAR(disp.body.t.x, 20.0f, 1e-4f);
    // A time before the start is refused, and the output is cleared, not left at the 20 of the
    // last sample.
    EXPECT_FALSE(sampleEventSceneCarData(slot, -1.0f, disp, effect));
    EXPECT_EQ(disp.body.t.x, 0.0f);
}

}  // namespace
