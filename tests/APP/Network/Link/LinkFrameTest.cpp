#include "APP/Network/Link/LinkFrame.h"

#include <gmock/gmock.h>

#include "APP/System/Protobuf/message.pb.h"

namespace {

using namespace Sys::Net;
using common::Bytes;

// Group 7, pcb 2, vs_ok = 1. The checksums here come from a separate bit-by-bit calculation.
const Bytes kPayload{0x20, 0x01};
const Bytes kFrame{0x07, 0x02, 0x06, 0x00, 0x20, 0x01, 0x0D, 0x35, 0x1E, 0x4D};

FrameCheck Check(const Bytes& datagram) {
    LinkFrame frame;
    return DecodeFrame(datagram, frame);
}

TEST(LinkFrame, HasItsFixedLayout) {
    EXPECT_EQ(EncodeFrame({7, 2, kPayload}), kFrame);
    EXPECT_EQ(EncodeFrame({}), (Bytes{0x00, 0x00, 0x04, 0x00, 0x82, 0x20, 0xFC, 0xD2}));

    Bytes padded = kFrame;
    padded.push_back(0xEE);
    LinkFrame frame;
    ASSERT_EQ(DecodeFrame(padded, frame), FrameCheck::Good);
    EXPECT_EQ(frame.groupId, 7);
    EXPECT_EQ(frame.pcbId, 2);
    EXPECT_THAT(frame.payload, testing::ElementsAreArray(kPayload));
}

TEST(LinkFrame, DamageIsFound) {
    Bytes longest = EncodeFrame({.payload = Bytes(1406)});
    EXPECT_EQ(Check(longest), FrameCheck::Good);
    longest.push_back(0);
    EXPECT_EQ(Check(longest), FrameCheck::TooLong);
    EXPECT_EQ(Check(Bytes(7)), FrameCheck::TooShort);
    EXPECT_EQ(Check({kFrame.begin(), kFrame.end() - 1}), FrameCheck::WrongLength);
    EXPECT_EQ(Check({0, 0, 3, 0, 0, 0, 0, 0}), FrameCheck::WrongLength);
    for (size_t bit = 0; bit < kFrame.size() * 8; ++bit) {
        Bytes flipped = kFrame;
        flipped[bit / 8] ^= 1 << bit % 8;
        EXPECT_NE(Check(flipped), FrameCheck::Good) << bit;
    }
}

TEST(LinkFrame, AMessageKeepsNoUnknownFieldAtAnyDepth) {
    // heart_beat { frame_number: 3, field 99: 1 }, field 100: 1, vs_ok: 2.
    const Bytes payload{0x2A, 0x05, 0x08, 0x03, 0x98, 0x06, 0x01, 0xA0, 0x06, 0x01, 0x20, 0x02};
    k529::protobuf::Message message;
    for (int parse = 0; parse < 2; ++parse) {  // The second into the message that the first left.
        ASSERT_TRUE(ParsePayload(payload, message));
        EXPECT_EQ(message.SerializeAsString(), std::string("\x20\x02\x2A\x02\x08\x03", 6));
    }
    EXPECT_FALSE(ParsePayload(Bytes{0x2A, 0x05, 0x08}, message));
}

}  // namespace
