#include "APP/Sound/Library/Mixer/kvusCore.h"
#include "bench/Support/Figure.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Sound/Support/SteppedOutput.h"

namespace {

/// The mixer's own average for a block in which every voice is resampled and sent to the reverb.
double MixPeriodPercent() {
    const rig::ScratchDirectory directory;
    test::SteppedOutput output;
    tools::SoundTone tone = test::SineTone(440, 0.01f, 44100);
    tone.parameters.sendDecibel = -6;
    common::Bytes bank = WriteSoundBank(1, std::span(&tone, 1));

    qoSound2Init(WriteSoundConfig(test::PlainSoundConfig()));
    qoSound2BankRegister(bank, nullptr);
    for (int voice = 0; voice < qoSound2GetVoiceMax(); ++voice) {
        qoSound2Handle handle = 0;
        qoSound2KeySetOnHandle(0, 0, 1, voice * 2, voice * 5 - 400, &handle);
    }
    output.Mix(1000);
    const double percent = 100.0 * kvusCoreGetAverageBlockTime() / kvus::kBlockTime.count();
    output.WhileRunning(qoSound2Term);
    return percent;
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("mix_period_percent", "%", MixPeriodPercent);
}
