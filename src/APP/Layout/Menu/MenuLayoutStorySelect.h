// The three choices before a story race: one of the division's four stories, one of the story's five episodes (or
// back), and, once the story has been completed three times, day or night with the race music. The story start flow
// brings them in and out, starts their input steps and reads their results; they read the progress through
// MenuStoryInfo. Their movies load into texture bank 95. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"

namespace Sys::Device {
class GameInput;
}

/// The numbered steps of the three screens.
enum class StorySelectStep : int { kStart = 0, kEnd = 1, kIdle = 2, kInput = 3 };

class MenuLayoutStorySel final : public LayoutScreen {
public:
    MenuLayoutStorySel();
    ~MenuLayoutStorySel() override;

    /// In the selection's texture bank, not drawn.
    void Create() override;
    void In() { m_movie.In(); }
    void Out() { m_movie.Out(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<StorySelectStep>(mode)); }

    void Reset();
    void SetUp(int division);
    void ShowStory(int story);

    int GetCursor() const { return m_niCursor; }
    void SetCursor(int story) { m_niCursor = story; }
    FlashCommonInOut& GetMovie() { return m_movie; }

private:
    using Steps = StepRunner<MenuLayoutStorySel, StorySelectStep>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart();
    void ModeEnd();
    void ModeIdle() {}
    void ModeInput();

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niDivision = 0;
    int m_niCursor = 0;
    FlashCommonInOut m_movie{"MENU_D/B061/B061_02_SEL00"};
};

class MenuLayoutEpisodeSel final : public LayoutScreen {
public:
    static constexpr int kEpisodeNameFormat = 80069;  ///< One text: the episode's number.
    static constexpr int kMaxShownNumber = 99999;

    MenuLayoutEpisodeSel();
    ~MenuLayoutEpisodeSel() override;

    /// In the selection's texture bank, not drawn.
    void Create() override;
    void In() { m_movie.In(); }
    void Out() { m_movie.Out(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<StorySelectStep>(mode)); }

    void Reset();
    void Build(int firstEpisode);
    void SelAnimation(int cursor, int episode);

    int GetCursor() const { return m_niCursor; }
    bool IsBack() const { return m_bBack; }
    void SetBackRefused(bool refused) { m_bBackRefused = refused; }
    FlashCommonInOut& GetMovie() { return m_movie; }

    /// The course icon of a story stage; -1 outside the 27.
    static int CourseIcon(int ramp);
    /// The shown number of an episode, n + 1 over all rounds, in the episode name message.
    static std::string EpisodeName(int number);

private:
    using Steps = StepRunner<MenuLayoutEpisodeSel, StorySelectStep>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart();
    void ModeEnd();
    void ModeIdle() {}
    void ModeInput();

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    bool m_bBack = false;
    int m_niCursor = 0;
    int m_niFirstEpisode = 0;
    bool m_bBackRefused = false;
    FlashCommonInOut m_movie{"MENU_D/B061/B061_03_SEL00"};
};

class MenuLayoutTimeSel final : public LayoutScreen {
public:
    static constexpr int kHelpMessage = 17000;
    static constexpr int kBgmTextEntry = 3;

    MenuLayoutTimeSel();
    ~MenuLayoutTimeSel() override;

    /// In the selection's texture bank, drawn.
    void Create() override;
    // Both movies.
    void In();
    void Out();
    bool IsInEnd() const;
    bool IsOutEnd() const;
    void Go(int mode) { m_steps.Go(static_cast<StorySelectStep>(mode)); }

    void Reset();
    void Build();

    /// The music panel's picture of the user's music number.
    static int BgmPicture(int number);

    FlashCommonYesNo& GetSelector() { return m_selector; }
    FlashCommonInOut& GetBgmPanel() { return m_bgmPanel; }

private:
    using Steps = StepRunner<MenuLayoutTimeSel, StorySelectStep>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart();
    void ModeEnd();
    void ModeIdle() {}
    void ModeInput();
    void ShowBgmName();

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    FlashCommonYesNo m_selector{"MENU_D/B021/B021_01_SEL00"};
    FlashCommonInOut m_bgmPanel{"MENU_D/B021/B021_01_BGM00"};
};
