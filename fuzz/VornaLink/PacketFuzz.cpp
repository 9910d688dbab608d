// A linked race whose peer sends anything. The input is laid over the cabinet's own packets, which are mirrored back
// with a correct checksum, so that small inputs get past the checks and reach the race.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>

#include "Vorna/Link/rkLxData.h"
#include "rig/Driver/Driver.h"
#include "rig/Driver/RaceSetups.h"

namespace {

constexpr int kSelf = 1;
constexpr int kPeer = 2;
constexpr int kHandshakeFrames = 4;
constexpr int kFramesPerPacket = 8;

using PacketBytes = std::array<std::uint8_t, sizeof(rk::LxData)>;

rk::LxData Mirror(rk::LxData packet, std::span<const std::uint8_t> noise) {
    packet.echo[kSelf] = packet.token[kPeer];
    auto bytes = std::bit_cast<PacketBytes>(packet);
    std::transform(noise.begin(), noise.end(), bytes.begin(), bytes.begin(), std::bit_xor{});
    packet = std::bit_cast<rk::LxData>(bytes);
    packet.checksum = rk::LinkChecksum(packet);
    return packet;
}

void Step(rig::Driver& driver) {
    const rk::SSeqInput input = driver.Drive();
    rkSeqExecNoInput(&input);
    rk::SInfoCarDisp disp;
    rk::SRenderCamera camera;
    if (!rkGetPlayerCarDisp(&disp, nullptr) || !rkGetCameraInfo(&camera) || !rk::IsFinite(disp.body.t)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const std::FILE* const silenced = std::freopen("/dev/null", "w", stdout);
    rk::LxData sent;
    rk::LxData received;
    rk::SConfig config = rig::BattleSetup(rkFindRamp("Os_Tonbori"), 0.0f);
    config.battle.nSelfPcbId = kSelf;
    config.battle.nRivalNum = 1;
    config.battle.nRivalPcbId[0] = kPeer;
    config.pSend = &sent;
    config.pRecv[kPeer] = &received;
    rkSeqInit(&config);

    rig::Driver driver;
    for (int frame = 0; frame < kHandshakeFrames; ++frame) {
        Step(driver);
        received = Mirror(sent, {});
    }
    for (std::span input(data, size); !input.empty();) {
        const auto noise = input.first(std::min(input.size(), sizeof(rk::LxData)));
        input = input.subspan(noise.size());
        for (int frame = 0; frame < kFramesPerPacket; ++frame) {
            received = Mirror(sent, noise);
            Step(driver);
        }
    }
    rkSeqEnd();
    return 0;
}
