// Turns a race's sound data into sound: the player's engine, loops and one-shots, and the other cars in 3D.
#pragma once

#include "APP/Sound/Manager/RaceSoundSource.h"
#include "APP/System/Sound/Sound.h"

class SoundManager;

/// Stopping only silences a loop: its request id stays busy until SoundManager::stopAllSeLoop.
class RaceSounds {
public:
    static constexpr int kRivalCount = 3;

    RaceSounds(SoundManager& manager, Sys::Sound& sound) : m_manager(manager), m_sound(sound) {}

    void SetSource(const RaceSoundSource& source) { m_source = source; }

    void StartPlayer(int carType, int tuneLevel, int valveType, int useRev);
    void StopPlayer();
    void StartRival(int rival, int carType);
    void StopRival(int rival);
    void StartTraffic() { m_bTraffic = true; }
    void StopTraffic();

    void Update(bool isPedalDown);

private:
    static constexpr int kCarSlots = 3;
    static constexpr int kTruckSlots = 2;

    struct Player {
        bool active = false;
        int valveType = 0;  ///< The tone of the blow-off valve.
        int useRev = 0;     ///< Not 0: the limiter's loop is heard.
        int brakeType = 0;
        bool hasAccelerated = false;
    };

    struct OneShot {
        qoSound2Handle voice = Sys::Sound::kNoVoice;
        bool wasTriggered = false;
    };

    struct Rival {
        bool active = false;
        int carType = 0;
        rk::SSoundRival engine;
    };

    void ctrlPlayerEngine(const rk::SEngineSoundState& state, bool isPedalDown);
    void ctrlPlayerLoopSe(const rk::SEngineSoundState& state);
    void ctrlPlayerOneShotSe(const rk::SEngineSoundState& state);
    void ctrlRivalEngine(int index);
    void ctrlOtherEngine();
    void SilenceTraffic();
    void PlayTraffic();
    void PlayCar(int bank, int tone, int requestId, const rk::SSoundRival& engine);

    SoundManager& m_manager;
    Sys::Sound& m_sound;
    RaceSoundSource m_source;
    Player m_player;
    std::array<OneShot, rk::SEngineSoundState::kOneShotNum> m_oneShots;
    std::array<Rival, kRivalCount> m_rivals;
    bool m_bTraffic = false;
    std::array<rk::SSoundTraffic, kCarSlots + kTruckSlots> m_traffic;
};
