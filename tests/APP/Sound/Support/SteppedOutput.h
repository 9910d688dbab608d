// Lets a test hear the sound library, block by block and without real time.
#pragma once

#include <functional>

#include "sound/qoSound2.h"
#include "tools/Sound/Writer/SoundWriter.h"

struct SteppedDriver;

namespace test {

/// What came out, by speaker; 1 is full scale.
struct Heard {
    std::array<std::vector<float>, QO::Sound2::kSpeakerCount> speakers;

    float Peak(int speaker) const;
    float Hertz(int speaker) const;  ///< From the rising zero crossings.
    int Loudest() const;
};

/// Puts the stepped driver into the working directory as ./qsAdrv.dll. The mixer then only runs inside these calls.
class SteppedOutput {
public:
    SteppedOutput();
    /// Lets go of the driver, so that the next load of ./qsAdrv.dll, whatever the working directory holds then, does
    /// not find this one still loaded under that name.
    ~SteppedOutput();
    SteppedOutput(const SteppedOutput&) = delete;
    SteppedOutput& operator=(const SteppedOutput&) = delete;

    /// Mixes this many blocks of 256 frames. A block is heard one block after it was mixed.
    Heard Mix(int blocks);

    /// For calls that wait for the mixer: stopping a voice, freeing a bank, ending the library.
    void WhileRunning(const std::function<void()>& calls);

private:
    void* m_pModule;
    SteppedDriver* m_pDriver;
};

/// No headroom; buses 1 and 2 under the master and 3 under 1; four effect buses; group 0 for all; five output modes.
tools::SoundConfig PlainSoundConfig();

/// A tenth of a second of a looping sine.
tools::SoundTone SineTone(float hertz, float amplitude = 0.5f, uint32_t sampleRate = 48000);

}  // namespace test
