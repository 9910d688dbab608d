// The story race's loading screens: before a race a two-page tips screen with the episode's title, course, music and
// up to thirteen lines of tips; when a race is suspended or a special finish needs a reload, a plain one. The story
// race mode holds the current one by the interface, so that each of its steps works with either. Main thread only.
#pragma once

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Hud/Screens/RacePicture.h"

/// Create, Remove, Update, IsRemoving and IsLoading (which takes the loading a step further) are the screen's life
/// cycle.
class RaceLayoutStoryLoadingStrategyInterface : public LayoutScreen {
public:
    /// Steps the movies first, then takes their loading and the screen's files a step further.
    bool IsLoading() override;
    void Draw() override = 0;  ///< Queued on the renderer's screen packet.
    virtual void In() = 0;
    virtual void InPageTwo() = 0;
    virtual void OutPageOne() = 0;
    virtual void Out() = 0;  ///< When the race starts.
    virtual bool IsInEnd() const = 0;
    virtual bool IsMinTimeEnd() const = 0;  ///< Shown long enough for the race to start.
    virtual bool IsOutEnd() const = 0;      ///< Nothing of it is left to draw.
    virtual void SetLoadWait() = 0;
};

class RaceLayoutStorySuspendLoading final : public RaceLayoutStoryLoadingStrategyInterface {
public:
    RaceLayoutStorySuspendLoading();
    ~RaceLayoutStorySuspendLoading() override;

    void Create() override;
    void Remove() override;
    void Draw() override;
    void In() override;
    void InPageTwo() override {}
    void OutPageOne() override {}
    void Out() override;
    bool IsInEnd() const override { return m_Flash.IsInEnd(); }
    bool IsMinTimeEnd() const override { return true; }
    bool IsOutEnd() const override { return true; }
    void SetLoadWait() override;

private:
    FlashCommonInOut m_Flash;
    bool m_bShow = false;
};

class RaceLayoutStoryTips final : public RaceLayoutStoryLoadingStrategyInterface {
public:
    static constexpr int kTipLines = 13;
    static constexpr std::uint32_t kFirstTexture = 0x764FFFFA;  ///< Background, course name, speech.

    RaceLayoutStoryTips();
    ~RaceLayoutStoryTips() override;

    void Create() override;
    void Remove() override;
    void Draw() override;
    void In() override;
    void InPageTwo() override;
    void OutPageOne() override { m_Flash.Out(); }
    void Out() override;
    bool IsRemoving() const override { return IsEveryMovieRemoving(); }
    bool IsInEnd() const override { return m_Flash.IsInEnd(); }
    bool IsMinTimeEnd() const override { return m_Phase.IsEnded(kMinimumTime); }
    bool IsOutEnd() const override;
    void SetLoadWait() override;

    /// The episode's title as the screen shows it; `clearDivisions` counts the story's rounds.
    static std::string GetEpisodeTitle(int episode, unsigned clearDivisions);
    /// Message ids of the episode's tip lines; a blank line for an episode outside the story.
    static std::array<int, kTipLines> GetTipMessages(int episode);
    static int GetTipCount(int episode, bool domestic);

private:
    enum Phase : int { kIdle, kMinimumTime };

    /// The minimum time runs, before the pages' frame.
    void OnStep() override;
    bool IsLoadingFiles() override { return m_Pictures.IsLoading(); }

    FlashCommonInOut m_Flash;       ///< Page one.
    FlashCommonInOut m_FlashPage2;  ///< Page two: it leaves by itself.
    bool m_bShow = false;
    RacePicture m_Pictures;
    RacePhase m_Phase;
};
