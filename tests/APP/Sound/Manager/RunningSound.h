// The sound manager on the starter sound, with an output that the test steps and hears.
#pragma once

#include <gmock/gmock.h>

#include "APP/Sound/Manager/SoundManager.h"
#include "tests/APP/Sound/Support/SteppedOutput.h"
#include "tests/Support/TestSupport.h"

/// Needs the file service, on a scratch directory. A test may replace the files of data/SOUND before it uses them.
class RunningSound {
public:
    RunningSound() {
        rig::LinkTree(test::BuildPath("tree/data/SOUND"), "data/SOUND");
        EXPECT_TRUE(SoundManager::Initialize());
        StepUntil([] { return Sys::Sound::GetInstance()->readyBank(kSystemBank); });
    }
    ~RunningSound() { output.WhileRunning(SoundManager::Finalize); }

    SoundManager* operator->() const { return SoundManager::GetInstance(); }

    static void Replace(const std::filesystem::path& file, common::ByteSpan bytes) {
        std::filesystem::remove("data/SOUND" / file);
        test::WriteFile("data/SOUND" / file, bytes);
    }

    /// A steady tone in place of a piece of music.
    static void ReplaceMusic(const std::string& name, float hertz) {
        tools::SoundTone tone = test::SineTone(hertz);
        tone.parameters.bus = 1;
        Replace("BGM/" + name + ".qob", WriteSoundBank(0, std::span(&tone, 1)));
    }

    /// Frames of the game, three blocks each.
    void Step(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            (*this)->update();
            output.Mix(3);
        }
    }

    /// For what other threads bring about.
    void StepUntil(const std::function<bool()>& condition) {
        EXPECT_TRUE(test::WaitUntil([&] {
            Step(1);
            return condition();
        }));
    }

    test::Heard Listen(int blocks = 16) {
        Step(2);
        return output.Mix(blocks);
    }

    /// The pitch of the music, once its stream has started.
    float HearMusic() {
        EXPECT_TRUE(test::WaitUntil([] {
            return qoSound2StreamGetBufferedTime(0) > 500 && qoSound2StreamGetState(0) == kqoSound2StreamPlaying;
        }));
        output.Mix(4);
        return output.Mix(16).Hertz(QO::Sound2::kFrontLeft);
    }

    test::SteppedOutput output;
};
