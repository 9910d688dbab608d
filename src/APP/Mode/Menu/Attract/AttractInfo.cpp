#include "APP/Mode/Menu/Attract/AttractInfo.h"

#include "APP/Layout/Attract/Info/MenuAttractInfo.h"

namespace Mode {
namespace {

/// The menu screens' attract information.
class MenuInfo final : public AttractInfo {
public:
    ~MenuInfo() override { MenuAttractInfo::Destroy(); }

    void Start(int role) override {
        m_niRole = role;
        MenuAttractInfo::Init(role == kDrive ? MenuAttractInfo::kDriveCabinet : MenuAttractInfo::kTerminal);
    }
    void CheckStart() override { MenuAttractInfo::UpdateEventStartup(); }
    bool IsStart() const override { return MenuAttractInfo::IsEventStartup() == 1; }
    int GetCardSaleState() const override { return MenuAttractInfo::GetCardMessageState(m_niRole == kDrive ? 0 : 1); }
    int GetMessageNumber() const override { return MenuAttractInfo::GetAttractMessageType(); }
    int NextRankingType() override {
        MenuAttractInfo::UpdateNextRanking(&m_niRanking, 0);
        return m_niRanking;
    }
    int UpdatePlayerInfo() override { return MenuAttractInfo::UpdatePlayerInfo(); }
    bool IsEventErrorHangUp() const override { return MenuAttractInfo::IsEventErrorHangUp(); }
    bool IsUpdateWaiting() const override { return MenuAttractInfo::IsUpdateReady() == 1; }
    void AdvanceMovie() override { MenuAttractInfo::AdvanceAttractMovie(); }
    void SetModeState(int state, int timeCount) override { MenuAttractInfo::SetModeState(state, timeCount); }

private:
    int m_niRole = kDrive;
    int m_niRanking = 0;
};

std::unique_ptr<AttractInfo> g_pInfo;

}  // namespace

std::function<std::unique_ptr<AttractInfo>()>& AttractInfo::Factory() {
    static std::function<std::unique_ptr<AttractInfo>()> factory = [] { return std::make_unique<MenuInfo>(); };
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

}  // namespace Mode
