#include "APP/System/Render/OrderPacket.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/TextureData.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using RenderSupportTest = test::SystemFixture;

TEST_F(RenderSupportTest, APacketRunsByKeyThenInOrderAndDropsWhatDoesNotFit) {
    GFX::OrderPacket packet;
    ASSERT_TRUE(packet.Create(10));
    std::string order;
    const auto push = [&](char name, float key) { return packet.Push([&order, name] { order += name; }, key); };
    push('a', 1);
    push('b', 3);
    packet.Push([&push] { push('z', 9); }, 2);
    push('c', 3);
    packet.Sort(true);
    packet.Execute();
    EXPECT_EQ(order, "bcaz");
    EXPECT_FALSE(push('x', 0));
    packet.Reset();
    EXPECT_TRUE(push('x', 0));
}

TEST_F(RenderSupportTest, APeakHoldsForThreeSeconds) {
    Sys::Performance::Peak peak;
    peak.Offer(5000);
    for (int frame = 0; frame < 178; ++frame) {
        peak.Offer(1000);
    }
    EXPECT_EQ(peak.value, 5000);
    peak.Offer(1000);
    EXPECT_EQ(peak.value, 1000);
}

TEST_F(RenderSupportTest, TextureDataRefusesAShortImage) {
    common::Bytes image = {'Q', 'T', 'L', 'X', 2};
    EXPECT_THROW(Sys::Texture::Data{image}, std::length_error);
    image.resize(16);
    EXPECT_EQ(Sys::Texture::Data(image).GetBytes().size(), 16u);
}

}  // namespace
