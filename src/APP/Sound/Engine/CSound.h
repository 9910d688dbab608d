// One looping sample of the engine. Levels are in hundredths of a dB, from -10000 up to 0.
#pragma once

namespace Engine {

class CSound {
public:
    virtual ~CSound() = default;

    virtual bool SetVolume(int level) = 0;
    virtual bool SetFrequency(int frequency) = 0;  ///< The base frequency is the sample's own pitch.
    virtual bool KeyOn() = 0;                      ///< Silent.
    virtual bool KeyOnVolume(int level) = 0;
    virtual bool KeyOff() = 0;
    virtual int GetState() const = 0;
    virtual int GetBaseFrequency() const = 0;
};

/// Plays through a loop request id of Sys::Sound.
class CSoundImpl final : public CSound {
public:
    /// `bank` is an entry of the binding table, and so follows later bindings.
    CSoundImpl(const int& bank, int tone, int requestId) : m_bank(bank), m_niTone(tone), m_niRequestId(requestId) {}

    bool SetVolume(int level) override;
    bool SetFrequency(int frequency) override;
    bool KeyOn() override { return Start(0); }
    bool KeyOnVolume(int level) override;
    bool KeyOff() override;
    int GetState() const override { return 0; }
    int GetBaseFrequency() const override { return 65536; }

private:
    bool Start(float volume);

    const int& m_bank;
    int m_niTone;
    int m_niRequestId;
    bool m_bKeyedOn = false;
};

}  // namespace Engine
