#include "APP/Mode/Debug/Devices/DebugPellY2FFBEffect.h"

#include <algorithm>

#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Device/Wheel/ForceFeedBack.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

using Sys::Device::FFBEffect;
using Sys::Device::ForceFeedBack;

constexpr bool kFade = true;
constexpr std::size_t kBoardLineCount = 10;  ///< Of each kind.

}  // namespace

const MenuItem<DebugPellY2FFBEffect> DebugPellY2FFBEffect::kItems[] = {
    {"FFB Create", &DebugPellY2FFBEffect::Create},
    {"FFB Destroy", &DebugPellY2FFBEffect::Destroy},
    {"SET PARAM", &DebugPellY2FFBEffect::SetParam},
    {"REFRECT", &DebugPellY2FFBEffect::Reflect},
    {"VIBRATE", &DebugPellY2FFBEffect::Vibrate},
    {"TORQUE ON", &DebugPellY2FFBEffect::TorqueOn},
    {"TORQUE OFF", &DebugPellY2FFBEffect::TorqueOff},
    {kMenuSeparator, nullptr},
    {"SELF TEST", &DebugPellY2FFBEffect::SelfTest},
    {kMenuSeparator, nullptr},
    {"HANDLE OFS++", &DebugPellY2FFBEffect::HandleOffsetUp},
    {"HANDLE OFS--", &DebugPellY2FFBEffect::HandleOffsetDown},
    {"HANDLE OFS RESET", &DebugPellY2FFBEffect::HandleOffsetReset},
    {kMenuSeparator, nullptr},
    {"GET HARD HANDLE POS", &DebugPellY2FFBEffect::GetHardHandlePos},
    {"SET HANDLE POS", &DebugPellY2FFBEffect::SetHandlePos},
    {"EXIT", &DebugPellY2FFBEffect::Exit},
};

std::shared_ptr<DebugPellY2FFBEffect> DebugPellY2FFBEffect::CreateInstance() {
    return CreatePage("DebugPellY2FFBEffect", kItems, "DebugPellY2FFBEffect").first;
}

DebugPellY2FFBEffect::DebugPellY2FFBEffect() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2FFBEffect::DebugPellY2FFBEffect()\n");
}

DebugPellY2FFBEffect::~DebugPellY2FFBEffect() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2FFBEffect::~DebugPellY2FFBEffect()\n");
}

bool DebugPellY2FFBEffect::State_Entry() {
    m_state.Set(&DebugPellY2FFBEffect::State_Idle);
    return false;
}

void DebugPellY2FFBEffect::Create(std::uint32_t) {
    m_spEffect = FFBEffect::Create();
    m_spEffect->TorqueOn(kFade);
}

void DebugPellY2FFBEffect::Destroy(std::uint32_t) {
    m_spEffect.reset();
}

void DebugPellY2FFBEffect::SetParam(std::uint32_t) {
    if (m_spEffect) {
        m_spEffect->SetDirect(0.0f, 0.2f, 0.4f, 0.0f);
    }
}

void DebugPellY2FFBEffect::Reflect(std::uint32_t) {
    if (m_spEffect) {
        m_spEffect->SetGainA(0.1f);
        m_spEffect->SetGainB(0.4f);
        m_spEffect->Push(0.5f, 4);
    }
}

void DebugPellY2FFBEffect::Vibrate(std::uint32_t) {
    if (m_spEffect) {
        m_spEffect->SetGainA(0.1f);
        m_spEffect->SetGainB(0.4f);
        m_spEffect->Vibrate(0.05f, 30, 4);
    }
}

void DebugPellY2FFBEffect::TorqueOn(std::uint32_t) {
    if (m_spEffect) {
        m_spEffect->TorqueOn(kFade);
    }
}

void DebugPellY2FFBEffect::TorqueOff(std::uint32_t) {
    if (m_spEffect) {
        m_spEffect->TorqueOff(kFade);
    }
}

void DebugPellY2FFBEffect::SelfTest(std::uint32_t) {
    EnsureEffect();
    m_bSelfTestShown = true;
    m_bRestart = true;
    m_bFirstPass = true;
    m_bAtEnd = false;
    m_spEffect->StartCheck();
}

void DebugPellY2FFBEffect::HandleOffsetUp(std::uint32_t) {
    ForceFeedBack::SetHandleOffset(ForceFeedBack::GetHandleOffset() + kHandleOffsetStep);
}

void DebugPellY2FFBEffect::HandleOffsetDown(std::uint32_t) {
    ForceFeedBack::SetHandleOffset(ForceFeedBack::GetHandleOffset() - kHandleOffsetStep);
}

void DebugPellY2FFBEffect::HandleOffsetReset(std::uint32_t) {
    ForceFeedBack::SetHandleOffset(0);
}

void DebugPellY2FFBEffect::GetHardHandlePos(std::uint32_t) {
    EnsureEffect();
    m_niHardHandlePosition = m_spEffect->GetHandlePosition();
}

void DebugPellY2FFBEffect::SetHandlePos(std::uint32_t) {
    ForceFeedBack::SetHandleOffset(m_niHardHandlePosition - kHardHandleCenter);
}

void DebugPellY2FFBEffect::Exit(std::uint32_t) {
    // The self test must not be left half done by accident; cancel still closes the page.
    if (m_spEffect && m_spEffect->IsChecking() && !m_spEffect->IsError()) {
        return;
    }
    PopTopMenu();
}

void DebugPellY2FFBEffect::EnsureEffect() {
    if (!m_spEffect) {
        m_spEffect = FFBEffect::Create();
    }
}

bool DebugPellY2FFBEffect::Draw() {
    DrawMenu();
    if (m_spEffect && m_bSelfTestShown && m_spEffect->IsChecking()) {
        AdvanceProgress();
    }
    ReadBoardLines();
    return true;
}

void DebugPellY2FFBEffect::AdvanceProgress() {
    if (m_bRestart) {
        m_bRestart = false;
        m_niProgress = m_niProgressStart;
    } else if (m_niProgress != m_niProgressEnd) {
        m_niProgress += m_niProgressStep;
        m_niProgress = m_niProgressStart <= m_niProgressEnd ? std::min(m_niProgress, m_niProgressEnd)
                                                            : std::max(m_niProgress, m_niProgressEnd);
    }
    if (m_niProgress != m_niProgressEnd) {
        m_bAtEnd = false;
    } else if (m_bLoop) {
        m_bRestart = true;
        m_bFirstPass = false;
        m_bAtEnd = true;
    } else if (m_bFirstPass) {
        m_bFirstPass = false;
        m_bAtEnd = true;
    } else {
        m_bAtEnd = false;
    }
}

void DebugPellY2FFBEffect::ReadBoardLines() {
    m_boardLines.clear();
    if (!FFBIo::IsCreated()) {
        return;
    }
    const FFBIo* board = FFBIo::GetInstance();
    for (std::size_t index = 0; index < kBoardLineCount; ++index) {
        std::string text = board->GetReplyText(index);
        if (text.empty()) {
            break;
        }
        m_boardLines.push_back(std::move(text));
    }
    for (std::size_t index = 0; index < kBoardLineCount; ++index) {
        std::string text = board->GetHistory(index);
        if (text.empty()) {
            break;
        }
        m_boardLines.push_back(std::move(text));
    }
}

}  // namespace Mode
