// The game's one way to sound: effects, music, volumes and the sounds of a race. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "APP/Sound/Manager/Music.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/Sound/Manager/Volumes.h"

class RaceSounds;
struct RaceSoundSource;

struct BGMInfo {
    std::string title;
    int type = kSystemBgm;
};

class SoundManager {
public:
    /// What the manager asks of the game above it. The start-up code fills these in.
    struct GameQueries {
        std::function<float()> accelerator = [] { return 0.0f; };  ///< The pedal, 0 to 1.
        std::function<int()> userBgmType = [] { return 0; };       ///< The music that the player has chosen.
    };

    /// False, and there is no manager, without the engine-sound tables.
    static bool Initialize();
    static void Finalize();
    static SoundManager* GetInstance();

    explicit SoundManager(Sys::Sound& sound);
    ~SoundManager();

    void SetGameQueries(GameQueries queries) { m_queries = std::move(queries); }
    void SetRaceSource(const RaceSoundSource& source);  ///< In place of the race library.

    void update();  ///< Once a frame.

    // Banks. One that is missing or damaged is logged and stays silent; it does not hold up the race.

    bool loadRaceBank();
    bool unloadRaceBank();
    bool isRaceBankReady() const;
    bool loadEngineBank(int player);
    bool unloadEngineBank();
    bool isEngineBankReady(int player);

    // Effects. A loop plays under a request id, 0 to 31, until it is stopped; a busy id keeps its tone.

    bool playSe(int bank, int tone) { return m_sound.playSe(bank, tone); }
    bool playSeHandle(int bank, int tone, qoSound2Handle* handle) { return m_sound.playSe(bank, tone, handle); }
    bool playSeEx(int bank, int tone, float volume, float pan, int pitch);
    bool playSeExHandle(int bank, int tone, float volume, float pan, int pitch, qoSound2Handle* handle);
    bool playSeLoop(int bank, int tone, int requestId) { return m_sound.playSeLoop(bank, tone, requestId); }
    bool playSeLoopEx(int bank, int tone, float volume, float pan, int pitch, int requestId);
    bool stopSeLoop(int requestId) { return m_sound.stopSeLoop(requestId); }
    bool playSystemLoop(int bank, int tone, float volume);  ///< Replaces the one before.
    bool stopSystemLoop();
    bool stopAllSeLoop();

    /// Every frame: starts the loop if need be, and keeps it at these values.
    void ctrlSeLoop(int bank, int tone, int requestId, float volume, int pitch);
    bool ctrl3DSeLoop(int bank, int tone, int requestId, float volume, int pitch, const qoSound2Vector& position,
                      const qoSound2Vector& velocity);

    void setReverb(bool on);

    // Volumes. A value out of range is refused.

    const Volumes& GetVolumes() const { return m_volumes; }
    bool SetVolumeMode(int mode);
    bool SetVolumeGame(int volume);
    bool SetVolumeAttract(int volume);
    bool SetVolumeUserBGM(int volume);
    bool SetVolumeUserSE(int volume);
    bool SetVolumeEventBGM(float volume);
    bool ResetVolumeUser();

    // Music.

    /// Starts the piece, after fading out another. False when it plays already.
    bool playBGM(int id, int fadeMs) { return m_music.Play(id, fadeMs); }
    bool stopBGM(int fadeMs) { return m_music.Stop(fadeMs); }
    /// Three seconds of a piece; then the one before starts again.
    bool playPreviewBGM(int id) { return m_music.StartPreview(id); }
    bool stopPreviewBGM() { return m_music.StopPreview(); }
    bool isBGMRequested(int id) const { return m_music.IsRequested(id); }

    static int GetBGMNum(int type);
    static int GetBGMEnd(int type);  ///< The first id after the type.
    static int GetBGMID(int type, int index);
    static int GetRandomBGMID();  ///< Any but the movies'.
    static int GetRandomMovieBGMID();
    BGMInfo GetBGMInfo(int id) const;

    // A race: load the banks, wait until they are ready, start; later stop, stopAllSeLoop and unload.

    /// Unless `force` is set, loadEngineBank must have been called.
    bool startPlayerEngineCtrl(int player, int carType, int tuneLevel, int valveType, int useRev, bool force);
    bool startRivalEngineCtrl(int rival, int carType);
    bool startOtherEngineCtrl();
    bool stopPlayerEngineCtrl(int player);
    bool stopRivalEngineCtrl(int rival);
    bool stopOtherEngineCtrl();

private:
    void UpdateBusLevels();
    bool LoadBank(SoundBank bank);
    bool HaveArrived(std::initializer_list<SoundBank> banks) const;

    Sys::Sound& m_sound;
    GameQueries m_queries;
    Volumes m_volumes;
    std::array<float, 3> m_sentDecibels = {};
    Music m_music{m_sound};
    std::unique_ptr<RaceSounds> m_pRace;
    std::array<bool, kSoundBankCount> m_requested = {};
    bool m_bEngineBankLoaded = false;
};
