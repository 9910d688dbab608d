/*
 * Turns a scene's event records into objects and steps them by the scene's frame. Build passes the
 * records to AddEvent, which has MakeEvent pick a class; m_lists owns the events by type, while
 * the race events keep bare pointers to three of the kinds. Step first resets the values that
 * events hold only while they run, then updates the events, and last steps the race cut-ins, which
 * follow distances and hits and not the frame. Events store the frame at the end of Update, and
 * many compare it with the next one to fire on an edge or to find their place in a window.
 */
#include "APP/Game/Event/Scene/EventPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/Event/Layout/EventScene2LayoutMgr.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/Post/PostEffect.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/Sound/Manager/Volumes.h"
#include "APP/System/Log/Log.h"
#include "sound/Api/Streams.h"

namespace {

// Cuts towards zero, so 2.9 gives 2 and -0.5 gives 0. Records hold their ids as floats, and this
// is how they become numbers to compare or index with.
int Trunc(float value) {
    return static_cast<int>(value);
}

// Null without a manager, so callers test the result before they use it.
EventSceneData* SceneInUse() {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    return manager != nullptr ? manager->GetCurrentScene() : nullptr;
}

EventScene2LayoutMgr* Layouts() {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    return manager != nullptr ? &manager->GetLayoutMgr() : nullptr;
}

// Logs when there is no manager and still returns null; callers have to test it.
SoundManager* Sound() {
    SoundManager* sound = SoundManager::GetInstance();
    if (sound == nullptr) {
        Sys::Printf(Sys::kLogError, "SoundManager::GetInstance() : It has not been generated yet\n");
    }
    return sound;
}

constexpr int kLoopChannelBank = 31;  ///< The one looped channel that every looped event shares.
constexpr const char* kLogRule = "=============================\n";

/// Rules that set a looped tone's lines apart in the log.
void LogRules(int count) {
    for (int line = 0; line < count; ++line) {
        Sys::Printf(Sys::kLogInfo, "%s", kLogRule);
    }
}
constexpr int kEffectSwitchCount = 11;  ///< Car effect ids 0-10 are switches.
constexpr int kEffectValueA = 11;
constexpr int kEffectValueB = 12;
constexpr float kSlowScales[] = {0.5f, 0.25f, 0.2f, 0.1f, 0.05f, 0.025f, 0.01f};
constexpr float kShakeForces[] = {110.0f, 330.0f, 550.0f};
constexpr int kEventCarSlots = 4;  ///< The race cars that a depth blend can focus on.

/// A record's "where in its window": the previous frame's place, 0 for a window of no length.
float Along(float last, float start, float length) {
    // A last frame of 15 in a window from 10 with length 20 gives 0.25. Nothing is clamped: on the
    // first step inside the window the last frame still lies before it, so 9 gives -0.05.
    return length != 0.0f ? (last - start) / length : 0.0f;
}

// ---- The kinds ----------------------------------------------------------------------------------------------------

class EventScene2EventPoem final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;
    void Update(float frame) override { m_fLastFrame = frame; }
    void Draw(float) override {}
};

// Hides a car at the start frame and shows it again at the end frame. Both edges are tests for
// equality, so the frame has to step through each of them. With a length of 0 both happen in the
// same update and the car ends up visible.
class EventScene2EventTCarVisivle final : public EventScene2EventDataBase {
public:
    // Car ids count from 1 and slots from 0, so id 3 becomes slot 2; the max turns an id of 0 into
    // slot 0 and not -1.
    explicit EventScene2EventTCarVisivle(const EventRecord& record)
        : EventScene2EventDataBase(record), m_niCar(std::max(0, Trunc(record.Get<CarVisibleParams>().carId - 1.0f))) {}

    void Update(float frame) override {
        EventSceneData* scene = SceneInUse();
        const int x = Trunc(frame);
        if (scene != nullptr && x == m_Data.startFrame) {
            scene->SetCarVisible(m_niCar, false);
        }
        if (scene != nullptr && x == Trunc(static_cast<float>(m_Data.startFrame) + m_Data.length)) {
            scene->SetCarVisible(m_niCar, true);
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}

private:
    int m_niCar;
};

// Pushes the camera once per pass over the start frame. m_bFired blocks repeats while the whole
// frame stays the same: with start 10, the frames 10.0, 10.4 and 10.8 give one push, and frame 11
// arms it again.
class EventScene2EventTCamShake final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        if (frame > m_fLastFrame) {
            if (Trunc(frame) != m_Data.startFrame) {
                m_bFired = false;
            } else if (!m_bFired) {
                const int strength = Trunc(m_Data.Get<CameraShakeParams>().strength);
                // A strength outside 0 to 2 falls back to the first and weakest force.
                const float force = strength >= 0 && strength < 3 ? kShakeForces[strength] : kShakeForces[0];
                if (EventSceneData* scene = SceneInUse()) {
                    scene->CameraTimeline().GetShake().SetForce(0.0f, force, 0.0f);
                }
                m_bFired = true;
            }
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}

private:
    bool m_bFired = false;
};

// Plays a sound at its start frame, either once or as a loop that runs until the window is over.
// m_bStarted remembers a running loop between updates, because the later stop depends on it.
class EventScene2EventSoundSe final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;
    // stopSystemLoop takes no handle, so this stops the shared loop whichever event started it. It
    // asks for the manager directly and not through Sound, so a manager that is already gone logs
    // no error.
    ~EventScene2EventSoundSe() override {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->stopSystemLoop();
        }
    }

    void Update(float frame) override {
        const SoundEffectParams& params = m_Data.Get<SoundEffectParams>();
        const int bank = Trunc(params.bank);
        const int tone = Trunc(params.tone);
        const float volume = params.volume;
        const bool loop = Trunc(params.loop) == 1;
        // A paused or rewound scene neither starts nor stops a sound; the frame is still stored,
        // so that play can go on from there.
        if (frame <= m_fLastFrame) {
            m_fLastFrame = frame;
            return;
        }
        if (Trunc(frame) == m_Data.startFrame && !m_bStarted) {
            if (SoundManager* sound = Sound()) {
                if (loop) {
                    sound->playSystemLoop(bank, tone, volume);
                    // The number serves the log lines only; the loop is stopped without it.
                    m_niHandle = 0;
                    LogRules(6);
                    Sys::Printf(Sys::kLogInfo, "SoundPlayLoopSe_ON %d %d %f %f %d  \n", bank, tone,
                                static_cast<double>(volume), 1.0, 1);
                    LogRules(7);
                } else {
                    sound->playSeEx(bank, tone, volume, 1.0f, 1);
                    Sys::Printf(Sys::kLogInfo, "SoundPlaySe_ON %d %d %f %d %d  \n", bank, tone,
                                static_cast<double>(volume), 1, 1);
                }
            }
            // Set even when there was no sound manager.
            m_bStarted = true;
        } else if (m_bStarted) {
            if (!loop) {
                m_bStarted = false;
            } else if (const int end = Trunc(static_cast<float>(m_Data.startFrame) + m_Data.length);
                       Trunc(frame) > end) {
                // Reached on the first whole frame past the end: start 10 and length 20 give an
                // end of 30, so the loop is stopped at 31.
                if (SoundManager* sound = Sound()) {
                    sound->stopSystemLoop();
                }
                LogRules(3);
                Sys::Printf(Sys::kLogInfo, "==========FRAME %d  %d ==========\n", Trunc(frame), end);
                Sys::Printf(Sys::kLogInfo, "SoundPlaySe_OFF [ %d ] \n", m_niHandle);
                LogRules(4);
                m_niHandle = -1;
                m_bStarted = false;
            }
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}

private:
    bool m_bStarted = false;
    int m_niHandle = -1;
};

// Applies one screen effect on each update inside its window, both ends included. The strength is
// worked out anew every time from the place in the window, so nothing is carried over between
// updates but the last frame.
class EventScene2EventPostEf final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        const float start = static_cast<float>(m_Data.startFrame);
        const float length = m_Data.length;
        if (start <= frame && frame <= start + length) {
            Apply();
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}

private:
    // The record's pass number is compared with these values directly, so their order is part of
    // the data format and must not change. kUnused keeps its number taken and does nothing.
    enum Pass : int { kColor, kGray, kSepia, kNega, kRadialBlur, kRolling, kUnused, kAura, kAuraShow };

    void Apply() {
        const PostEffectParams& params = m_Data.Get<PostEffectParams>();
        const int pass = Trunc(params.pass);
        const float t = Along(m_fLastFrame, static_cast<float>(m_Data.startFrame), m_Data.length);
        float a = params.startStrength;
        float b = params.endStrength;
        // Blur and rolling scale both ends before the blend: strengths of 0.2 and 0.6 with a range
        // of 10 become 2 and 6, and halfway through the window v is 4.
        if (pass == kRadialBlur) {
            a *= params.blurRange;
            b *= params.blurRange;
        } else if (pass == kRolling) {
            a *= params.blurScale;
            b *= params.blurScale;
        }
        const float v = a + t * (b - a);
        PostEffectCE& post = createPostEffectCE();
        switch (pass) {
        case kColor:
            post.SetColor({params.red, params.green, params.blue, params.alpha}, v, b);
            break;
        case kGray:
            post.SetGrayScale(v, b);
            break;
        case kSepia:
            post.SetSepia(v, b);
            break;
        case kNega:
            post.SetNega(v, b);
            break;
        case kRadialBlur:
            post.SetRadiationBlur(v, b);
            break;
        case kRolling:
            // Rolling gets fixed values here and not the end strength that the other passes hand
            // over.
            post.SetRolling(v, 1.0f, 1.0f);
            break;
        case kAura:
        case kAuraShow:
            ApplyAura(pass == kAura);
            break;
        default:
            break;
        }
    }

    // True sets one car's mask value, false just turns the car aura on. The car has to be a valid
    // one in both cases, although the second does not use the slot.
    void ApplyAura(bool value) {
        // Cars are named 1-4; a slot outside the four is no car.
        const PostEffectParams& params = m_Data.Get<PostEffectParams>();
        const int slot = Trunc(params.carId) - 1;
        EffectManager* effects = EffectManager::GetInstance();
        if (effects == nullptr || slot < 0 || slot >= EffectManager::kCarSlotCount) {
            return;
        }
        if (value) {
            createPostEffectCE().Keep();
            effects->SetDrawSwitch(EffectManager::kAuraMask, true);
            // Step sets these values back to 0 before the events run, so the mask has to be set
            // again on each update for as long as it should last. A value of 0 or less in the
            // record counts as 1.
            effects->SetAuraMaskValue(slot, params.aura > 0.0f ? params.aura : 1.0f);
        } else {
            effects->SetDrawSwitch(EffectManager::kCarAura, true);
        }
    }
};

// Moves the depth focus from one race car to another over the window, with offset and range
// blended by the same factor. The same car at both ends keeps the focus on that car.
class EventScene2EventDepthBlend final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        const float start = static_cast<float>(m_Data.startFrame);
        if (start <= frame && frame <= start + m_Data.length) {
            Apply();
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}

private:
    void Apply() {
        rk::SInfoCarDisp a;
        rk::SInfoCarDisp b;
        rk::SInfoCarEffect effect;
        const DepthBlendParams& params = m_Data.Get<DepthBlendParams>();
        const int first = Trunc(params.firstCar);
        const int second = Trunc(params.secondCar);
        // These car numbers are slots from 0, without the step down from 1 that the aura pass
        // makes. They are tested before GetCarDisp gets them.
        if (first < 0 || first >= kEventCarSlots || second < 0 || second >= kEventCarSlots) {
            return;
        }
        // The effect is not used; it is there because GetCarDisp fills both records.
        Game::SceneManager::GetCarDisp(first, &a, &effect);
        Game::SceneManager::GetCarDisp(second, &b, &effect);
        const float t = Along(m_fLastFrame, static_cast<float>(m_Data.startFrame), m_Data.length);
        const qoVector3 pa = {a.body.t.x, a.body.t.y, a.body.t.z};
        const qoVector3 pb = {b.body.t.x, b.body.t.y, b.body.t.z};
        // With cars at x 0 and x 40, a quarter of the way puts the focus at 10.
        const qoVector3 focus = pa + (pb - pa) * t;
        const float offset = params.startOffset + t * (params.endOffset - params.startOffset);
        const float range = params.startRange + t * (params.endRange - params.startRange);
        const float depth = Game::SceneManager::GetFocusDepth(focus);
        createPostEffectCE().SetDepthBlend({depth, 1.0f, offset, range});
    }
};

// Slows the game for as long as its window is open. Step puts the scale back to 1 before the
// events run, so the slowdown ends by itself once this event stops setting it. When several are
// open, the last one updated wins.
class EventScene2EventSlow final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        const float start = static_cast<float>(m_Data.startFrame);
        const float scale = Game::SceneManager::GetTimeScale();
        const int kind = Trunc(m_Data.Get<SlowParams>().speed);
        // The window closes early by the current time scale: with a scale of 1, start 10 and
        // length 20 end it at 29. A kind without an entry in the table leaves the scale alone;
        // kind 1 gives 0.25.
        if (frame >= m_fLastFrame && start <= frame && frame <= start + m_Data.length - scale && kind >= 0 &&
            kind < static_cast<int>(std::size(kSlowScales))) {
            Game::SceneManager::SetTimeScale(kSlowScales[kind]);
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}
};

/// Takes a pool layout for its name for as long as it lives.
class WithLayout : public EventScene2EventDataBase {
public:
    // The layout is requested when the event is built, ahead of its start frame, so that it has
    // time to load.
    explicit WithLayout(const EventRecord& record) : EventScene2EventDataBase(record) {
        if (EventScene2LayoutMgr* layouts = Layouts()) {
            m_pLayout = layouts->CreateEventLayoutDataFileName(record.m_FileName, record.m_FileName);
        }
    }
    ~WithLayout() override {
        if (EventScene2LayoutMgr* layouts = Layouts()) {
            // The event does not delete the layout itself; it gives it back to the layout manager
            // that lent it.
            layouts->RequestRelease(m_pLayout);
        }
    }
    void Draw(float) override {}

protected:
    /// The layout once it has loaded, with update and draw on.
    MenuLayoutStartSelFlashBase* Ready() {
        // Null covers both a missing layout and one that is still loading. Subclasses then return
        // before they store the frame, so their last frame stays where it was until the layout is
        // ready.
        if (m_pLayout == nullptr || m_pLayout->layout == nullptr || m_pLayout->layout->IsLoading()) {
            return nullptr;
        }
        m_pLayout->layout->SetUpdateEnable(true);
        m_pLayout->layout->SetDrawEnable(true);
        return m_pLayout->layout;
    }
};

class EventScene2EventLayout final : public WithLayout {
public:
    using WithLayout::WithLayout;

    void Update(float frame) override {
        MenuLayoutStartSelFlashBase* layout = Ready();
        if (layout == nullptr) {
            return;
        }
        if (m_bPlaying) {
            if (layout->IsInEnd()) {
                layout->Out();
                m_bPlaying = false;
            }
        } else if (m_fLastFrame < static_cast<float>(m_Data.startFrame)) {
            m_bPlaying = false;
        } else {
            layout->SetDrawEnable(true);
            layout->SetPosition(m_Data.Get<LayoutParams>().offsetX, m_Data.Get<LayoutParams>().offsetY);
            layout->In();
            m_bPlaying = true;
        }
        // Stored as a whole frame, so 9.9 counts as 9. The start is tested against this stored
        // value, which means that a start of 10 is noticed on the update after the one that
        // reached 10.
        m_fLastFrame = static_cast<float>(Trunc(frame));
    }

private:
    bool m_bPlaying = false;
};

// Shows a message with a face in one of the shared cut-in positions. Two flags make In and Out
// single calls: m_bOpened is cleared only while the last frame lies before the start, so a message
// opens once per pass, and m_bClosed keeps Out from being repeated on each update after the end.
class EventScene2EventLayoutFace final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        const MessageParams& params = m_Data.Get<MessageParams>();
        const int asked = Trunc(params.position);
        // Positions 1 to 5 are taken as they are; other values use 0.
        const int position = asked >= 1 && asked <= 5 ? asked : 0;
        // The length loses its fraction first: start 10 with length 20.9 ends at 30.
        const float end = static_cast<float>(Trunc(m_Data.length) + m_Data.startFrame);
        EventSceneManager* manager = EventSceneManager::GetInstance();
        if (manager != nullptr) {
            EventLayoutEventCutIn& cutIns = manager->GetLayoutMgr().GetEventCutIn();
            // Compared with the last frame, so the closing comes one update after the end was
            // reached. A scene that starts beyond the end sends Out without an In before it.
            if (m_fLastFrame >= end) {
                if (!m_bClosed) {
                    cutIns.Out(position);
                    m_bClosed = true;
                }
            } else {
                m_bClosed = false;
                if (m_fLastFrame < static_cast<float>(m_Data.startFrame)) {
                    m_bOpened = false;
                } else if (!m_bOpened) {
                    const EventLayoutEventResource& resource = manager->GetLayoutMgr().GetResource();
                    // Face and text are filled in before In, so that the cut-in opens with its own
                    // contents and not those of the message before it.
                    cutIns.SetFaceTex(resource, m_niTextureId, position);
                    const EventSceneData* scene = manager->GetCurrentScene();
                    cutIns.SetMessage(resource, scene != nullptr ? scene->GetIndex() : 0, Trunc(params.messageId),
                                      position);
                    cutIns.In(position);
                    m_bOpened = true;
                }
            }
        }
        m_fLastFrame = static_cast<float>(Trunc(frame));
    }
    void Draw(float) override {}

private:
    bool m_bOpened = false;
    bool m_bClosed = false;
};

// Plays a lettering layout that ends in one of two ways. With a length it is sent out when the
// window is over; a length of 0 means no fixed end, and the layout's own state decides.
class EventScene2EventFlashFontEff final : public WithLayout {
public:
    using WithLayout::WithLayout;

    void Update(float frame) override {
        MenuLayoutStartSelFlashBase* layout = Ready();
        if (layout == nullptr) {
            return;
        }
        const float start = static_cast<float>(m_Data.startFrame);
        const float length = m_Data.length;
        // The fraction of the length is dropped: start 10 and length 12.5 end at 22. m_bOut limits
        // Out to one call.
        if (length != 0.0f && m_fLastFrame >= start + static_cast<float>(Trunc(length))) {
            if (!m_bOut) {
                layout->Out();
                m_bOut = true;
            }
        } else if (length == 0.0f && m_bPlaying && m_fLastFrame >= start) {
            if (!m_bOut && layout->IsOutEnd()) {
                layout->Out();
                m_bOut = true;
            }
        } else {
            // Reached before the start, inside a timed window, and for an untimed lettering that
            // has not been opened yet. Clearing m_bOut here allows a new Out after a rewind.
            m_bOut = false;
            if (m_fLastFrame < start) {
                m_bPlaying = false;
            } else if (!m_bPlaying) {
                const LetteringParams& params = m_Data.Get<LetteringParams>();
                // The layout's script variables have to be set before In starts the animation that
                // uses them. They are passed as script numbers, without cutting them to integers.
                layout->SetVariable("set_anim", ostrel::Value(static_cast<ostrel::flt>(params.anim)));
                layout->SetVariable("set_layout", ostrel::Value(static_cast<ostrel::flt>(params.layout)));
                layout->SetDrawEnable(true);
                layout->In();
                m_bPlaying = true;
            }
        }
        m_fLastFrame = static_cast<float>(Trunc(frame));
    }

private:
    bool m_bPlaying = false;
    bool m_bOut = false;
};

class EventScene2EventBGM final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        // The first test keeps a scene that is paused on the start frame from starting the music
        // again with each update.
        if (frame > m_fLastFrame && m_Data.startFrame == Trunc(frame)) {
            if (SoundManager* sound = Sound()) {
                sound->playBGM(Trunc(m_Data.Get<BgmParams>().music), 0);
            }
            Sys::Printf(Sys::kLogInfo, "SoundPlaySe_playBGM [ %d ] \n", Trunc(m_Data.Get<BgmParams>().music));
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}
};

// Fades the music volume over the window, and applies it only while the scene is not rewinding.
class EventScene2EventVolumeBGM final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        const float start = static_cast<float>(m_Data.startFrame);
        if (frame >= m_fLastFrame && start <= m_fLastFrame && m_fLastFrame <= start + m_Data.length) {
            if (SoundManager* sound = Sound()) {
                // The event's own music volume rules for as long as the event lasts.
                sound->SetVolumeMode(kVolumeEvent);
                const BgmVolumeParams& params = m_Data.Get<BgmVolumeParams>();
                // The blend uses the current frame here, while the window test uses the last one.
                // From volume 1.0 to 0.2 with start 10 and length 20, frame 20 gives 0.6. A length
                // of 0 gives the start volume.
                const float volume =
                    params.startVolume + (params.endVolume - params.startVolume) * Along(frame, start, m_Data.length);
                if (!sound->SetVolumeEventBGM(volume)) {
                    Sys::Printf(Sys::kLogInfo, "EventScene2EventVolumeBGM::Update():vol %f\n",
                                static_cast<double>(volume));
                }
            }
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}
};

// Sets a fixed volume on stream 0 for each update inside the window, without a fade. The end is
// cut to a whole frame, so start 10 and length 5.7 end at 15. Nothing here puts the volume back
// afterwards.
class EventScene2EventVolumeEnvironment final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        const float start = static_cast<float>(m_Data.startFrame);
        if (frame >= m_fLastFrame && start <= m_fLastFrame &&
            m_fLastFrame <= static_cast<float>(Trunc(start + m_Data.length))) {
            qoSound2StreamSetVolume(0, m_Data.Get<EnvVolumeParams>().volume);
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}
};

// Routes a record by its effect id: 0 to 10 are draw switches of the effect manager, 11 and 12 are
// values for the car data controller, and others do nothing. onOff is read in two ways for this,
// as a flag with 1 for on, or as the value itself.
class EventScene2EventCarEffect final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;

    void Update(float frame) override {
        if (frame > m_fLastFrame && m_Data.startFrame == Trunc(frame)) {
            const CarEffectParams& params = m_Data.Get<CarEffectParams>();
            const bool on = Trunc(params.onOff) == 1;
            const int id = Trunc(params.effectId);
            const int slot = Trunc(params.carSlot);
            EventSceneData* scene = SceneInUse();
            if (id >= 0 && id < kEffectSwitchCount) {
                if (EffectManager* effects = EffectManager::GetInstance();
                    effects != nullptr && id < EffectManager::kSwitchCount) {
                    effects->SetDrawSwitch(id, on);
                }
            } else if (scene != nullptr && (id == kEffectValueA || id == kEffectValueB)) {
                // The float travels as its bits in an integer, and the controller's ApplySource
                // turns them back: 0.5 arrives as 0.5 and is not cut to 0. The slot needs no test
                // here, because the setters ignore one outside 0 to 3.
                const std::int32_t pattern = std::bit_cast<std::int32_t>(params.onOff);
                if (id == kEffectValueA) {
                    scene->CarDataController().SetEffectValueA(slot, pattern);
                } else {
                    scene->CarDataController().SetEffectValueB(slot, pattern);
                }
            }
        }
        m_fLastFrame = frame;
    }
    void Draw(float) override {}
};

/// Stepped by the race events only.
class EventScene2EventRaceCutInHit0 final : public EventScene2EventDataBase {
public:
    using EventScene2EventDataBase::EventScene2EventDataBase;
    void Update(float frame) override { m_fLastFrame = frame; }
    void Draw(float) override {}
};

// Update has nothing to open: the layout is taken when the event is built, and StepHits plays it
// when the matching car is hit.
class EventScene2EventRaceCutInHit1 final : public WithLayout {
public:
    using WithLayout::WithLayout;
    void Update(float frame) override { m_fLastFrame = frame; }
};

class EventScene2EventRaceCutInRange0 final : public EventScene2EventDataBase {
public:
    explicit EventScene2EventRaceCutInRange0(const EventRecord& record) : EventScene2EventDataBase(record) {
        const char* name = m_Data.m_FileName;
        // Looks for "/d_" at the sixth to eighth characters, as in "abcde/d_x". The length test
        // comes first so that these places lie inside the string. StepRanges passes the flag to
        // the manager when the cut-in opens.
        m_IsQuomby = std::strlen(name) >= 8 && name[5] == '/' && name[6] == 'd' && name[7] == '_';
        if (m_IsQuomby) {
            Sys::Printf(Sys::kLogInfo, "===========EventLayoutRaceCutIn m_IsQuomby  \n");
        }
        Sys::Printf(Sys::kLogInfo, "===========EventLayoutRaceCutIn m_Data.m_FileName   %s \n", m_Data.m_FileName);
        Sys::Printf(Sys::kLogInfo, "===========EventLayoutRaceCutIn m_Data.m_FileName0  %s \n", m_Data.m_FileName0);
        Sys::Printf(Sys::kLogInfo, "===========EventLayoutRaceCutIn m_Data.m_FileName1  %s \n", m_Data.m_FileName1);
        Sys::Printf(Sys::kLogInfo, "===========EventLayoutRaceCutIn m_Data.m_FileName2  %s \n", m_Data.m_FileName2);
        Sys::Printf(Sys::kLogInfo, "===========EventLayoutRaceCutIn m_Data.m_FileName3  %s \n", m_Data.m_FileName3);
    }
    void Update(float frame) override { m_fLastFrame = frame; }
    void Draw(float) override {}
};

// Null means that the type has no event class here, as with RaceCutIn and CutInRange1, and
// AddEvent then leaves the record out. The type must be in range already, which AddEvent checks
// before the call.
std::unique_ptr<EventScene2EventDataBase> MakeEvent(const EventRecord& record) {
    switch (record.GetType()) {
    case EventType::Poem:
        return std::make_unique<EventScene2EventPoem>(record);
    case EventType::CarVisible1:
    case EventType::CarVisible2:
    case EventType::CarVisible3:
    case EventType::CarVisible4:
        return std::make_unique<EventScene2EventTCarVisivle>(record);
    case EventType::CameraShake:
        return std::make_unique<EventScene2EventTCamShake>(record);
    case EventType::SoundEffect:
        return std::make_unique<EventScene2EventSoundSe>(record);
    case EventType::PostEffect:
        return std::make_unique<EventScene2EventPostEf>(record);
    case EventType::DepthBlend:
        return std::make_unique<EventScene2EventDepthBlend>(record);
    case EventType::Slow:
        return std::make_unique<EventScene2EventSlow>(record);
    case EventType::Layout:
        return std::make_unique<EventScene2EventLayout>(record);
    case EventType::Message:
        return std::make_unique<EventScene2EventLayoutFace>(record);
    case EventType::Lettering:
        return std::make_unique<EventScene2EventFlashFontEff>(record);
    case EventType::Bgm:
        return std::make_unique<EventScene2EventBGM>(record);
    case EventType::BgmVolume:
        return std::make_unique<EventScene2EventVolumeBGM>(record);
    case EventType::EnvVolume:
        return std::make_unique<EventScene2EventVolumeEnvironment>(record);
    case EventType::CarEffect:
        return std::make_unique<EventScene2EventCarEffect>(record);
    case EventType::CutInHit0:
        return std::make_unique<EventScene2EventRaceCutInHit0>(record);
    case EventType::CutInHit1:
        return std::make_unique<EventScene2EventRaceCutInHit1>(record);
    case EventType::CutInRange0:
        return std::make_unique<EventScene2EventRaceCutInRange0>(record);
    case EventType::RaceCutIn:
    case EventType::CutInRange1:
        break;
    }
    return nullptr;
}

}  // namespace

// ---- The player ---------------------------------------------------------------------------------------------------

void EventScene2EventPlayer::Build(const std::vector<EventRecord>& records) {
    // The old events go first, so building again replaces the scene's events and does not add to
    // them.
    Clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The index is the place in the record list, and skipped records count too, so
        // m_niRecordIndex still leads back to the right record.
        AddEvent(static_cast<int>(i), records[i]);
        Sys::Printf(Sys::kLogInfo, "==========================================EVENT_Set \n");
    }
}

void EventScene2EventPlayer::AddEvent(int index, const EventRecord& record) {
    const int type = record.type;
    if (type == static_cast<int>(EventType::RaceCutIn)) {
        Sys::Printf(Sys::kLogInfo, "=====EVENT EventScene2EventRaceCutIn SET\n");
    }
    // The raw number is checked before it is used as an EventType and as an index into m_lists.
    std::unique_ptr<EventScene2EventDataBase> event = type >= 0 && type < kEventTypeCount ? MakeEvent(record) : nullptr;
    if (event == nullptr) {
        Sys::Printf(Sys::kLogInfo, "EventVector No push_back  Type [%d] =====   \n", type);
        return;
    }
    event->m_niRecordIndex = index;
    // -1 marks a slot without a texture of its own; ShowRange sets just the faces with an id of 0
    // or more.
    event->m_aTextureIds.fill(-1);
    Sys::Printf(Sys::kLogInfo, "==========================================EVENT %d \n", type);
    // The race lists take bare pointers to the object, which stay valid when the unique_ptr moves
    // into m_lists. This must happen before the move below, since event is empty after it.
    switch (record.GetType()) {
    case EventType::CutInHit0:
        m_raceEvents.m_hit0.push_back(event.get());
        break;
    case EventType::CutInHit1:
        m_raceEvents.m_hit1.push_back(event.get());
        break;
    case EventType::CutInRange0:
        m_raceEvents.m_ranges.push_back(event.get());
        break;
    default:
        break;
    }
    m_lists[type].push_back(std::move(event));
}

void EventScene2EventPlayer::Clear() {
    // The race lists point into m_lists without owning anything, so they are emptied before the
    // events are destroyed.
    m_raceEvents.Clear();
    for (auto& list : m_lists) {
        list.clear();
    }
}

void EventScene2EventPlayer::SetSceneIndex(int index) {
    m_niSceneIndex = index;
    // The race events hold a copy of the index, because they look up their message texts by scene
    // without access to the player.
    m_raceEvents.m_niSceneIndex = index;
}

// The order matters: resets, then the events, then the race events. An event that still runs sets
// its value again after the reset, and one that has ended leaves the default in place, so no event
// needs code to undo the mask or the time scale.
void EventScene2EventPlayer::Step(float frame) {
    if (SceneInUse() == nullptr) {
        return;
    }
    if (EffectManager* effects = EffectManager::GetInstance()) {
        effects->SetDrawSwitch(EffectManager::kAuraMask, false);
        for (int slot = 0; slot < EffectManager::kCarSlotCount; ++slot) {
            effects->SetAuraMaskValue(slot, 0.0f);
        }
    }
    Game::SceneManager::SetTimeScale(1.0f);
    // Events run by type number first and by record order within a type, so where two of them set
    // the same value the later one in this order wins.
    for (auto& list : m_lists) {
        for (auto& event : list) {
            event->Update(frame);
        }
    }
    // DrawHooks passes this frame on, so drawing uses the frame of the last finished step.
    m_fCurrentFrame = frame;
    // The running flag has to be handed over before the race step, which decides by it which
    // events may show.
    m_raceEvents.m_bRunning = m_bRunning;
    m_raceEvents.Step();
}

void EventScene2EventPlayer::DrawHooks() {
    for (auto& list : m_lists) {
        for (auto& event : list) {
            event->Draw(m_fCurrentFrame);
        }
    }
}

// ---- Race events --------------------------------------------------------------------------------------------------

void EventScene2RaceEvent::Clear() {
    m_hit0.clear();
    m_hit1.clear();
    m_ranges.clear();
}

bool EventScene2RaceEvent::CheckApproach(float distance, int range) {
    // True just short of the range, with both ends left out: for a range of 500 the distance must
    // lie above 500 - kApproach and below 500.
    return static_cast<float>(range) - kApproach < distance && distance < static_cast<float>(range);
}

// Shortens a cut-in that is showing when another pending event's range has been passed. Moving to
// state 2 makes sure that this is done once per cut-in. The event on show does not count, as
// ShowRange has marked it done.
void EventScene2RaceEvent::CheckPassed(float distance) {
    for (EventScene2EventDataBase* event : m_ranges) {
        if (!event->m_bDone && distance > event->m_Data.Get<CutInRangeParams>().range && m_niRangeState == 1) {
            // This may go below 0; StepRanges raises it to 0 again right after the call.
            m_niRangeTimer -= kRangeCooldown;
            m_niRangeState = 2;
        }
    }
}

EventScene2EventDataBase* EventScene2RaceEvent::FindRange(int range) const {
    for (EventScene2EventDataBase* event : m_ranges) {
        // Compares whole numbers, so a stored range of 500.7 matches 500. The first match in the
        // list is returned, and null if there is none.
        if (static_cast<int>(event->m_Data.Get<CutInRangeParams>().range) == range) {
            return event;
        }
    }
    return nullptr;
}

int EventScene2RaceEvent::ShowRange(EventScene2EventDataBase& event) const {
    // Marked before anything can return, so an event is used up even when there is no manager to
    // show it.
    event.m_bDone = true;
    const CutInRangeParams& params = event.m_Data.Get<CutInRangeParams>();
    const int position = static_cast<int>(params.position);
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (manager == nullptr) {
        return position;
    }
    EventScene2LayoutMgr& layouts = manager->GetLayoutMgr();
    EventLayoutRaceCutIn& cutIn = layouts.GetRaceCutIn();
    if (event.m_niTextureId >= 0) {
        cutIn.SetFaceTex(layouts.GetResource(), 0, event.m_niTextureId, position);
    }
    // Runs after the single texture above, so an id given for slot 0 here replaces that one.
    for (int slot = 0; slot < 4; ++slot) {
        if (event.m_aTextureIds[slot] >= 0) {
            cutIn.SetFaceTex(layouts.GetResource(), slot, event.m_aTextureIds[slot], position);
        }
    }
    cutIn.SetSelif(static_cast<int>(params.selif), position);
    cutIn.SetMessage(layouts.GetResource(), m_niSceneIndex, static_cast<int>(params.messageId), position);
    cutIn.In(position);
    // The caller keeps the position, because Out needs the same one when the cut-in closes.
    return position;
}

void EventScene2RaceEvent::Step() {
    Step(EventSceneManager::ReadRaceInputs());
}

void EventScene2RaceEvent::Step(const Inputs& inputs) {
    // Ranges go first because they set m_niBusy, which StepHits reads to hold back while a range
    // cut-in is up or near.
    StepRanges(inputs);
    StepHits(inputs);
    // A suppression lasts for one step; it has to be set again for the next.
    m_bSuppress = false;
}

// Runs a small cycle: choose a passed event and show it, count its timer down, close it, then wait
// out a cooldown. m_niBusy is worked out anew on each step and tells StepHits to keep clear.
// Several branches return early, so a later part runs only when the ones before it have nothing to
// do.
void EventScene2RaceEvent::StepRanges(const Inputs& inputs) {
    const float d = inputs.distance;
    const float r = inputs.rivalDistance;
    m_niBusy = 0;
    if (m_bRunning) {
        if (m_niRangeCooldown > 0) {
            --m_niRangeCooldown;
            m_niBusy = 1;
            return;
        }
    } else {
        m_niRangeCooldown = 0;
        // The clamp keeps the value within what an int can hold before the cast, since converting
        // a larger float is undefined. While the race runs this line is skipped and the threshold
        // keeps its last value.
        m_niThreshold = static_cast<int>(std::clamp(r, -2.0e9f, 2.0e9f));
        m_niRangeKind = kKindRange;
    }
    const float threshold = static_cast<float>(m_niThreshold);
    if (threshold - kApproach < r && r < threshold) {
        // Coming close to the threshold starts the hold again at full length, which delays new
        // cut-ins but leaves one on show alone.
        m_niHold = kHold;
    }
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (m_niRangeState != 0) {
        m_niBusy = 1;
        if (m_niRangeTimer <= 0) {
            m_niRangeState = 0;
            // The flag for the special cut-in is cleared together with Out, so that it does not
            // carry over to the next one.
            if (m_niRangeKind == kKindRange && manager != nullptr) {
                manager->SetQuombyCutIn(0);
                manager->GetLayoutMgr().GetRaceCutIn().Out(m_niRangePosition);
            }
            m_niRangeCooldown = kRangeCooldown;
            return;
        }
        // Has to run before the countdown, so that a shortened timer is brought back to at least 0
        // on the same step.
        CheckPassed(d);
        m_niRangeTimer = std::max(0, m_niRangeTimer - 1);
        return;
    }
    EventScene2EventDataBase* choice = nullptr;
    long long best = 0;
    for (EventScene2EventDataBase* event : m_ranges) {
        const int o = static_cast<int>(event->m_Data.Get<CutInRangeParams>().range);
        // These two values stand for the end of a race and not for a distance, so they may be
        // chosen while the race is not running; ordinary ranges may not.
        const bool special = o == kLostRange || o == kWonRange;
        if (event->m_bDone || !(m_bRunning || special)) {
            continue;
        }
        if (CheckApproach(d, o)) {
            m_niBusy = 1;
        }
        // The subtraction is done in long long so that it cannot overflow an int.
        const long long diff = static_cast<long long>(d) - o;
        // Takes the passed event with the smallest range: at distance 1000 with ranges 400 and
        // 900, the differences are 600 and 100, so 400 is shown first. It is then marked done, and
        // 900 gets its turn later. On a tie the earlier event stays.
        if (diff > 0 && (choice == nullptr || diff > best)) {
            choice = event;
            best = diff;
        }
    }
    // The choice is dropped and not stored. Its event is not marked done, so it is found again
    // once the hold is over.
    if (m_niHold > 0) {
        --m_niHold;
        m_niBusy = 1;
        return;
    }
    if (m_bSuppress || choice == nullptr) {
        return;
    }
    const int o = static_cast<int>(choice->m_Data.Get<CutInRangeParams>().range);
    if (!m_bRunning && o != kLostRange && o != kWonRange) {
        return;
    }
    if (o == -1 || manager == nullptr) {
        return;
    }
    m_niBusy = 1;
    const int position = ShowRange(*choice);
    manager->SetQuombyCutIn(choice->m_IsQuomby ? 1 : 0);
    m_niRangeState = 1;
    m_niRangeTimer = kRangeSteps;
    m_niRangeKind = kKindRange;
    m_niRangePosition = position;
}

// Shows one hit cut-in at a time, through the same steps of timer, closing and cooldown as the
// ranges. A hit that comes while one is showing, during the cooldown or while the ranges are busy
// is not kept for later.
void EventScene2RaceEvent::StepHits(const Inputs& inputs) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (m_niHitActive != 0) {
        if (m_niHitTimer > 0) {
            --m_niHitTimer;
            return;
        }
        m_niHitActive = 0;
        // The kind stored at opening decides what has to be closed: the shared race cut-in at its
        // position, or the event's own layout.
        if (manager != nullptr && m_niHitKind == kKindRaceCutIn) {
            manager->GetLayoutMgr().GetRaceCutIn().Out(m_niHitPosition);
        } else if (m_niHitKind == kKindHitLayout && m_pHitLayout != nullptr && m_pHitLayout->layout != nullptr) {
            m_pHitLayout->layout->Out();
        }
        m_niHitCooldown = kHitCooldown;
        return;
    }
    if (m_niBusy != 0) {
        // A busy range step also ends the cooldown, so a hit can show at once when the ranges are
        // free again.
        m_niHitCooldown = 0;
        return;
    }
    if (m_niHitCooldown > 0) {
        --m_niHitCooldown;
        return;
    }
    // A hitCar of 0 means that no car was hit.
    if (m_bSuppress || inputs.hitCar == 0 || manager == nullptr) {
        return;
    }
    const int h = inputs.hitCar;
    EventScene2LayoutMgr& layouts = manager->GetLayoutMgr();
    for (EventScene2EventDataBase* event : m_hit0) {
        const CutInHit0Params& params = event->m_Data.Get<CutInHit0Params>();
        int c = static_cast<int>(params.carSlot);
        if (!m_bRunning && c != kLostRange && c != kWonRange) {
            // Outside a running race the ordinary car numbers are replaced by -1, which leaves the
            // two end-of-race values to match.
            c = -1;
        }
        if (c != h) {
            continue;
        }
        const int position = static_cast<int>(params.position);
        EventLayoutRaceCutIn& cutIn = layouts.GetRaceCutIn();
        if (event->m_niTextureId >= 0) {
            cutIn.SetFaceTex(layouts.GetResource(), 0, event->m_niTextureId, position);
        }
        cutIn.SetMessage(layouts.GetResource(), m_niSceneIndex, static_cast<int>(params.messageId), position);
        cutIn.In(position);
        m_niHitActive = 1;
        m_niHitKind = kKindRaceCutIn;
        m_niHitTimer = kHitSteps;
        m_niHitPosition = position;
        // The first matching event wins, and the layout events below are not looked at.
        return;
    }
    for (EventScene2EventDataBase* event : m_hit1) {
        const CutInHit1Params& params = event->m_Data.Get<CutInHit1Params>();
        int c = static_cast<int>(params.carSlot);
        // Of the end-of-race values just kWonRange is let through here, unlike in the loop above.
        if (!m_bRunning && c != kWonRange) {
            c = -1;
        }
        if (c != h) {
            continue;
        }
        // Kept beyond this step, since the closing on a later step has to reach the same layout.
        m_pHitLayout = event->m_pLayout;
        if (m_pHitLayout != nullptr && m_pHitLayout->layout != nullptr) {
            m_pHitLayout->layout->SetPosition(params.offsetX, params.offsetY);
            m_pHitLayout->layout->In();
        }
        m_niHitKind = kKindHitLayout;
        // The timer runs even when the event has no layout to show, so the hit still takes up its
        // full time and cooldown.
        m_niHitActive = 1;
        m_niHitTimer = kHitSteps;
        return;
    }
}
