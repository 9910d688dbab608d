// A running sound library whose output the test steps and hears.
#pragma once

#include <gmock/gmock.h>

#include <list>

#include "tests/APP/Sound/Support/SteppedOutput.h"
#include "tests/Support/TestSupport.h"

class SoundLibrary : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qoSound2Init(tools::WriteSoundConfig(test::PlainSoundConfig())), QO::Sound2::kOk);
        ASSERT_EQ(qoSound2_3DInit(tools::WriteSound3DConfig({}, {})), QO::Sound2::kOk);
    }

    void TearDown() override {
        m_output.WhileRunning([] {
            qoSound2StreamTerm();
            qoSound2_3DTerm();
            qoSound2Term();
        });
    }

    void Configure(const tools::SoundConfig& config) {
        ASSERT_EQ(qoSound2SetConfig(WriteSoundConfig(config)), QO::Sound2::kOk);
    }

    /// The first bank gets slot 0.
    void Register(const std::vector<tools::SoundTone>& tones, uint32_t id = 1) {
        ASSERT_EQ(qoSound2BankRegister(m_images.emplace_back(WriteSoundBank(id, tones)), nullptr), QO::Sound2::kOk);
    }

    qoSound2Handle KeyOn(int tone) {
        qoSound2Handle handle = 0;
        EXPECT_EQ(qoSound2KeyOnHandle(0, tone, &handle), QO::Sound2::kOk);
        return handle;
    }

    /// Frames of the game: an update of 16 ms and three blocks each.
    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            qoSound2Update(16);
            m_output.Mix(3);
        }
    }

    /// The output once the last change has come through.
    test::Heard Listen() {
        Step();
        return m_output.Mix(16);
    }

    test::ScratchDirectory m_directory;
    test::SteppedOutput m_output;
    std::list<common::Bytes> m_images;
};
