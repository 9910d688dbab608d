// Sound, the fade, the lamps and the other devices.
#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/Commands/BuiltIns.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"

namespace {

// Used for both playBGM and stopBGM, so a change here alters how music comes in and how it goes
// out.
constexpr int kMusicFadeMs = 350;

}  // namespace

// A negative number from GetSENo means that there is no such tone, and the line then passes in
// silence.
void LayoutScript::BuiltIns::PlayNamedTone() {
    if (const int tone = GetSENo(Text(1)); tone >= 0) {
        m_script.PlaySE(tone);
    }
}

void LayoutScript::BuiltIns::PlayLoopOfBank() {
    // The log takes the arguments as text, so it shows what the script wrote and not the numbers
    // made of it.
    Sys::Printf(Sys::kLogInfoD, "NowLine:%d Arg1:%s Arg2:%s Arg3:%s\n", m_script.m_nowLine, Text(1).c_str(),
                Text(2).c_str(), Text(3).c_str());
    m_script.PlaySELoopOfBank(Number(1), Number(2), Number(3));
}

void LayoutScript::BuiltIns::StopLoop() {
    Sys::Printf(Sys::kLogInfoD, "NowLine:%d Arg:%s\n", m_script.m_nowLine, Text(1).c_str());
    m_script.StopSELoop(Number(1));
}

void LayoutScript::BuiltIns::StartSoundCycle() {
    // A cycle of about a second or less sounds in this very frame.
    constexpr int kHeadStart = 60;

    if (const int tone = GetSENo(Text(1)); tone >= 0) {
        // Replaces the whole cycle, so a second command starts the count anew. An unknown tone
        // leaves the running cycle as it was.
        m_run.soundCycle = {.on = true, .tone = tone, .period = Number(2), .frames = kHeadStart};
    }
}

void LayoutScript::BuiltIns::PlayMusic() {
    // The id is the word's place in kMusicKinds: "vs" gives 4. An unknown word gives -1, and the
    // music that is playing goes on.
    const int id = script::FindWord(script::kMusicKinds, Text(1));
    if (SoundManager* manager = id >= 0 ? SoundManager::GetInstance() : nullptr) {
        manager->playBGM(id, kMusicFadeMs);
    }
}

void LayoutScript::BuiltIns::StopMusic() {
    if (SoundManager* manager = SoundManager::GetInstance()) {
        manager->stopBGM(kMusicFadeMs);
    }
}

/// A started fade owes nothing to the one before it, so the first four kinds are just the four types.
bool LayoutScript::BuiltIns::Fade() {
    // The first call starts the fade; the later ones only ask whether it has ended.
    if (!Enter()) {
        return Sys::Fade::IsEnd();
    }
    const int kind = script::FindWord(script::kFadeKinds, Text(1));
    // An unknown word ends the line at once, or the script would wait for a fade that was not
    // started.
    if (kind < 0) {
        return true;
    }
    if (static_cast<unsigned>(kind) < Sys::Fade::kTypeCount) {
        Sys::Fade::StartFade(kind);
    } else {
        Sys::Fade::SetFade(Sys::Fade::kBlackIn);
    }
    // The number is the word's own, but the name is looked up by the type that the fade now has.
    // For SET_BLACKIN the log therefore shows 4 with the name of another kind.
    Sys::Printf(Sys::kLogInfoD, "LT_SCRPT_CMD_sysFade %d [%s]\n", kind,
                std::string(script::kFadeKinds[Sys::Fade::GetType()]).c_str());
    return false;
}

void LayoutScript::BuiltIns::SetButtonLamp() {
    const bool on = Number(2) != 0;
    if (Text(1) == "VIEW") {
        LedManager::SetViewLampBlink(on);
        Sys::Printf(Sys::kLogInfoD, "LayoutScript::ScriptCommandExec CtlBtnLamp VIEW %s\n", on ? "ON" : "OFF");
    } else if (Text(1) == "INTR") {
        LedManager::SetVsLampBlink(on);
        Sys::Printf(Sys::kLogInfoD, "LayoutScript::ScriptCommandExec CtlBtnLamp VS %s\n", on ? "ON" : "OFF");
    }
}

void LayoutScript::BuiltIns::SetNetIcon() {
    if (Number(1) != 0) {
        SetErrorMessageForceDisp();
    } else {
        ResetErrorMessageForceDisp();
    }
}

void LayoutScript::BuiltIns::StopOkao() {
    Sys::Printf(Sys::kLogInfoD, "LayoutScript::%s\n", __func__);
    // Without an instance the recognition is not touched, and the log tells which of the two
    // happened.
    if (Sys::Device::OkaoSample::IsCreated()) {
        Sys::Device::OkaoSample::StopRecognize();
        Sys::Printf(Sys::kLogInfoD, "[OKAO] StopRecognize()\n");
    } else {
        Sys::Printf(Sys::kLogInfoD, "[OKAO] Not Execute(StopRecognize)\n");
    }
}
