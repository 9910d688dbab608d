/*
 * Holds two test modes that share only the pad keys and the grey clear. DebugMovie keeps its state
 * in an impl around one movie player: idle picks a movie, playing updates it, and a movie that
 * ends goes through the restart state and so loops. DebugEngineSound keeps its state in statics of
 * this file; init requests two banks, wait binds them once both are ready, Step feeds speed, load
 * and events to the engine sound each frame, and term releases the player and the banks. When its
 * banks fail to load, that mode stays open but silent.
 */
#include "APP/Mode/Debug/Sound/DebugMovie.h"

#include <algorithm>
#include <array>

#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Sound/Engine/EngineSound.h"
#include "APP/Sound/Movie/MoviePlayer.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Sound/Sound.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

constexpr float kViewportDepth = 1000.0f;
constexpr float kMovieDepth = 100.0f;
constexpr std::uint32_t kMovieSpriteFlags = 0x600;

}  // namespace

// ---- DebugMovie -----------------------------------------------------------------------------------------------------

struct DebugMovie::impl {
    // The player gets its own texture range and bank number, both fixed in the header.
    MoviePlayer player{kFirstTexture, kFirstBank};
    int state = kIdle;
    int movie = 0;  ///< A row of the movie player's table.
    bool reportedFailure = false;

    /// Closes, opens and starts the current movie; false when it cannot be opened.
    bool Restart() {
        // The last movie is closed first, since after a stop or a normal end it has only been
        // stopped, not terminated. On failure the state is left alone, and the caller decides
        // whether to retry.
        player.Term();
        if (!player.Open(movie) || !player.Start()) {
            // A movie that fails is retried every frame, so the flag limits the log to one line
            // until a movie opens again.
            if (!reportedFailure) {
                Sys::Printf(Sys::kLogError, "DebugMovie: movie %d cannot be opened\n", movie);
                reportedFailure = true;
            }
            return false;
        }
        reportedFailure = false;
        state = kPlaying;
        return true;
    }
};

DebugMovie::DebugMovie() : m_pImpl(std::make_unique<impl>()) {}

DebugMovie::~DebugMovie() = default;

int DebugMovie::GetState() const {
    return m_pImpl->state;
}

int DebugMovie::GetMovie() const {
    return m_pImpl->movie;
}

void DebugMovie::init() {
    // No earlier budget is remembered: term sets kBudgetPaceTextures whatever was in force before.
    Sys::Performance::SetLoadBudget(Sys::Performance::kBudgetUnpaced);
}

void DebugMovie::term() {
    Sys::Performance::SetLoadBudget(Sys::Performance::kBudgetPaceTextures);
}

ModeId DebugMovie::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    impl& self = *m_pImpl;
    switch (self.state) {
    case kPlaying:
        // The end of the movie is checked before the stop key, so a stop pressed in the frame in
        // which the movie ends is not acted on, and the loop goes on.
        if (!self.player.IsPlaying()) {
            self.state = kRestart;
        } else if ((words.pressed & kKeyStop) != 0) {
            self.player.Stop();
            self.state = kIdle;
        } else {
            self.player.Update();
        }
        break;
    case kRestart:
        // A movie that will not open is tried again in the next frame.
        self.Restart();
        break;
    default:
        // Idle is the only state in which the movie can be changed. The list wraps at both ends:
        // up from 0 gives 8, down from 8 gives 0.
        if ((words.pressed & kKeyStart) != 0) {
            if (!self.Restart()) {
                self.state = kRestart;
            }
        } else if ((words.pressed & Pad::kPadUp) != 0) {
            self.movie = self.movie == 0 ? kLastMovie : self.movie - 1;
        } else if ((words.pressed & Pad::kPadDown) != 0) {
            self.movie = self.movie == kLastMovie ? 0 : self.movie + 1;
        }
        break;
    }
    return kModeNone;
}

void DebugMovie::draw() {
    const auto [width, height] = GetScreenSize();
    qoDrawBegin();
    qoDrawSetViewport(0.0f, 0.0f, width, height, 0.0f, kViewportDepth);
    qoDrawSetClearColor(0.2f, 0.2f, 0.2f, 0.0f);
    qoDrawClear(qoClearAll);
    const MoviePlayer& player = m_pImpl->player;
    // The movie is drawn only while playing and once the player has a texture, so idle, restart
    // and the first moments show the plain grey.
    if (m_pImpl->state == kPlaying && player.GetTexture() != 0) {
        qoSprite sprite;
        sprite.position = {0.0f, 0.0f, kMovieDepth};
        sprite.width = static_cast<float>(player.GetWidth());
        sprite.height = static_cast<float>(player.GetHeight());
        sprite.flags = kMovieSpriteFlags;
        sprite.texture = player.GetTexture();
        qoDrawSprite(&sprite);
    }
    qoDrawEnd();
}

// ---- DebugEngineSound -----------------------------------------------------------------------------------------------

namespace {

constexpr int kSpeedPerFrame = 45;  // Revolutions a minute, at full deflection.
constexpr int kLoadPerFrame = 2;
constexpr int kPlayer = 0;
constexpr const char* kEnginePath = "sim:data/SOUND/ENGINE.qob";
constexpr const char* kMisfirePath = "sim:data/SOUND/MISSFIRE.qob";

// What survives from one visit to the next.
int s_niSpeed = DebugEngineSound::kMinSpeed;
int s_niLoad = DebugEngineSound::kStartLoad;
int s_niListA = 0;  ///< Car type, or sound set.
int s_niListB = 0;  ///< Tune level, or sound sub-set.
bool s_bPlaying = false;
int s_niScreen = DebugEngineSound::kScreenStart;
bool s_bBanksLoaded = false;
bool s_bLoadFailed = false;  ///< Of this visit: the mode then runs silent.

// The top itself is a valid entry. With a top of 5, 6 becomes 0 and -1 becomes 5.
int WrapList(int value, int top) {
    if (value < 0) {
        return top;
    }
    return value > top ? 0 : value;
}

}  // namespace

int DebugEngineSound::GetSpeed() {
    return s_niSpeed;
}

int DebugEngineSound::GetLoad() {
    return s_niLoad;
}

int DebugEngineSound::GetScreen() {
    return s_niScreen;
}

bool DebugEngineSound::IsPlaying() {
    return s_bPlaying;
}

void DebugEngineSound::init() {
    s_niSpeed = kMinSpeed;
    s_niLoad = kStartLoad;
    s_niListA = 0;
    s_niListB = 0;
    s_bPlaying = false;
    s_bLoadFailed = false;
    // term clears this flag, so the banks are requested anew on each visit that follows one.
    if (!s_bBanksLoaded) {
        Sys::Sound* sound = Sys::Sound::GetInstance();
        // The checks run in order and stop at the first failure. One bank may then have been
        // requested already; term unloads both in either case.
        if (!Engine::InitializeSound() || sound == nullptr || !sound->loadBank(kEngineBank, kEnginePath) ||
            !sound->loadBank(kMisfireBank, kMisfirePath)) {
            Sys::Printf(Sys::kLogError, "DebugEngineSound: the engine sound cannot be loaded\n");
            s_bLoadFailed = true;
            return;
        }
        s_bBanksLoaded = true;
    }
    s_niScreen = kScreenStart;
}

bool DebugEngineSound::wait() {
    const Sys::Sound* sound = Sys::Sound::GetInstance();
    // True ends the waiting. A failed or absent sound must not hold the mode back, as the exit
    // chord is read only in Step.
    if (s_bLoadFailed || sound == nullptr) {
        return true;
    }
    // Loading is tested before readiness: a bank that is neither loading nor ready has failed,
    // while one still loading is merely late.
    if (sound->isBankLoading(kEngineBank) || sound->isBankLoading(kMisfireBank)) {
        return false;
    }
    if (!sound->readyBank(kEngineBank) || !sound->readyBank(kMisfireBank)) {
        // The sound service has logged the file; the mode stays silent until the exit chord.
        s_bLoadFailed = true;
        return true;
    }
    // The engine sound has its own bank slots; they are tied to the loaded banks only here, when
    // both are known to be ready.
    Engine::EngSndBindBank(Engine::kEngineBank, kEngineBank);
    Engine::EngSndBindBank(Engine::kMisfireBank, kMisfireBank);
    return true;
}

void DebugEngineSound::term() {
    // The player is released before its banks are unloaded, so that it does not go on using their
    // samples.
    Engine::EngSndRelease(kPlayer);
    s_bPlaying = false;
    if (Sys::Sound* sound = Sys::Sound::GetInstance()) {
        sound->unloadBank(kEngineBank);
        sound->unloadBank(kMisfireBank);
    }
    Engine::EngSndUnbindBank(Engine::kEngineBank);
    Engine::EngSndUnbindBank(Engine::kMisfireBank);
    s_bBanksLoaded = false;
}

ModeId DebugEngineSound::Step(const qoInputPadState& pad) {
    const PadWords words{.held = pad.held, .pressed = pad.pressed, .repeat = pad.repeat};
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if (s_bLoadFailed) {
        return kModeNone;
    }
    // The first screen only asks which list to use. Nothing leads back to it within a visit, so
    // the two list positions keep one meaning until the mode is entered again.
    if (s_niScreen == kScreenStart) {
        if ((pad.pressed & kKeyCarScreen) != 0) {
            s_niScreen = kScreenCar;
        } else if ((pad.pressed & kKeySoundSetScreen) != 0) {
            s_niScreen = kScreenSoundSet;
        }
        Engine::EngSndFrame(kPlayer, s_niSpeed, s_niLoad, 0);
        return kModeNone;
    }
    // The lists are frozen while the engine runs, so the positions still name the sound being
    // heard.
    if (!s_bPlaying) {
        StepList(pad);
    }
    if ((pad.pressed & kKeyStart) != 0 && !s_bPlaying) {
        // The same two positions go to different calls: sound set and sub-set to EngSndLoad, car
        // type and tune level to EngSndLoadEx.
        const bool selected = s_niScreen == kScreenSoundSet ? Engine::EngSndLoad(kPlayer, s_niListA, s_niListB)
                                                            : Engine::EngSndLoadEx(kPlayer, s_niListA, s_niListB);
        // A refused choice leaves the mode stopped and skips the rest of this frame, the sticks
        // included.
        if (!selected) {
            return kModeNone;
        }
        Engine::EngSndReset(kPlayer);
        s_bPlaying = true;
    } else if ((pad.pressed & kKeyStop) != 0 && s_bPlaying) {
        Engine::EngSndRelease(kPlayer);
        s_bPlaying = false;
    }
    // The right stick's vertical halves run the engine, the left one's the load.
    const float faster = qoInputGetAnalog(&pad, QO::Input::kAxis3Negative);
    const float slower = qoInputGetAnalog(&pad, QO::Input::kAxis3Positive);
    // The cast cuts off fractions, so a deflection below 1/45 changes nothing. At full deflection,
    // going from 1500 to 8500 takes 156 frames.
    s_niSpeed = std::clamp(s_niSpeed + static_cast<int>((faster - slower) * kSpeedPerFrame), kMinSpeed, kMaxSpeed);
    const float heavier = qoInputGetAnalog(&pad, QO::Input::kAxis1Negative);
    const float lighter = qoInputGetAnalog(&pad, QO::Input::kAxis1Positive);
    // With two units a frame at most, the cut-off matters more here: below half deflection the
    // load stands still, from half it moves by 1, and at full by 2, which takes 250 to 300 in 25
    // frames.
    s_niLoad = std::clamp(s_niLoad + static_cast<int>((heavier - lighter) * kLoadPerFrame), 0, kMaxLoad);
    int events = 0;
    // Events are edges, not held states: each is sent for one frame, and several may be combined
    // in one word.
    if ((pad.pressed & kKeyThrottle) != 0) {
        events |= Engine::kThrottlePressed;
    }
    if ((pad.released & kKeyThrottle) != 0) {
        events |= Engine::kThrottleReleased;
    }
    if ((pad.pressed & kKeyGearA) != 0) {
        events |= Engine::kGearChangeA;
    }
    if ((pad.pressed & kKeyGearB) != 0) {
        events |= Engine::kGearChangeB;
    }
    Engine::EngSndFrame(kPlayer, s_niSpeed, s_niLoad, events);
    return kModeNone;
}

void DebugEngineSound::StepList(const qoInputPadState& pad) {
    const bool bySet = s_niScreen == kScreenSoundSet;
    // The limits are asked for on each call and depend on the screen. WrapList takes them as the
    // last entry, not as a count.
    const int topA = bySet ? Engine::GetSoundSetMax() : Engine::GetCarTypeMax();
    const int topB = bySet ? Engine::GetSoundSubSetMax() : Engine::GetTuneLevelMax();
    if ((pad.pressed & Pad::kPadUp) != 0) {
        s_niListA = WrapList(s_niListA - 1, topA);
    }
    if ((pad.pressed & Pad::kPadDown) != 0) {
        s_niListA = WrapList(s_niListA + 1, topA);
    }
    if ((pad.pressed & Pad::kPadLeft) != 0) {
        s_niListB = WrapList(s_niListB - 1, topB);
    }
    if ((pad.pressed & Pad::kPadRight) != 0) {
        s_niListB = WrapList(s_niListB + 1, topB);
    }
}

void DebugEngineSound::draw() {
    DrawCleared();
}

}  // namespace Mode
