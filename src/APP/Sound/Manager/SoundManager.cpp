/*
 * Holds the single sound manager and joins the sound service, the engine model, the music and the
 * race sounds. Initialize starts the service and creates the instance, and update then steps them
 * all in each frame. Banks load in the background, so a race asks for them, polls the ready
 * functions and only then starts the player, the rivals and the traffic. m_requested remembers
 * which loads were accepted, and volume setters only store values, which update sends to the buses
 * when they change the level.
 */
#include "APP/Sound/Manager/SoundManager.h"

#include <utility>

#include "APP/Sound/Engine/EngineSound.h"
#include "APP/Sound/Manager/BgmTable.h"
#include "APP/Sound/Manager/RaceSounds.h"
#include "APP/System/Data/Random.h"
#include "APP/System/File/FilePack.h"
#include "APP/System/Log/Log.h"
#include "common/Text.h"
#include "platform/SoundDriver/qsAdrv.h"

using QO::Sound2::IsIndex;
using Sys::kLogError;
using Sys::kLogInfo;
using Sys::Printf;
using Sys::Utility::FilePack;

namespace {

constexpr int kRequestIdCount = 32;
// The last of the 32 request ids, above those that the race loops use.
constexpr int kSystemLoopId = 31;
constexpr int kPlayerCount = 2;
constexpr int kReverbFadeMs = 10;

// Indexed by SoundBank, so the order must follow that enum. The first two entries have no file.
constexpr const char* kBankPaths[kSoundBankCount] = {
    nullptr,
    nullptr,
    "sim:data/SOUND/SYSTEM.qob",
    "sim:data/SOUND/RACE.qob",
    "sim:data/SOUND/MISSFIRE.qob",
    "sim:data/SOUND/OTHERCAR.qob",
    "sim:data/SOUND/RIVALCAR.qob",
    "sim:data/SOUND/ENGINE.qob",
};

struct RaceBank {
    SoundBank bank;
    const char* loadFailure;
    const char* unloadFailure;
};

constexpr RaceBank kRaceBanks[] = {
    {kRaceBank, "SoundManager::loadRaceBank() : Load RACE.qob Failed...\n",
     "SoundManager::unloadRaceBank() : Unload RACE.qob Failed...\n"},
    {kRivalCarBank, "SoundManager::loadRaceBank() : Load RIVALCAR.qob Failed...\n",
     "SoundManager::unloadRaceBank() : Unload RIVALCAR.qob Failed...\n"},
    {kOtherCarBank, "SoundManager::loadRaceBank() : Load OTHERCAR.qob Failed...\n",
     "SoundManager::unloadRaceBank() : Unload OTHERCAR.qob Failed...\n"},
};

struct BusLevel {
    int bus;
    float (Volumes::*decibel)() const;
};

// A row's position is also its index in m_sentDecibels, so that array needs a place for each row.
constexpr BusLevel kBusLevels[] = {
    {1, &Volumes::MusicDecibel}, {2, &Volumes::EffectDecibel}, {4, &Volumes::UserEffectDecibel}};

/// The balance of the cabinet's speakers.
struct Trim {
    qsAdrvControls::Control control;
    double share;
};

constexpr Trim kTrims[] = {
    {qsAdrvControls::kMaster, 1},      {qsAdrvControls::kPcm, 1},          {qsAdrvControls::kFront, 0.94},
    {qsAdrvControls::kSurround, 0.71}, {qsAdrvControls::kLowFrequency, 1},
};

SoundManager* g_pInstance = nullptr;

// Logs a failure but still returns the reader, so a bad file does not end the start here; the
// service gets whatever bytes the reader has.
std::shared_ptr<FilePack> LoadConfig(const char* path, const char* failureLine) {
    std::shared_ptr<FilePack> file = FilePack::CreateReader(path, FilePack::Mode::Sync);
    if (file->IsError()) {
        Printf(kLogError, "%s", failureLine);
    }
    return file;
}

bool StartSoundService() {
    const auto config = LoadConfig("sim:data/SOUND/config.bin", "failed sound config.bin load\n");
    const auto config3D = LoadConfig("sim:data/SOUND/config_3d.bin", "failed sound config3d.bin load\n");
    if (!Sys::Sound::Initialize({kSoundBankCount, kRequestIdCount, 1, config->GetBytes(), config3D->GetBytes()})) {
        return false;
    }
    // Needs the running service. Each share is taken of the control's own maximum: surround with a
    // maximum of 100 is set to 71 on both sides.
    for (const Trim& trim : kTrims) {
        const auto value = static_cast<uint32_t>(qoSound2GetHwMixerMax(trim.control) * trim.share);
        qoSound2SetHwMixer(trim.control, value, value);
    }
    return true;
}

template <typename T>
bool SetVolume(T& setting, T value, T highest, const char* changeFormat) {
    // Written as a negated range test so that a float that is not a number is refused too. A
    // refused value leaves the setting as it was.
    if (!(value >= 0 && value <= highest)) {
        return false;
    }
    if (std::exchange(setting, value) != value) {
        Printf(kLogInfo, changeFormat, value);
    }
    return true;
}

int FirstBgmOf(int type) {
    // The types lie end to end in the table, and kBgmTypeEnds holds the id after each type's last.
    // If the ends were 10 and 15, type 1 would start at 10.
    return type == 0 ? 0 : kBgmTypeEnds[type - 1];
}

}  // namespace

bool SoundManager::Initialize() {
    // A second call changes nothing and answers true; a service that fails to start answers false.
    if (g_pInstance || !StartSoundService()) {
        return g_pInstance != nullptr;
    }
    if (!Engine::InitializeSound()) {
        Printf(kLogError, "Engine::InitializeSound() failed!\n");
        return false;
    }
    g_pInstance = new (std::nothrow) SoundManager(*Sys::Sound::GetInstance());
    if (!g_pInstance) {
        Printf(kLogError, "SoundManager::Initialize() : failed construct SoundManager\n");
        return false;
    }
    g_pInstance->LoadBank(kSystemBank);
    g_pInstance->setReverb(false);
    Printf(kLogInfo, "SoundManager::Initialize() : finish\n");
    return true;
}

void SoundManager::Finalize() {
    if (!g_pInstance) {
        Printf(kLogError, "SoundManager::Finalize() : It has not been generated yet\n");
    } else if (!g_pInstance->m_sound.isBankLoading(kSystemBank) && !g_pInstance->m_sound.unloadBank(kSystemBank)) {
        Printf(kLogError, "SoundManager::Finalize() : unload SystemBank Error!!\n");
    }
    // The manager goes before the service, because it holds a reference to Sys::Sound and its
    // destructor still releases the engine.
    delete std::exchange(g_pInstance, nullptr);
    // The service is up even when the manager could not be made, and its threads must end.
    Sys::Sound::Finalize();
}

SoundManager* SoundManager::GetInstance() {
    // Logs and answers null before Initialize has succeeded and after Finalize, so a caller must
    // be ready for null.
    if (!g_pInstance) {
        Printf(kLogError, "SoundManager::GetInstance() : It has not been generated yet\n");
    }
    return g_pInstance;
}

SoundManager::SoundManager(Sys::Sound& sound) : m_sound(sound), m_pRace(std::make_unique<RaceSounds>(*this, sound)) {}

SoundManager::~SoundManager() {
    Engine::EngSndRelease(0);
}

void SoundManager::SetRaceSource(const RaceSoundSource& source) {
    m_pRace->SetSource(source);
}

void SoundManager::update() {
    m_sound.update();
    // Comes before the music, so a piece that starts in this frame starts at the current bus
    // level.
    UpdateBusLevels();
    m_music.Update();
    m_pRace->Update(m_queries.accelerator() > 0);
}

void SoundManager::UpdateBusLevels() {
    for (size_t i = 0; i < std::size(kBusLevels); ++i) {
        const float decibel = (m_volumes.*kBusLevels[i].decibel)();
        // The level is noted before it is sent. An unchanged level costs no call, and a failed one
        // is logged once and not sent again until the level changes.
        if (std::exchange(m_sentDecibels[i], decibel) != decibel &&
            qoSound2BusSetVol(kBusLevels[i].bus, decibel) != QO::Sound2::kOk) {
            Printf(Sys::kLogWarning, "SoundManager::update() : BusSetVol Failed!\n");
        }
    }
}

/// A load that a race left behind, by ending before it had arrived, serves the next race.
bool SoundManager::LoadBank(SoundBank bank) {
    // Records whether the load was accepted and answers the same. HaveArrived relies on this,
    // since a bank that was never asked for is not loading either.
    return m_requested[bank] = m_sound.isBankLoading(bank) || m_sound.loadBank(bank, kBankPaths[bank]);
}

bool SoundManager::HaveArrived(std::initializer_list<SoundBank> banks) const {
    return std::all_of(banks.begin(), banks.end(),
                       [this](SoundBank bank) { return m_requested[bank] && !m_sound.isBankLoading(bank); });
}

bool SoundManager::loadRaceBank() {
    for (const RaceBank& race : kRaceBanks) {
        // Stops at the first failure. Banks accepted before it stay requested, and unloadRaceBank
        // goes through all three.
        if (!LoadBank(race.bank)) {
            Printf(kLogError, "%s", race.loadFailure);
            return false;
        }
    }
    return true;
}

bool SoundManager::unloadRaceBank() {
    bool unloaded = true;
    for (const RaceBank& race : kRaceBanks) {
        // Cleared before the unload and whatever its result, so isRaceBankReady answers false from
        // here on. One failure does not keep the other banks from being unloaded.
        m_requested[race.bank] = false;
        if (!m_sound.unloadBank(race.bank)) {
            Printf(kLogError, "%s", race.unloadFailure);
            unloaded = false;
        }
    }
    return unloaded;
}

bool SoundManager::isRaceBankReady() const {
    return HaveArrived({kRaceBank, kRivalCarBank, kOtherCarBank});
}

bool SoundManager::loadEngineBank(int player) {
    // The number is only checked: both players share the same two banks.
    if (!IsIndex(player, kPlayerCount)) {
        Printf(kLogError, "SoundManager::loadEngineBank() : Invalid player no %d\n", player);
        return false;
    }
    // Notes that the banks were asked for, not that they are there. startPlayerEngineCtrl checks
    // for their arrival itself.
    m_bEngineBankLoaded = true;
    // Kept in a variable so that the misfire bank is requested even when the engine bank fails.
    const bool engine = LoadBank(kEngineBank);
    return LoadBank(kMisfireBank) && engine;
}

bool SoundManager::unloadEngineBank() {
    // Both unloads run before their results are joined, so a failure of the first does not skip
    // the second.
    const bool engine = m_sound.unloadBank(kEngineBank);
    const bool misfire = m_sound.unloadBank(kMisfireBank);
    Engine::EngSndUnbindBank(Engine::kEngineBank);
    Engine::EngSndUnbindBank(Engine::kMisfireBank);
    m_requested[kEngineBank] = m_requested[kMisfireBank] = m_bEngineBankLoaded = false;
    return engine && misfire;
}

bool SoundManager::isEngineBankReady(int player) {
    // A number past the last player is answered as ready without a look at the banks.
    if (player >= kPlayerCount) {
        return true;
    }
    // More than a question: once both banks have arrived, it binds them to the engine model. The
    // order of the tests keeps a bank from being bound while it is still loading.
    return HaveArrived({kEngineBank, kMisfireBank}) && Engine::EngSndBindBank(Engine::kEngineBank, kEngineBank) &&
           Engine::EngSndBindBank(Engine::kMisfireBank, kMisfireBank);
}

bool SoundManager::playSeEx(int bank, int tone, float volume, float pan, int pitch) {
    return m_sound.playSe(bank, tone, volume, pan, pitch);
}

bool SoundManager::playSeExHandle(int bank, int tone, float volume, float pan, int pitch, qoSound2Handle* handle) {
    return m_sound.playSe(bank, tone, volume, pan, pitch, handle);
}

bool SoundManager::playSeLoopEx(int bank, int tone, float volume, float pan, int pitch, int requestId) {
    return m_sound.playSeLoop(bank, tone, volume, pan, pitch, requestId);
}

bool SoundManager::playSystemLoop(int bank, int tone, float volume) {
    // The system loop has one request id, so the old loop must end before a new one can take it.
    stopSystemLoop();
    return playSeLoopEx(bank, tone, volume, 0, 0, kSystemLoopId);
}

bool SoundManager::stopSystemLoop() {
    return stopSeLoop(kSystemLoopId);
}

bool SoundManager::stopAllSeLoop() {
    // Covers all ids, so the system loop ends along with the race loops.
    for (int id = 0; id < kRequestIdCount; ++id) {
        stopSeLoop(id);
    }
    return true;
}

void SoundManager::ctrlSeLoop(int bank, int tone, int requestId, float volume, int pitch) {
    // Called in each frame for the same id, to start the loop and to steer it. The result is not
    // looked at, because the voice found below decides whether there is anything to adjust.
    m_sound.playSeLoop(bank, tone, volume, 0, pitch, requestId);
    const qoSound2Handle voice = m_sound.GetSeLoopVoice(requestId);
    if (voice == Sys::Sound::kNoVoice) {
        return;
    }
    if (const qoSound2Result result = qoSound2SetVolPanPitch(voice, volume, 0, pitch); result != QO::Sound2::kOk) {
        Printf(kLogError, "SoundManager::ctrlSeLoop() error : Failed call qoSound2SetVolPanPitch() %08x\n", result);
    }
}

bool SoundManager::ctrl3DSeLoop(int bank, int tone, int requestId, float volume, int pitch,
                                const qoSound2Vector& position, const qoSound2Vector& velocity) {
    // The update is tried only when the play call answers true, and it carries the volume and
    // pitch, which the play call does not take.
    return m_sound.play3DSeLoop(bank, tone, requestId, position, velocity, 0) &&
           m_sound.update3DSeLoop(requestId, volume, pitch, position, velocity, 0);
}

/// Effect bus 0 is left alone.
void SoundManager::setReverb(bool on) {
    for (int fxBus = 1; fxBus < QO::Sound2::kFxBusMax; ++fxBus) {
        // Turning the reverb on means unmuting its buses. A bus that fails is logged and the loop
        // goes on with the next.
        if (on && qoSound2FxBusMuteOff(fxBus, kReverbFadeMs) != QO::Sound2::kOk) {
            Printf(kLogError, "SoundManager::setReverb() : FxBus %d MuteOff Failed!!\n", fxBus);
        } else if (!on && qoSound2FxBusMuteOn(fxBus, kReverbFadeMs) != QO::Sound2::kOk) {
            Printf(kLogError, "SoundManager::setReverb() : FxBus %d MuteOn Failed!!\n", fxBus);
        }
    }
}

bool SoundManager::SetVolumeMode(int mode) {
    return SetVolume<int>(m_volumes.mode, mode, kVolumeEvent, "SoundManager::SetVolumeMode():mode %d\n");
}

bool SoundManager::SetVolumeGame(int volume) {
    return SetVolume(m_volumes.game, volume, Volumes::kMaxOperatorVolume, "SoundManager::SetVolumeGame():vol %d\n");
}

bool SoundManager::SetVolumeAttract(int volume) {
    return SetVolume(m_volumes.attract, volume, Volumes::kMaxOperatorVolume,
                     "SoundManager::SetVolumeAttract():vol %d\n");
}

bool SoundManager::SetVolumeUserBGM(int volume) {
    return SetVolume(m_volumes.userBGM, volume, Volumes::kMaxUserVolume, "SoundManager::SetVolumeUserBGM():vol %d\n");
}

bool SoundManager::SetVolumeUserSE(int volume) {
    return SetVolume(m_volumes.userSE, volume, Volumes::kMaxUserVolume, "SoundManager::SetVolumeUserSE():vol %d\n");
}

bool SoundManager::SetVolumeEventBGM(float volume) {
    // A linear value from 0 to 1, both included, unlike the whole-number steps of the other
    // volumes.
    return SetVolume(m_volumes.eventBGM, volume, 1.0f, "SoundManager::SetVolumeEventBGM():vol %f\n");
}

bool SoundManager::ResetVolumeUser() {
    // The defaults come from a fresh Volumes, so they are kept in one place. Mode, operator and
    // event volumes are not touched.
    m_volumes.userBGM = Volumes().userBGM;
    m_volumes.userSE = Volumes().userSE;
    return true;
}

int SoundManager::GetBGMNum(int type) {
    if (!IsIndex(type, kBgmTypeCount)) {
        Printf(kLogError, "SoundManager::GetBGMNum():type error %d\n", type);
        return 0;
    }
    return kBgmTypeEnds[type] - FirstBgmOf(type);
}

int SoundManager::GetBGMEnd(int type) {
    if (!IsIndex(type, kBgmTypeCount)) {
        Printf(kLogError, "SoundManager::GetBGMEnd():type error %d\n", type);
        // An unknown type answers the end of the whole table here, where GetBGMNum answers 0.
        return kBgmCount;
    }
    return kBgmTypeEnds[type];
}

int SoundManager::GetBGMID(int type, int index) {
    if (!IsIndex(type, kBgmTypeCount)) {
        Printf(kLogError, "SoundManager::GetBGMID():type error %d\n", type);
        return 0;
    }
    if (!IsIndex(index, GetBGMNum(type))) {
        Printf(kLogError, "SoundManager::GetBGMID():index error %d\n", index);
        return 0;
    }
    // If type 1 started at id 10, its index 2 would be id 12.
    return FirstBgmOf(type) + index;
}

int SoundManager::GetRandomBGMID() {
    // Draws from all the types that lie before kSystemMovieBgm, so a type added ahead of it joins
    // the draw.
    return Sys::Utility::Random::Create(0, FirstBgmOf(kSystemMovieBgm) - 1).Next();
}

int SoundManager::GetRandomMovieBGMID() {
    return Sys::Utility::Random::Create(FirstBgmOf(kSystemMovieBgm), kBgmTypeEnds[kSystemMovieBgm] - 1).Next();
}

BGMInfo SoundManager::GetBGMInfo(int id) const {
    // Starts with a type that is out of range on purpose: an id that nothing below recognises
    // fails the last check, is logged and becomes kSystemBgm.
    BGMInfo info{common::FormatMessageText("No BGM... %d", {id}), kBgmTypeCount};
    if (IsIndex(id, kBgmCount)) {
        info.title = kBgmRows[id].title;
        // Finds the first end above the id. With ends of 10 and 15, id 9 is type 0 and id 10 is
        // type 1.
        info.type = std::upper_bound(kBgmTypeEnds.begin(), kBgmTypeEnds.end(), id) - kBgmTypeEnds.begin();
    }
    if (id == kBgmNone || id == kBgmRandom) {
        // Replaces only the type; the title stays as set above. The user's type comes from outside
        // and so passes through the range check too.
        info.type = id == kBgmNone ? int{kSystemBgm} : m_queries.userBgmType();
    }
    if (!IsIndex(info.type, kBgmTypeCount)) {
        // The exchange hands the bad type to the log and puts kSystemBgm in its place in one step.
        Printf(kLogError, "SoundManager::GetBGMInfo():bgm type is over %d\n", std::exchange(info.type, kSystemBgm));
    }
    return info;
}

bool SoundManager::startPlayerEngineCtrl(int player, int carType, int tuneLevel, int valveType, int useRev,
                                         bool force) {
    // force stands in for an earlier loadEngineBank, but the banks must still have arrived to pass
    // the next test.
    if (!IsIndex(player, kPlayerCount) || !(force || m_bEngineBankLoaded)) {
        return false;
    }
    // This call also binds the banks, so it must come before StartPlayer loads the engine.
    if (!isEngineBankReady(player)) {
        Printf(kLogError, "SoundManager::startPlayerEngineCtrl() : Bank is not Ready...\n");
        return false;
    }
    m_pRace->StartPlayer(carType, tuneLevel, valveType, useRev);
    return true;
}

bool SoundManager::startRivalEngineCtrl(int rival, int carType) {
    if (!IsIndex(rival, RaceSounds::kRivalCount)) {
        return false;
    }
    // Asks the sound service itself, so the rival bank counts however it was loaded.
    if (!m_sound.readyBank(kRivalCarBank)) {
        Printf(kLogError, "SoundManager::startRivalEngineCtrl() : Bank is not Ready...\n");
        return false;
    }
    m_pRace->StartRival(rival, carType);
    Printf(kLogInfo, "SoundManager::startRivalEngineCtrl() : Start Rival[%d] CarType=%d\n", rival, carType);
    return true;
}

bool SoundManager::startOtherEngineCtrl() {
    if (!m_sound.readyBank(kOtherCarBank)) {
        Printf(kLogError, "SoundManager::startOtherEngineCtrl() : Bank is not Ready...\n");
        return false;
    }
    m_pRace->StartTraffic();
    return true;
}

bool SoundManager::stopPlayerEngineCtrl(int player) {
    if (!IsIndex(player, kPlayerCount)) {
        return false;
    }
    m_pRace->StopPlayer();
    // After a stop, the next start needs loadEngineBank again, or force, even though the banks are
    // not unloaded here.
    m_bEngineBankLoaded = false;
    return true;
}

bool SoundManager::stopRivalEngineCtrl(int rival) {
    if (!IsIndex(rival, RaceSounds::kRivalCount)) {
        return false;
    }
    m_pRace->StopRival(rival);
    return true;
}

bool SoundManager::stopOtherEngineCtrl() {
    m_pRace->StopTraffic();
    return true;
}
