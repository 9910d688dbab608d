// The screens that a race mode shows while its race loads: a picture of the course, its numbers, the race music, and
// by race kind the versus mileage or the player's standing in the ghost competition. The race mode calls, in its
// init Create; in its wait UpdateFlash and IsLoading, then In; while the race loads UpdateFlash and SetLoadWait; Draw
// while it shows; Out when the race display takes over; in its term Remove and UpdateFlash. Main thread only.
#pragma once

#include <string>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Hud/Screens/RacePicture.h"

/// What the three screens share. The background takes texture 0x764FFFFF of bank 94, in place of the movie's
/// placeholder picture.
class RaceCourseLoading : public LayoutScreen {
public:
    static constexpr std::uint32_t kBackgroundTexture = 0x764FFFFF;

    void Create() override;
    void Remove() override;
    void UpdateFlash() { UpdateMovies(); }
    /// Updates the movie first, then takes its loading and the background's a step further.
    bool IsLoading() override;
    virtual void In() = 0;
    void Out() { m_Flash.Out(); }
    /// Shows the waiting sign, while the race itself loads.
    void SetLoadWait();
    /// 1 while the entry shows, 2 while the exit does, else 0.
    int GetInOutState() const;
    /// Queues the draw on the renderer's screen packet.
    void Draw() override;

protected:
    RaceCourseLoading() { AddMovie(m_Flash); }

    /// The movie, the background's folder and prefix, and its number (ramp or course).
    struct Setup {
        std::string movie;
        const char* folder;
        const char* prefix;
        int number;
        bool textResolver;
        bool drawTexts;
    };

    virtual Setup GetSetup() const = 0;
    virtual bool HasShowFlag() const { return true; }
    bool IsLoadingFiles() override { return m_Background.IsLoading(); }

    /// "time_zone", "course_name", the music's name and kind.
    void WriteCommonValues(int courseNumber);
    void SetBGTexture();

    FlashCommonInOut m_Flash;
    RacePicture m_Background;
    bool m_bShow = false;
    bool m_bDrawTexts = false;
};

/// Versus races: with the mileage that the race will count.
class RaceLayoutBattleLoading final : public RaceCourseLoading {
public:
    void In() override;

private:
    Setup GetSetup() const override;
    bool HasShowFlag() const override { return false; }
    void SetInfo();
    void SetDistance(int players);

    float m_fDistBase = 0.0f;  ///< km, like the next three.
    float m_fDistNum = 0.0f;
    float m_fDistRnd = 0.0f;
    float m_fDistTotal = 0.0f;
};

/// Target and ghost races; in the ghost competition with the player's last result.
class RaceLayoutTargetLoading final : public RaceCourseLoading {
public:
    void In() override;

private:
    Setup GetSetup() const override;
};

class RaceLayoutTimeAttackLoading final : public RaceCourseLoading {
public:
    RaceLayoutTimeAttackLoading();
    ~RaceLayoutTimeAttackLoading() override;

    void In() override;

private:
    Setup GetSetup() const override;
};

/// The competition result as the target loading screen shows it: sign, seconds, separator, hundredths and the unit.
std::string FormatCompetitionResult(int result);

/// "sound_track_id" of a music kind.
int GetSoundTrackId(int bgmType);
