// Every request that the terminal sends is logged once, at the printed level, before what its builder logs: one
// request of each module that sends without a page on screen, and the resource query beside the calls. The modules
// whose pages send from the screen show theirs beside their pages' tests.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/CompetitionRequests.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Login/CardExitPages.h"
#include "APP/Terminal/Login/NewPlayerPages.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/APP/Terminal/RequestLog.h"

namespace tlayout {
namespace {

/// Where the first line of `log` that holds `text` stands among its lines; -1 when none does.
int LineOf(const std::string& log, const std::string& text) {
    std::istringstream lines(log);
    std::string line;
    for (int at = 0; std::getline(lines, line); ++at) {
        if (line.find(text) != std::string::npos) {
            return at;
        }
    }
    return -1;
}

class RequestLogTest : public ::testing::Test {
public:
    RequestLogTest() { Mode::GameInfo::Initialize(); }
    ~RequestLogTest() override {
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    CLocalShared& shared = CLocalShared::Get();
    CRPCCtrlResSet& holders = shared.m_rHolders;
};

TEST_F(RequestLogTest, EachModulesRequestIsLoggedOnceAtThePrintedLevelBeforeItsBuilder) {
    static constexpr RankingRequestParam kRanking{7, 2};
    static constexpr TargetRequestParam kTarget{2, 0, 1};
    struct Case {
        const char* what;
        std::function<void(RequestLogTest&)> send;
        RPCCtrlResBase& (*holder)(CRPCCtrlResSet&);
        const char* line;
        const char* builderLine;  ///< A line that the request's builder logs; empty for a builder that logs none.
    };
    const Case kCases[] = {
        {"the login's access code", [](auto& t) { sendAskAccessCode(t.shared); },
         [](CRPCCtrlResSet& h) -> RPCCtrlResBase& { return h.m_askAccessCode; }, "9 requestREC \n", ""},
        {"the card exit's terminal result",
         [](auto& t) {
             t.holders.m_loadUser.begin().GetResponse().set_user_id(12);
             CC021_3_1 page(*FindPageClass("CC021_3_1"), t.shared);
             page.onInit();
         },
         [](CRPCCtrlResSet& h) -> RPCCtrlResBase& { return h.m_saveTerminalResult; }, "9 requestREC \n",
         "MessReqTypeSaveTerminalResult"},
        {"the lock of the player's card",
         [](auto& t) {
             sendUserLock(t.holders.m_loadUser.response(), t.holders.m_createUser.response(), t.shared.m_icCard,
                          t.holders, 180);
         },
         [](CRPCCtrlResSet& h) -> RPCCtrlResBase& { return h.m_updateUserLock; }, "9 requestREC \n", ""},
        {"the competition's ranking",
         [](auto& t) { requestLoadGhostCompetitionRanking(t.holders.m_loadGhostCompetitionRanking, kRanking); },
         [](CRPCCtrlResSet& h) -> RPCCtrlResBase& { return h.m_loadGhostCompetitionRanking; }, "9 requestREC \n",
         "LoadGhostCompetitionRanking T110"},
        {"the competition's target, a resource",
         [](auto& t) { requestGhostCompetitionTarget(t.holders.m_ghostCompetitionTarget, kTarget); },
         [](CRPCCtrlResSet& h) -> RPCCtrlResBase& { return h.m_ghostCompetitionTarget; }, "9 requestRES \n",
         "GhostCompetitionTarget T111"},
    };
    for (const Case& c : kCases) {
        shared.reset();
        const std::string log = test::CaptureEveryLevel([&] { c.send(*this); });
        ExpectOneSendLogged(log, c.what, c.line);
        if (*c.builderLine != '\0') {
            const int builder = LineOf(log, c.builderLine);
            ASSERT_GE(builder, 0) << c.what << ":\n" << log;
            EXPECT_LT(LineOf(log, "requestRE"), builder) << c.what << ": the send is logged before what it holds";
        }
        // Without a network the call fails at once: it was sent, on this holder.
        EXPECT_TRUE(c.holder(holders).isDone()) << c.what;
    }
}

TEST(RequestSendTest, ASendLetsGoOfTheCallBeforeAndFillsAFreshRequest) {
    Mode::GameInfo::Initialize();
    RPCCtrlRes<pb::LoadCarResponse> holder;
    Sys::Net::PendingCall<pb::LoadCarResponse>& old = holder.begin();
    google::protobuf::Closure* late = old.MakeClosure();
    const std::shared_ptr<Sys::Net::PendingCall<pb::LoadCarResponse>> kept = holder.call();

    int fills = 0;
    holder.send(&pb::Rpc::load_car, [&](pb::LoadCarRequest& request) {
        EXPECT_FALSE(request.has_car_id()) << "each send fills a request of its own";
        request.set_car_id(3);
        ++fills;
    });
    EXPECT_EQ(fills, 1);
    EXPECT_NE(holder.call(), kept);
    ASSERT_TRUE(holder.isDone()) << "without a network the call fails at once";
    EXPECT_FALSE(holder.getResResult().m_bOk);

    // The call let go of ends late and changes nothing of the holder's.
    kept->GetResponse().set_error(pb::ERR_SUCCESS);
    late->Run();
    EXPECT_FALSE(holder.response().has_error());
    Mode::GameInfo::Finalize();
}

}  // namespace
}  // namespace tlayout
