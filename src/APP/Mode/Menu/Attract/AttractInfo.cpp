#include "APP/Mode/Menu/Attract/AttractInfo.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/LinkedPlay/NetManager.h"

namespace Mode {
namespace {

std::unique_ptr<AttractInfo> g_pInfo;

bool IsGameCovered() {
    const CreditRecord& credits = GameInfo::GetInstance().GetEventSetting();
    return credits.GetCredit() >= credits.gameCost;
}

bool IsPedalPressed() {
    const auto input = GameInfo::GetInstance().GetGameInput();
    return input != nullptr && input->IsCursorPedal1Trigger();
}

}  // namespace

std::function<std::unique_ptr<AttractInfo>()>& AttractInfo::Factory() {
    static std::function<std::unique_ptr<AttractInfo>()> factory = [] { return std::make_unique<AttractInfo>(); };
    return factory;
}

AttractInfo& AttractInfo::Get() {
    if (g_pInfo == nullptr) {
        g_pInfo = Factory()();
    }
    return *g_pInfo;
}

void AttractInfo::Destroy() {
    g_pInfo.reset();
}

void AttractInfo::Start(int role) {
    m_niRole = role;
    m_bStart = false;
    m_bCreditAtStart = IsGameCovered();
}

void AttractInfo::CheckStart() {
    if (m_bStart) {
        return;
    }
    if (GameInfo::GetInstance().GetEventSetting().freePlay) {
        m_bStart = IsPedalPressed();
    } else if (IsGameCovered()) {
        m_bStart = !m_bCreditAtStart || IsPedalPressed();
    } else {
        m_bCreditAtStart = false;
    }
}

int AttractInfo::NextRankingType() {
    m_niRanking = m_niRanking % kRankingTypes + 1;
    return m_niRanking;
}

void AttractInfo::SetModeState(int state, int argument) {
    if (m_niRole != kDrive) {
        return;
    }
    if (const std::shared_ptr<NetManager> manager = NetManager::GetInstance()) {
        if (argument < 0) {
            manager->SetModeState(state);
        } else {
            manager->SetModeState(state, argument);
        }
    }
}

}  // namespace Mode
