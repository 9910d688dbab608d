// RaceManager: the set-up of the race library from the play state, and the storing of a race's outcome.
#include <cmath>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Race/CarAura.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Data/Compress.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "Vorna/vorna.h"
#include "engine/Memory/Memory.h"

namespace {

constexpr int kPerformanceMemoryCounter = 3;
// Used when the recorded run is packed for the play state. Inflating in SetTargetGhost takes no
// level, so this value affects packing time and size, not whether a stored ghost can be read.
constexpr int kGhostDeflateLevel = 6;

// A versus race's length on the two stages that are not run to the set-up's own distance, in millimetres.
constexpr int kVersusLongStage = 27;
constexpr int kVersusShortStage = 28;
constexpr float kVersusLongDistance = 8450000.0f;
constexpr float kVersusShortDistance = 8300000.0f;
// These two are lengths of their own, not doubles of the pair above: twice 8450000 would be
// 16900000. The short stage's event length is even the greater of the two. All four values are
// whole numbers below 2^24 (16777216), so a float holds them exactly.
constexpr float kEventLongDistance = 16450100.0f;
constexpr float kEventShortDistance = 16627600.0f;

// The ghost selections that race against a ghost competition's champion.
constexpr int kGhostAppointment = 9;
constexpr int kGhostCompetition = 11;

// Millimetres to metres to kilometres in two steps: one division would round differently near a whole kilometre.
constexpr float kMetresPerMillimetre = 0.001f;
// Example: 8450000 mm gives 8450 m, then 8.45 km, which Finalize truncates to 8.
constexpr float kKilometresPerMetre = 0.001f;

/// A buffer of the library's ghost size, from the engine's allocator; null when there is no room.
qoMemoryPtr<std::uint8_t> AllocateGhostBuffer() {
    // The same library size serves as the capacity when a ghost is inflated and when a run is
    // recorded, so both directions share this helper. The caller owns the block, which is freed
    // with the returned pointer.
    return qoMemoryPtr<std::uint8_t>(
        static_cast<std::uint8_t*>(qoMemoryAlloc(qoMemoryKind::Main, 0, rkGetGhostBufferSize())));
}

void ClearTargetTrail(rk::SConfig& config) {
    config.target.nTrail = 0;
}

/// Inflates the play state's ghost for the target race; the race runs without one when that fails.
qoMemoryPtr<std::uint8_t> SetTargetGhost(rk::SConfig& config) {
    // Cleared before the first early return, so every failure path below leaves the set-up without
    // a trail.
    config.target.pTrailData = nullptr;
    config.target.nTrailSize = 0;
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    if (info.GetGhostSize() == 0) {
        return nullptr;
    }
    qoMemoryPtr<std::uint8_t> buffer = AllocateGhostBuffer();
    if (!buffer) {
        Sys::Printf(Sys::kLogError, "@RaceManager::Finalize cannot Alloc GhostBuffer\n");
        return nullptr;
    }
    // The whole buffer is offered as room; the inflated length comes back in size and is what the
    // library is told.
    std::size_t size = 0;
    const VXL::CompressResult result =
        VXL::Uncompress({buffer.get(), static_cast<std::size_t>(rkGetGhostBufferSize())}, &size, info.GetGhostBuffer());
    if (result != VXL::CompressResult::Success) {
        Sys::Printf(Sys::kLogError, "GhostData Load Error : Code = %d\n", static_cast<int>(result));
        // The set-up still holds a null trail here, so the half-filled buffer is never raced
        // against; the caller just frees it.
        return buffer;
    }
    Sys::Printf(Sys::kLogInfo, "GhostData Load Success size %d => %d\n", static_cast<int>(info.GetGhostSize()),
                static_cast<int>(size));
    // The set-up borrows this pointer. The caller must keep the returned buffer alive until
    // rkSeqInit has run.
    config.target.pTrailData = buffer.get();
    config.target.nTrailSize = static_cast<int>(size);
    return buffer;
}

// Steps the library once with a default input. It belongs directly after rkSeqInit, and before
// LogPlayState, so that the logged state is the one after this first step.
void StartSequence() {
    const rk::SSeqInput idle{};
    rkSeqExec(&idle, nullptr);
}

void LogPlayState() {
    // Filled in beforehand, so the log prints a defined state even if the query writes nothing.
    rk::SSeqState state{.eState = rk::ERaceState::None, .bIsReady = true, .bIsLoaded = true};
    rkGetState(&state);
    Sys::Printf(Sys::kLogInfoD, "RaceManager::InitScene():GetPlayState():ePlayState=%d\n",
                static_cast<int>(state.eState));
}

/// The run that the race library recorded, deflated into the play state's ghost buffer.
void SaveRecordedGhost() {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Sys::Printf(Sys::kLogInfo, "@RaceManager::Finalize start  Alloc GhostBuffer\n");
    qoMemoryPtr<std::uint8_t> buffer = AllocateGhostBuffer();
    if (!buffer) {
        Sys::Printf(Sys::kLogError, "@RaceManager::Finalize cannot Alloc GhostBuffer\n");
    }
    Sys::Printf(Sys::kLogInfo, "@RaceManager::Finalize  end   Alloc GhostBuffer\n");
    // Starts at 0, so a call that reports no length counts as nothing recorded.
    int size = 0;
    // This call also ends the library's sequence, which is why Finalize does not call rkSeqEnd in
    // a target race.
    rkSeqEndSave(reinterpret_cast<char*>(buffer.get()), &size);
    Sys::Printf(Sys::kLogInfo, "@RaceManager::Finalize  end   LibVorna\n");
    if (size > 0 && buffer) {
        std::vector<std::uint8_t> packed(static_cast<std::size_t>(rkGetGhostBufferSize()));
        std::size_t packedSize = 0;
        const VXL::CompressResult result =
            VXL::CompressLevel(packed, &packedSize, {buffer.get(), static_cast<std::size_t>(size)}, kGhostDeflateLevel);
        if (result != VXL::CompressResult::Success) {
            Sys::Printf(Sys::kLogError, "GhostData Create Error : Code = %d\n", static_cast<int>(result));
            // A failed packing is treated like an empty recording: the stored ghost is emptied
            // rather than left as the opponent's.
            info.SetGhostBuffer({});
        } else {
            Sys::Printf(Sys::kLogInfo, "GhostData Create Success size %d => %d\n", size, static_cast<int>(packedSize));
            // Covers the packed bytes alone, not the full vector. From here on the play state's
            // ghost is the player's run, no longer the one that SetTargetGhost inflated.
            info.SetGhostBuffer({packed.data(), packedSize});
        }
    } else {
        // Nothing recorded: the opponent's trail must not stay behind as if it were the player's.
        info.SetGhostBuffer({});
    }
    Sys::Printf(Sys::kLogInfo, "@RaceManager::Finalize start  Free GhostBuffer\n");
    buffer.reset();
    Sys::Printf(Sys::kLogInfo, "@RaceManager::Finalize  end   Free GhostBuffer\n");
    Sys::Printf(Sys::kLogInfo, "@RaceManager::Finalize end end end\n");
}

}  // namespace

float RaceManager::GetVersusDistance(int stage, float distance) {
    const Mode::PlaceInfo& place = Mode::GameInfo::GetInstance().GetPlaceInfo();
    // Both the event mode and its double-distance flag are needed; an event without the flag runs
    // the normal lengths below.
    if (place.IsEventMode() && place.eventDoubleDistance) {
        if (stage == kVersusLongStage) {
            return kEventLongDistance;
        }
        if (stage == kVersusShortStage) {
            return kEventShortDistance;
        }
        // Other stages double the set-up's distance, so 5000000 becomes 10000000. Stages 27 and 28
        // ignore the distance passed in.
        return distance * 2.0f;
    }
    if (stage == kVersusLongStage) {
        return kVersusLongDistance;
    }
    if (stage == kVersusShortStage) {
        return kVersusShortDistance;
    }
    return distance;
}

int RaceManager::InitScene(bool withSequence) {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const unsigned sceneFlags = info.GetSceneFlags();
    Sys::Performance::ClearMemory(kPerformanceMemoryCounter);
    // A local copy: the distance, trail and competition values written below do not change the
    // play state's own setting.
    rk::SConfig config = info.GetRaceSetting();
    // Declared outside the switch because the set-up points into this buffer until rkSeqInit has
    // read it.
    qoMemoryPtr<std::uint8_t> ghost;
    switch (info.GetModeIds().current) {
    case Mode::kModeVersusRace:
        config.battle.fDistance = GetVersusDistance(info.GetRamp(), config.battle.fDistance);
        ClearTargetTrail(config);
        break;
    case Mode::kModeTargetRace:
        SetupGhostCompetitionTarget(config);
        ghost = SetTargetGhost(config);
        break;
    default:
        ClearTargetTrail(config);
        break;
    }
    if (withSequence) {
        rkSeqInit(&config);
        StartSequence();
    }
    LogPlayState();
    ghost.reset();  // The library has read the trail during rkSeqInit and keeps no pointer to it.

    int group = info.IsNight() ? Sys::Shader::kGroupNight : Sys::Shader::kGroupDay;
    // The reduced flag overrides the choice between night and day.
    if ((sceneFlags & Mode::kSceneReduced) != 0) {
        group = Sys::Shader::kGroupEdit;
    }
    Sys::Shader::LoadASync(group);
    const bool isStory = info.GetModeIds().current == Mode::kModeStoryRace;
    Sys::Shader::LinkAhead(isStory ? Sys::Shader::Drawn::StoryRace : Sys::Shader::Drawn::Race);
    Game::SceneManager::Initialize();
    return 1;
}

// Repeats the library part of InitScene. Only a target race gets special treatment; every other
// mode, versus included, keeps the distance of the race setting. The ghost buffer lives until the
// return, well past rkSeqInit.
int RaceManager::InitSequenceAgain() {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    Sys::Performance::ClearMemory(kPerformanceMemoryCounter);
    rk::SConfig config = info.GetRaceSetting();
    qoMemoryPtr<std::uint8_t> ghost;
    if (info.GetModeIds().current == Mode::kModeTargetRace) {
        SetupGhostCompetitionTarget(config);
        ghost = SetTargetGhost(config);
    } else {
        ClearTargetTrail(config);
    }
    rkSeqInit(&config);
    StartSequence();
    LogPlayState();
    return 1;
}

void RaceManager::SetupGhostCompetitionTarget(rk::SConfig& config) {
    const GhostCompetitionTargetMgr* const competition = GhostCompetitionTargetMgr::GetInstance();
    const int method = Mode::GameInfo::GetInstance().GetTargetInfo().mSelectMethod;
    // For any other selection the competition block stays as the race setting had it.
    if (competition == nullptr || (method != kGhostAppointment && method != kGhostCompetition)) {
        return;
    }
    Sys::Printf(Sys::kLogWarning, "@RaceManager::SetupGhostCompetitionTarget Start\n");
    config.target.bChampMode = true;
    config.target.champArg.bEnable = competition->GetLGCIR_Parameters2();
    Sys::Printf(Sys::kLogWarning, "IsEnable:%d\n", config.target.champArg.bEnable ? 1 : 0);
    const std::span<const float> parameters = competition->GetLGCIR_Parameters1();
    if (!parameters.empty()) {
        Sys::Printf(Sys::kLogWarning, "Param:%d\n", static_cast<int>(parameters.size()));
        for (std::size_t index = 0; index < parameters.size(); ++index) {
            // Surplus parameters are dropped with one log line. With room for 4 and 6 given,
            // indices 0 to 3 are copied and the loop ends at 4. With fewer than the room, the
            // remaining entries keep their values.
            if (index >= config.target.champArg.fArg.size()) {
                Sys::Printf(Sys::kLogWarning, "m_LGCIR_ParametersSize is over...\n");
                break;
            }
            config.target.champArg.fArg[index] = parameters[index];
            Sys::Printf(Sys::kLogWarning, "[%2d:%f]\n", static_cast<int>(index), parameters[index]);
        }
    }
    Sys::Printf(Sys::kLogWarning, "@RaceManager::SetupGhostCompetitionTarget End\n");
}

void RaceManager::Finalize(bool endSequence) {
    Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const Mode::ModeId mode = info.GetModeIds().current;
    // An ending race stores nothing: no view, result, record or mileage.
    if (mode == Mode::kModeEndingRace) {
        if (endSequence) {
            rkSeqEnd();
        }
        return;
    }
    if (rk::SMeterInfo meter; rkGetMeterInfo(&meter)) {
        Mode::UserData user = info.GetUserData();
        // The setting has two states: false for the first view, true for any other.
        user.setting.view = meter.eView != rk::EView::First;
        info.SetUserData(user);
    }
    rk::SPlayResult result;
    const bool haveResult = rkGetPlayResult(&result);
    if (haveResult) {
        info.SetPlayResult(result);
    } else {
        Sys::Printf(Sys::kLogWarning, "Game::RaceManager::Finalize() : PlayResult cannot get...\n");
    }
    if (rk::SPlayLog log; rkGetPlayLog(&log)) {
        info.SetPlayLog(log);
    } else {
        Sys::Printf(Sys::kLogWarning, "Game::RaceManager::Finalize() : PlayLog cannot get...\n");
    }

    rk::SSeqState state;
    // Like the queries above, this reads the library before its sequence is ended at the bottom.
    rkGetState(&state);
    // Taken from the stored record, so the odometer and the fields not set here carry over.
    Mode::RaceRecord record = info.GetUserData().race;
    record.mRetired = state.eState == rk::ERaceState::Retire;
    record.mTimeup = state.eState == rk::ERaceState::TimeUp;
    // Retiring and running out of time count as finished too. A race left in any other state has
    // all three flags false.
    record.mFinished = record.mRetired || record.mTimeup || state.eState == rk::ERaceState::Goal;

    if (endSequence) {
        // A race left before it had a result has driven nothing that counts.
        const int kilometres =
            haveResult ? static_cast<int>(std::trunc(result.fMileage * kMetresPerMillimetre * kKilometresPerMetre)) : 0;
        // The odometer adds up over races while the tripmeter holds this race alone: after 8.45 km
        // an odometer of 100 becomes 108 and the tripmeter 8. Fractions are lost per race, and a
        // second call with endSequence true would add the distance again.
        record.mOdometer += kilometres;
        record.mTripmeter = kilometres;
        Mode::RaceCarInfo car = info.GetRaceCarInfo(0);
        const Game::CarAura aura = Game::ReadCarAura(car.car.aura());
        // Keeps the aura's first two parts and renews the third from the odometer, so it must
        // follow the addition above.
        car.car.set_aura(Game::MakeCarAura(aura.first, aura.second, record.mOdometer));
        info.SetRaceCarInfo(0, car);
        info.SetRaceRecord(record);
        // The title checks take no arguments, so the car and the record are stored before they
        // run.
        Mode::HonorProc::CheckOtherHonor();
        Mode::HonorProc::CheckHakoneCourseHonor();
        Mode::HonorProc::AddPendingHonor();
    } else {
        // Updates the outcome flags but leaves odometer, tripmeter, aura and titles alone, so no
        // mileage is counted yet.
        info.SetRaceRecord(record);
    }

    if (mode == Mode::kModeTargetRace) {
        SaveRecordedGhost();
    } else if (endSequence) {
        rkSeqEnd();
    }
}
