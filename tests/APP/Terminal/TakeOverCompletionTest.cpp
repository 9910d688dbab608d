// The terminal's completion of recorded take-overs, against the rig's game server.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

#include "APP/Network/Store/TakeOverStore.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/TakeOverCompletion.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace pb = k529::protobuf;

class TakeOverCompletionTest : public testing::Test {
protected:
    TakeOverCompletionTest() {
        cabinet.Start(test::kTerminalSerial);
        std::filesystem::create_directories("save/database00");
        std::filesystem::create_directories("save/database01");
        // The completion opens its store once a process, in the folder of whoever starts it first, and this test's
        // folder is its own.
        tlayout::TakeOverCompletion::Start();
        EXPECT_TRUE(store.create());
    }

    /// Has the server answer SucceedCar so once, and steps the completion until it has taken the answer. A call that
    /// fails is the same without a network, and is shown there.
    void AnswerOnce(pb::ErrorCode code) {
        pb::SucceedCarResponse response;
        response.set_error(code);
        cabinet.server->AddFault(
            {.pathPrefix = "/method/succeed_car", .status = 200, .body = response.SerializeAsString(), .count = 1});
        tlayout::TakeOverCompletion& completion = tlayout::TakeOverCompletion::Get();
        // The answer may come before the first look at the call: the server's count of requests tells it was asked.
        const auto asked = [&] { return cabinet.server->GetReceived("/method/succeed_car").size(); };
        const std::size_t before = asked();
        for (int frame = 0;
             frame <= tlayout::TakeOverCompletion::kRetryFrames && !completion.isSending() && asked() == before;
             ++frame) {
            completion.Update();
        }
        ASSERT_TRUE(completion.isSending() || asked() > before);
        ASSERT_TRUE(test::WaitUntil([&] { return !completion.isSending(); }));
        completion.Update();
    }

    std::vector<std::uint32_t> Recorded() { return store.pending().value_or(std::vector<std::uint32_t>{99999}); }

    test::NetworkedCabinet cabinet;
    Sys::TakeOverStore store;
};

TEST_F(TakeOverCompletionTest, ARecordedTakeOverIsKeptUntilTheServerMakesItsCarOrRefusesItForGood) {
    ASSERT_TRUE(store.record(77));
    AnswerOnce(pb::ERR_ID_SERVER);
    EXPECT_EQ(Recorded(), std::vector<std::uint32_t>{77}) << "an error that may pass";
    // The card's car was made by another take-over of the same card: asking again cannot change that.
    AnswerOnce(pb::ERR_FORBIDDEN);
    EXPECT_TRUE(Recorded().empty());

    ASSERT_TRUE(store.record(78));
    AnswerOnce(pb::ERR_SUCCESS);
    EXPECT_TRUE(Recorded().empty());
}

}  // namespace
