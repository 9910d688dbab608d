// The team pages' test fixture: a terminal with its modules, a logged-in player with three cars, and the ways to show
// a page, press its buttons and read its texts.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Teams/StickerPage.h"
#include "APP/Terminal/Teams/TeamPages.h"
#include "common/Clock.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"

namespace tlayout::test_teams {

// Sets up a running terminal whose requests are answered by hand, so a page can be shown and
// pressed against chosen server data. The constructor fixes the clock, starts the main loop, finds
// the team module and logs in a player who is in no team. A test then fills answers with Answer or
// InTeam, takes a page with At, brings it up with Show, and reads the event that Press gives back.
// Pages and tests meet in the shared object, which outlives a test and is therefore reset by the
// destructor.
constexpr std::int64_t kDay = 86400;
/// 2031-03-05 12:00 UTC.
constexpr std::int64_t kNow = 1930478400;
constexpr std::uint32_t kPlayer = 7;

// Begins a call in the holder, marks it successful and returns its response for filling in place.
// Answering the same holder again starts from an empty response, so loops over cases do not pile
// up entries.
template <class Response>
Response& Answer(RPCCtrlRes<Response>& holder) {
    Sys::Net::PendingCall<Response>& call = holder.begin();
    call.GetResponse().set_error(pb::ERR_SUCCESS);
    return call.GetResponse();
}

// The leader is user 900, not the player, and the team is 40 days old, past the thirty days that
// matter to some pages. Tests override either one where it counts.
inline pb::Team MakeTeam(int number) {
    pb::Team team;
    team.set_team_id(300 + number);
    team.set_name("T" + std::to_string(number));
    team.set_leader_car_name("L" + std::to_string(number));
    team.set_num_of_members(4);
    team.set_num_of_member_cars(9);
    team.set_leader_user_id(900);
    team.set_created_at(kNow - 40 * kDay);
    return team;
}

// Declaration order matters: modules are made from the shared object, and main takes it too. The
// team pointer is borrowed from the module set, which owns it.
class TeamPagesTest : public test::LayoutFixture {
protected:
    TeamPagesTest() : clock(std::chrono::system_clock::from_time_t(kNow)) {
        // With default options the copy fails on files that already exist and does not create
        // missing parents, so the test needs a working directory with "data" but without these
        // files.
        std::filesystem::copy(test::BuildPath("tree/data/Filter"), "data/Filter");
        Mode::GameInfo::Initialize(clock);
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        // The team module is recognised by its state and not by its position in the set; At looks
        // up pages through it.
        for (const std::unique_ptr<IModule>& module : modules) {
            if (module->getRow().state == kStateC121) {
                team = module.get();
            }
        }
        pb::LoadUserResponse& user = Answer(shared.m_rHolders.m_loadUser);
        user.set_user_id(kPlayer);
        for (int car = 0; car < 3; ++car) {
            pb::Car& owned = *user.add_cars();
            // The cars are 61, 62 and 63, named MINE0 to MINE2. Tests tell the player's own data
            // from the server's by these names.
            owned.set_car_id(61 + car);
            owned.set_name("MINE" + std::to_string(car));
        }
        // An answer with no team in it: the player starts outside any team until InTeam replaces
        // it.
        Answer(shared.m_rHolders.m_loadTeamInformation);
        shared.m_valueStore.setInt(kKeyTeamManagement, 1);
    }
    ~TeamPagesTest() override {
        // The main loop ends while the shared object still holds its state; only then is that
        // state reset.
        main.onTerm();
        shared.reset();
        shared.clearTeamNoticeFlags();
        Sys::VersionInfo::GetInstance().SetContentLevel(kLevelBefore);
        Sys::VersionInfo::GetInstance().SetLocaleKind(kLocaleBefore);
        Mode::GameInfo::Finalize();
    }

    template <class Page = CPageBase>
    Page& At(int id) {
        Page* page = dynamic_cast<Page*>(team->findPage(id));
        EXPECT_NE(page, nullptr) << id;
        // Boost is switched off at every lookup, so a test that wants it must set it after calling
        // At.
        page->setBoost(false);
        return *page;
    }

    /// Until the page takes touches.
    void Show(CPageBase& page) { ASSERT_TRUE(ShowPage(main, page)); }

    /// Frames of the page until `done`.
    bool Run(CPageBase& page, const std::function<bool()>& done) {
        return RunPageFramesUntil(main, page, [&] {
            // The page's control step runs before the condition is asked, so the condition sees
            // the state of this frame.
            page.onCtrl();
            return done();
        });
    }

    static CTLayoutSelectEventInOut& Layout(CPageBase& page, std::string_view name) {
        for (CTLayoutSelectEventInOut* layout : page.getEventLayouts()) {
            if (layout->getMovie().GetMovieName() == "TERMINAL/" + std::string(name)) {
                return *layout;
            }
        }
        // A reference has to be returned even when no movie matches, so the failure is recorded
        // and the first layout stands in.
        ADD_FAILURE() << name;
        return *page.getEventLayouts().front();
    }

    /// Presses a button of the layout; answers the page's event.
    static int Press(CPageBase& page, std::string_view layout, int button) {
        // The button number goes in through the movie's own function, as a touch would send it;
        // onPress then lets the page read it and choose its event.
        Layout(page, layout).callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        page.onPress();
        return page.getTransEventIdx();
    }

    // A missing text reads as empty here. To prove that a key is absent, ask the map with
    // contains.
    std::string Text(const std::string& key) { return shared.m_pageTexts[key]; }

    // Puts the player in team 1, founded one day ago. With leader set to kPlayer he leads it; with
    // 900 he is an ordinary member.
    void InTeam(std::uint32_t leader, const std::function<void(pb::LoadTeamInformationResponse&)>& more = {}) {
        pb::LoadTeamInformationResponse& information = Answer(shared.m_rHolders.m_loadTeamInformation);
        *information.mutable_team() = MakeTeam(1);
        information.mutable_team()->set_leader_user_id(leader);
        information.mutable_team()->set_created_at(kNow - kDay);
        // Runs last, so it can override the leader and founding date set above. Calling an empty
        // std::function would throw, hence the test.
        if (more) {
            more(information);
        }
    }

    // Both values are read once at program start, before a test changes the process-wide version
    // settings.
    static inline const int kLevelBefore = Sys::VersionInfo::GetInstance().GetStoredContentLevel();
    static inline const int kLocaleBefore = Sys::VersionInfo::GetInstance().GetLocale();

    common::ManualClock clock;
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    IModule* team = nullptr;
};

}  // namespace tlayout::test_teams
