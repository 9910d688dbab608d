#include "APP/Layout/Hud/Console/RaceScreen.h"

#include "APP/Layout/Hud/Screens/RaceFinishDisplays.h"
#include "APP/Layout/Hud/Screens/RaceIntroductions.h"
#include "APP/Layout/Hud/Screens/RaceLayoutBattleInfo.h"
#include "APP/Layout/Hud/Screens/RaceLayoutStoryBattleInfo.h"
#include "APP/Layout/Hud/Screens/RaceLayoutStoryResult.h"
#include "APP/Layout/Hud/Screens/RaceLayoutTargetResult.h"
#include "APP/Layout/Hud/Screens/RaceLayoutTimeAttackResult.h"
#include "APP/Layout/Hud/Screens/RaceLayoutTimeup.h"

namespace {

/// A race screen of the race screens' library, with the life that all of them share.
template <class Screen>
class LibraryScreen : public RaceScreen {
public:
    void Remove() override { m_screen.Remove(); }
    void UpdateFlash() override { m_screen.UpdateFlash(); }
    bool IsRemoving() const override { return m_screen.IsRemoving(); }
    bool IsLoading() override { return m_screen.IsLoading(); }
    void Draw() override { m_screen.Draw(); }

protected:
    void CreatePlain() { m_screen.Create(); }

    Screen m_screen;
};

class TimeupScreen final : public LibraryScreen<RaceLayoutTimeup> {
public:
    void Create(int variant) override { m_screen.Create(variant); }
    void Update(int show, int /*flag*/) override { m_screen.Update(show != 0); }
    bool IsEnd() override { return m_screen.IsEnd(); }
};

class RankFinishScreen final : public LibraryScreen<RaceLayoutRankFinish> {
public:
    void Create(int /*variant*/) override { CreatePlain(); }
    void Update(int show, int /*flag*/) override { m_screen.Update(show != 0); }
    bool IsEnd() override { return m_screen.IsOutEnd(); }
};

class TimeAttackFinishScreen final : public LibraryScreen<RaceLayoutTimeAttackFinish> {
public:
    void Create(int /*variant*/) override { CreatePlain(); }
    void Update(int show, int /*flag*/) override { m_screen.Update(show != 0); }
    bool IsEnd() override { return m_screen.IsOutEnd(); }
};

/// Starts when the finish message has left, which `flag` says.
class TimeAttackResultScreen final : public LibraryScreen<RaceLayoutTimeAttackResult> {
public:
    void Create(int /*variant*/) override { CreatePlain(); }
    void Update(int /*show*/, int flag) override { m_screen.Update(flag != 0); }
    bool IsEnd() override { return m_screen.IsOutEnd(); }
};

class TargetResultScreen final : public LibraryScreen<RaceLayoutTargetResult> {
public:
    void Create(int /*variant*/) override { CreatePlain(); }
    void Update(int show, int /*flag*/) override { m_screen.Update(show != 0); }
    void SetValue(float value) override { m_screen.SetCompetitionAdvantage(0, value); }
    bool IsEnd() override { return m_screen.IsOutFinished(); }
};

/// `flag` is the goal, which lets the records be written.
class StoryResultScreen final : public LibraryScreen<RaceLayoutStoryResult> {
public:
    void Create(int /*variant*/) override {
        CreatePlain();
        m_bAsked = false;
    }
    void Update(int show, int flag) override {
        m_bAsked = m_bAsked || show != 0;
        m_screen.Update(show != 0, flag != 0);
    }
    /// A result movie is chosen once the console has asked for the result.
    bool HasResultMovie() override { return m_bAsked; }
    bool IsEnd() override { return m_screen.IsOutFinished(); }
    /// Its exit has played, before the records are written.
    bool IsResultShown() override { return m_screen.IsOutFinished(); }
    /// The records are written: the last stage.
    bool IsResultEnd() override { return m_screen.IsFinished6(); }

private:
    bool m_bAsked = false;
};

/// The gaps to the versus or target opponents, beside the race.
class BattleInfoScreen final : public LibraryScreen<RaceLayoutBattleInfo> {
public:
    void Create(int /*variant*/) override { CreatePlain(); }
    void Update(int /*show*/, int /*flag*/) override { m_screen.Update(); }
    void DrawText() override { m_screen.DrawUpdateText(); }
    void SetSEEnable(bool enable) override { m_screen.SetSEEnable(enable); }
    void GetReadyLayout() override { m_screen.SetPlates(); }
    bool IsEnd() override { return false; }
};

/// `flag`: the console has given the rivals.
class StoryBattleInfoScreen final : public LibraryScreen<RaceLayoutStoryBattleInfo> {
public:
    void Create(int /*variant*/) override { CreatePlain(); }
    void Update(int /*show*/, int flag) override { m_screen.Update(flag != 0); }
    void DrawText() override { m_screen.DrawUpdateText(); }
    void SetSEEnable(bool enable) override { m_screen.SetSEEnable(enable); }
    bool IsEnd() override { return false; }
    /// Also a second time in one race, when it goes on after an interval event: the plates take the rivals again.
    void SetupRivals(const std::array<int, 3>& present) override {
        m_screen.m_bInfoSet = false;
        m_screen.m_bShow = false;
        m_screen.SetRivalInfo(present[0] != 0, present[1] != 0, present[2] != 0);
    }
    void AddRival(int rival) override { m_screen.ReturnRival(rival); }
    void RemoveRival(int rival) override { m_screen.RemoveRival(rival); }
};

/// The opponents before a race: the background under the console's first layer, the plates over its second.
template <class Introduction>
class IntroductionScreen final : public LibraryScreen<Introduction> {
    using LibraryScreen<Introduction>::m_screen;

public:
    void Create(int /*variant*/) override { this->CreatePlain(); }
    void Update(int /*show*/, int /*flag*/) override { m_screen.Update(); }
    void Draw() override { m_screen.DrawPlate(); }
    void DrawBackground() override { m_screen.DrawBG(); }
    void SetSEEnable(bool enable) override { m_screen.SetSEEnable(enable); }
    bool IsEnd() override { return m_screen.IsEnd(); }
    void DeleteBeforeRaceLayoutInfo() override {
        if constexpr (requires { m_screen.ReleaseCompetition(); }) {
            m_screen.ReleaseCompetition();
        }
    }
};

/// A cut-in of the event scenes: no movie of its own.
class StoryFinishScreen final : public RaceScreen {
public:
    /// A fresh one, made before the last goes.
    void Create(int /*variant*/) override { m_finish = std::make_unique<RaceLayoutStoryFinish>(); }
    void Remove() override {}
    void UpdateFlash() override {}
    bool IsRemoving() const override { return false; }
    bool IsLoading() override { return false; }
    void Update(int show, int /*flag*/) override { m_finish->Update(show != 0); }
    void Draw() override {}
    bool IsEnd() override { return m_finish->IsEnd(); }

private:
    std::unique_ptr<RaceLayoutStoryFinish> m_finish = std::make_unique<RaceLayoutStoryFinish>();
};

}  // namespace

std::unique_ptr<RaceScreen> MakeRaceScreen(RaceScreenKind kind) {
    switch (kind) {
    case RaceScreenKind::Timeup:
        return std::make_unique<TimeupScreen>();
    case RaceScreenKind::RankFinish:
        return std::make_unique<RankFinishScreen>();
    case RaceScreenKind::TimeAttackFinish:
        return std::make_unique<TimeAttackFinishScreen>();
    case RaceScreenKind::TimeAttackResult:
        return std::make_unique<TimeAttackResultScreen>();
    case RaceScreenKind::TargetResult:
        return std::make_unique<TargetResultScreen>();
    case RaceScreenKind::StoryResult:
        return std::make_unique<StoryResultScreen>();
    case RaceScreenKind::StoryFinish:
        return std::make_unique<StoryFinishScreen>();
    case RaceScreenKind::BattleInfo:
        return std::make_unique<BattleInfoScreen>();
    case RaceScreenKind::StoryBattleInfo:
        return std::make_unique<StoryBattleInfoScreen>();
    case RaceScreenKind::BattleIntroduction:
        return std::make_unique<IntroductionScreen<RaceLayoutBattleIntroduction>>();
    case RaceScreenKind::TargetIntroduction:
        return std::make_unique<IntroductionScreen<RaceLayoutTargetIntroduction>>();
    }
    return nullptr;
}
