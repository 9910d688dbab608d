/*
 * Checks the debug network mode without sending anything: the tests step the mode with keys and
 * call the hooks of its requests directly with messages they fill themselves. The mode starts from
 * the cabinet's stored place and lists that serial among its built-in ones. Applying a serial
 * writes it back to the play state and resets the registration. Each answer hook then moves its
 * request's state to succeeded or failed.
 */
#include "APP/Mode/Debug/Network/DebugNetwork.h"

#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Debug/Network/DebugNetworkImpl.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
namespace pb = k529::protobuf;
using Impl = DebugNetwork::Impl;
using Pad = DeveloperInput;

PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

/// The play state of a drive cabinet, before the mode takes its copy.
struct OwnBoard {
    // As a base class of the fixture this runs before the mode member is built and initialised, so
    // init() already finds this serial.
    OwnBoard() {
        PlaceInfo place = GameInfo::GetInstance().GetPlaceInfo();
        place.serial = "280810000001";
        place.kind = CabinetKind::Drive;
        GameInfo::GetInstance().SetPlaceInfo(place);
    }
    // Drops the play state after the mode is gone, so that the changed place does not reach the
    // next test.
    ~OwnBoard() { GameInfo::Finalize(); }
};

/// A developer's cabinet without a network: the requests of the mode are judged by their hooks alone.
class DebugNetworkTest : public test::SystemFixture, public OwnBoard {
protected:
    DebugNetworkTest() { mode.init(); }

    Impl& impl() { return mode.GetImpl(); }

    /// Moves the cursor onto the serial.
    void Choose(const std::string& serial) {
        // Bounded by the length of the list: a serial that is not in it ends the loop after one
        // round, and the check below then fails instead of stepping forever.
        for (std::size_t step = 0; step < impl().GetSerials().size() && impl().GetCurrentEntry() != serial; ++step) {
            ASSERT_EQ(mode.Step(Pressed(Pad::kPadDown)), kModeNone);
        }
        ASSERT_EQ(impl().GetCurrentEntry(), serial);
    }

    DebugNetwork mode;
};

TEST_F(DebugNetworkTest, TheOwnSerialJoinsTheBuiltInBoardsAndTheCursorWrapsAtBothEnds) {
    // One more than the built-in ones, because the cabinet's own serial is not among them; it
    // sorts first, as "2" comes before "9".
    EXPECT_EQ(impl().GetSerials().size(), std::size(Impl::kBuiltInSerials) + 1);
    EXPECT_EQ(impl().GetCurrentSerial(), "280810000001");
    EXPECT_EQ(impl().GetCurrentEntry(), "280810000001") << "the first in byte order";
    mode.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(impl().GetCurrentEntry(), "999911990002") << "from the first to the last";
    mode.Step(Pressed(Pad::kPadDown));
    EXPECT_EQ(impl().GetCurrentEntry(), "280810000001");
}

TEST_F(DebugNetworkTest, ApplyingATerminalOrADriveSerialStoresItsKindAndSerial) {
    struct Row {
        const char* serial;
        CabinetKind kind;
    };
    constexpr Row kRows[] = {{"999911990001", CabinetKind::Terminal}, {"999910990003", CabinetKind::Drive}};
    for (const Row& row : kRows) {
        Choose(row.serial);
        // Moving the cursor changes nothing in the play state; only this key stores the entry. It
        // also puts the registration back to kNotSent, as the old one was for another serial.
        mode.Step(Pressed(Impl::kKeyApply));
        const PlaceInfo place = GameInfo::GetInstance().GetPlaceInfo();
        EXPECT_EQ(place.kind, row.kind) << row.serial;
        EXPECT_STREQ(place.serial.c_str(), row.serial);
        EXPECT_EQ(impl().GetCurrentSerial(), row.serial);
        EXPECT_EQ(impl().GetRegisterState(), Impl::kNotSent) << "sent again once the network is ready";
    }
}

TEST_F(DebugNetworkTest, TheRegistrationIsTakenOnlyCompleteAndWithoutAnError) {
    pb::RegisterSystemInfoResponse response;
    // The hook answers true for a failed response as well, so the outcome has to be read from the
    // state and not from the return value.
    EXPECT_TRUE(impl().OnRegisterSystemInfo(response));
    EXPECT_EQ(impl().GetRegisterState(), Impl::kFailed) << "its error is required";
    EXPECT_EQ(impl().GetLastResult(), "incomplete response");

    // The same hook is called again after a failure, and a good response replaces both the state
    // and the result text.
    response.set_error(pb::ERR_SUCCESS);
    response.set_region_id(13);
    response.set_place_id("JPN0123");
    EXPECT_TRUE(impl().OnRegisterSystemInfo(response));
    EXPECT_EQ(impl().GetRegisterState(), Impl::kSucceeded);
    EXPECT_EQ(impl().GetRegionId(), 13u);
    EXPECT_EQ(impl().GetPlaceId(), "JPN0123");
    EXPECT_EQ(impl().GetLastResult(), "SUCCESS");

    // Unlike the registration, this message lacks nothing when it is empty, so no places at all
    // still counts as success.
    EXPECT_TRUE(impl().OnPlaceList(pb::PlaceList()));
    EXPECT_EQ(impl().GetPlaceListState(), Impl::kSucceeded) << "an empty list is complete";
}

TEST_F(DebugNetworkTest, TheRegistrationCarriesThePreparedRequestWhole) {
    impl().m_systemInfo.request.set_pcb_serial("999910990001");
    impl().m_systemInfo.request.set_rom_version(101);
    pb::RegisterSystemInfoRequest request;
    // The request handed in starts empty, so both values can only come from the prepared one.
    EXPECT_TRUE(impl().FillRegisterSystemInfo(request));
    EXPECT_EQ(request.pcb_serial(), "999910990001");
    EXPECT_EQ(request.rom_version(), 101u);
}

TEST_F(DebugNetworkTest, TheExitChordAndTheServiceKeyLeaveWhenNothingIsPending) {
    EXPECT_EQ(mode.Step(Pressed(Impl::kKeyService)), static_cast<ModeId>(62));
    EXPECT_EQ(mode.Step({.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress}), kModeDebugMenu);
    EXPECT_EQ(mode.Step({}), kModeNone);
    // Three steps were made, but the two that left the mode returned before the count went up.
    EXPECT_EQ(impl().GetFrameCount(), 1) << "only the frame that stayed beat its heart";
}

}  // namespace
