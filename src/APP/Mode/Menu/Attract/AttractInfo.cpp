#include "APP/Mode/Menu/Attract/AttractInfo.h"

#include <memory>

#include "APP/Layout/Attract/Info/MenuAttractInfo.h"

namespace Mode {
namespace {

std::unique_ptr<AttractInfo> g_pInfo;
// Which ranking the attract showed last. It outlives the information, which each attract and movie mode ends, so
// that the attracts of a cabinet show their rankings and team lists in turn.
int g_niRankingType = 0;

}  // namespace

AttractInfo& AttractInfo::Get() {
    if (g_pInfo == nullptr) {
        g_pInfo = std::make_unique<AttractInfo>();
    }
    return *g_pInfo;
}

void AttractInfo::Destroy() {
    g_pInfo.reset();
}

AttractInfo::~AttractInfo() {
    MenuAttractInfo::Destroy();
}

void AttractInfo::Start(int role) {
    m_niRole = role;
    MenuAttractInfo::Init(role == kDrive ? MenuAttractInfo::kDriveCabinet : MenuAttractInfo::kTerminal);
}

void AttractInfo::CheckStart() {
    MenuAttractInfo::UpdateEventStartup();
}

bool AttractInfo::IsStart() const {
    return MenuAttractInfo::IsEventStartup() == 1;
}

int AttractInfo::GetCardSaleState() const {
    return MenuAttractInfo::GetCardMessageState(m_niRole == kDrive ? 0 : 1);
}

int AttractInfo::GetMessageNumber() const {
    return MenuAttractInfo::GetAttractMessageType();
}

int AttractInfo::NextRankingType() {
    MenuAttractInfo::UpdateNextRanking(&g_niRankingType, 0);
    return g_niRankingType;
}

int AttractInfo::UpdatePlayerInfo() {
    return MenuAttractInfo::UpdatePlayerInfo();
}

bool AttractInfo::IsEventErrorHangUp() const {
    return MenuAttractInfo::IsEventErrorHangUp();
}

bool AttractInfo::IsUpdateWaiting() const {
    return MenuAttractInfo::IsUpdateReady() == 1;
}

void AttractInfo::AdvanceMovie() {
    MenuAttractInfo::AdvanceAttractMovie();
}

void AttractInfo::SetModeState(int state, int timeCount) {
    MenuAttractInfo::SetModeState(state, timeCount);
}

}  // namespace Mode
