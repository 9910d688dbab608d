// The braking game sample: one layout movie in which a car rolls towards prize zones and the player brakes with one
// button. The movie runs the game; this tool chooses the area and the course, gives the movie the course's zone sizes
// and the last braking point, passes the brake on and reads the braking point back, and plays again on decide.
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Debug/Dalvers/Selector_Dalvers.h"

namespace Mode {

class MiniGameDalvers final : public Base {
public:
    enum State : int {
        kStateCreate = 0,
        kStateLoading = 1,
        kStateIntro = 2,
        kStateRun = 3,
        kStateSettings = 4,
        kStateResult = 5,
        kStateReplay = 6,
        kStateLeaving = 7,
    };
    enum Item : int { kItemArea, kItemCourse, kItemStart, kItemCount };

    static constexpr int kCourseCount = 8;
    static constexpr int kHoldPeriod = 8;  ///< Frames between the steps of a held key.
    static constexpr int kNoBrakePoint = -1;
    /// "flg_Anime": 0 until the car has stopped, 2 when the result stands.
    static constexpr int kAnimeRolling = 0;
    static constexpr int kAnimeResult = 2;

    /// A value of the settings and the movie variable that receives it.
    struct Parameter {
        int value;
        int lower;
        int upper;
        const char* variable;
    };

    MiniGameDalvers();
    ~MiniGameDalvers() override;

    void init() override;
    void term() override;
    ModeId ctrl() override;
    void draw() override;

    /// The tests hand in words of their own.
    ModeId Step(const PadWords& words);
    void SetMoviePath(std::string path) { m_moviePath = std::move(path); }

    int GetState() const { return m_eState; }
    const Parameter& GetParameter(int item) const { return m_parameters[item]; }
    int GetHoldCount() const { return m_niHold; }
    int GetBrakePoint() const { return m_niBrakePoint; }
    const Selector_Dalvers& GetSelector() const { return m_selector; }
    FlashCommonInOut& GetMovie() { return m_movie; }
    const FlashCommonInOut& GetMovie() const { return m_movie; }

private:
    void ApplyParameters();
    void EditValue(Selector_Dalvers::Code code);
    /// Removes the movie; the tool may then end.
    void Leave();

    DeveloperInput m_input;
    Selector_Dalvers m_selector;
    FlashCommonInOut m_movie;
    std::string m_moviePath;
    State m_eState = kStateCreate;
    int m_niHold = 0;
    int m_niBrakePoint = kNoBrakePoint;
    bool m_bBrake = false;
    std::array<Parameter, 2> m_parameters{};
};

}  // namespace Mode
