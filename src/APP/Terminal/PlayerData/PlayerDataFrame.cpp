/*
 * Runs the player data page as a frame around eight tabs, of which one is shown and receives
 * presses and control steps. The loaded car is copied when the page is set up, and leaving
 * compares the held car with that copy. If they differ, the update is sent and the event index is
 * switched to the one that leads to the communication page; otherwise the index keeps its initial
 * value. The tabs must be initialised and made to wait before the first one is selected, since
 * selecting a tab already makes it draw.
 */
#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/PlayerData/PlayerDataPages.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;

/// Back and finish, when there is something to save: the communication page waits for UpdateCar.
constexpr std::uint16_t kSaveEvent = 4;
constexpr const char* kCarImage = "cmn_car_dummy00.tga";
constexpr std::int16_t kCarFrame = 20;
constexpr int kCarMotion = 1;
/// Button states of the tab strip: the shown tab chosen, the others ready to be chosen.
constexpr int kShownTabState = 3;
constexpr int kOtherTabState = 4;

/// "１" to "８".
constexpr const char* kFullWidthDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８"};

}  // namespace

// The array order fixes the tab numbers: tab n is m_tabs[n - 1]. Tab 6 also gets the common
// buttons and the tab strip, which it switches off while it scrolls.
CC081_main::CC081_main(const PageClassRow& row, CLocalShared& shared)
    : CPageBase(row, shared),
      m_tab1(shared, widgetAt<CTLayoutInOut>(kFirstDataPlace)),
      m_tab2(shared, widgetAt<CTLayoutInOut>(kFirstDataPlace + 1)),
      m_tab3(shared, widgetAt<CTLayoutInOut>(kFirstDataPlace + 2)),
      m_tab4(shared, widgetAt<CTLayoutInOut>(kFirstDataPlace + 3)),
      m_tab5(shared, widgetAt<CTLayoutInOut>(kFirstDataPlace + 4)),
      m_tab6(shared, widgetAt<CTLayoutSelectEventInOut>(kTimeAttackPlace), m_comButtons, m_tabStrip),
      m_tab7(shared, widgetAt<CTLayoutSelectEventInOut>(kRaceSettingPlace)),
      m_tab8(shared, widgetAt<CTLayoutSelectEventInOut>(kGameSettingPlace)),
      m_tabs{&m_tab1, &m_tab2, &m_tab3, &m_tab4, &m_tab5, &m_tab6, &m_tab7, &m_tab8},
      m_pConfirmCarInfo(std::make_unique<ConfirmCarInfo>()) {
    m_pConfirmCarInfo->Create();
}

CC081_main::~CC081_main() {
    m_pConfirmCarInfo->Release();
}

std::shared_ptr<Sys::Device::GameInput> CC081_main::GetGameInput() const {
    return Mode::GameInfo::GetInstance().GetGameInput();
}

void CC081_main::onInitImpl() {
    // All tabs get their way back to the page before the first is initialised, so no tab's
    // onInitImpl() runs without it.
    for (CC081_Tab* tab : m_tabs) {
        tab->m_pIInsideInterface = this;
    }
    for (CC081_Tab* tab : m_tabs) {
        tab->onInitImpl();
    }
    // The baseline for isChanged(): whatever differs from it on leaving counts as a change.
    m_snapshot = m_rShared.m_rHolders.m_loadCar.response();
    m_usPrevEventIdx = EventIdxInit;
    m_usFinishEventIdx = EventIdxInit;
    m_pCurrentTab = nullptr;
    m_niShownTab = 0;
}

bool CC081_main::onWaitImpl() {
    const int render = m_rValueStore.getInt(kKeyCarRenderSlot);
    m_rCar2D.regist(&m_tabStrip, {{kCarImage, static_cast<std::uint16_t>(render)}});
    m_rCar2D.setFrame(kCarFrame);
    m_rCar2D.setMotion(kCarMotion);
    for (int tab = 0; tab < kTabCount; ++tab) {
        // The names count from 0 and the digits from 1: text_tab00 holds "１", text_tab07 holds
        // "８".
        m_rShared.m_pageTexts["text_tab0" + std::to_string(tab)] = kFullWidthDigits[tab];
    }
    // Their answers are the tabs' own business: the history tabs show their loading sign until it is answered.
    for (CC081_Tab* tab : m_tabs) {
        tab->onWaitImpl();
    }
    // Comes after the tabs' onWaitImpl(), which would otherwise clear tab 5's pending view and
    // reset tab 6 after it was shown.
    selectTab(1);
    std::string states;
    for (int tab = 1; tab <= kTabCount; ++tab) {
        // Gives "1:3,2:4,3:4" and so on up to "8:4": tab 1 chosen, the others ready.
        states += (tab > 1 ? "," : "") + std::to_string(tab) + ":" +
                  std::to_string(tab == 1 ? kShownTabState : kOtherTabState);
    }
    m_tabStrip.setBtnStatesText(states);
    if (m_pHeader != nullptr) {
        m_pHeader->setInt("set_header_num00", 1);
        m_pHeader->setInt("set_header_num01", kTabCount);
    }
    return true;
}

// Expects 1 to kTabCount. Another number would hide all tabs while m_pCurrentTab still points at
// the old one, so onPressImpl() checks the range first. Choosing the shown tab again calls its
// hide(false) once more.
void CC081_main::selectTab(int number) {
    for (int tab = 1; tab <= kTabCount; ++tab) {
        if (tab == number) {
            m_pCurrentTab = m_tabs[tab - 1];
            m_niShownTab = tab;
            m_pCurrentTab->hide(false);
        } else {
            m_tabs[tab - 1]->hide(true);
        }
    }
}

// The tab strip comes first: a press on it changes tabs and does not reach the shown tab.
void CC081_main::onPressImpl() {
    if (m_tabStrip.isSelected()) {
        playTerminalSe(kTonePaging);
        const int number = m_tabStrip.takeSelectedId();
        Sys::Printf(kLogInfoT, "CC081_main::onPressImpl()(1) [%d]\n", number);
        if (number < 1 || number > kTabCount) {
            return;
        }
        selectTab(number);
        if (m_pHeader != nullptr) {
            m_pHeader->setInt("set_header_num00", number);
        }
        return;
    }
    if (m_pCurrentTab != nullptr) {
        m_pCurrentTab->onPressImpl();
    }
}

int CC081_main::onCtrlImpl(int reason) {
    if (reason == kReasonCountdown) {
        // Time is up: the page presses its own finish, which saves like a press would.
        stopInput();
        m_comButtons.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(BtnIDFinish)),
                              ostrel::Value(static_cast<ostrel::si32>(BtnIDFinish)));
        return kCtrlPressNext;
    }
    if (m_pCurrentTab != nullptr) {
        m_pCurrentTab->onCtrlImpl(reason);
    }
    return kCtrlNothing;
}

void CC081_main::onPreCtrl() {
    m_rCar2D.addFrame(1);
    m_rCar2D.setMotion(kCarMotion);
}

// These seven fields decide whether anything is saved; a difference elsewhere in the response does
// not count. The team sticker is read from the car, not from its setting.
bool CC081_main::isSameSetting(const pb::LoadCarResponse& a, const pb::LoadCarResponse& b) {
    const pb::CarSetting& first = a.setting();
    const pb::CarSetting& second = b.setting();
    return first.view() == second.view() && first.transmission() == second.transmission() &&
           first.retire() == second.retire() && first.meter() == second.meter() && first.volume() == second.volume() &&
           first.bgm() == second.bgm() && a.car().team_sticker() == b.car().team_sticker();
}

bool CC081_main::isChanged() const {
    return !isSameSetting(m_snapshot, m_rShared.m_rHolders.m_loadCar.response());
}

// Sends the car as it is held now, not the snapshot.
void CC081_main::save() {
    m_rShared.m_rHolders.m_updateCar.send(&pb::Rpc::update_car, [&](pb::UpdateCarRequest& request) {
        makeUpdateCarRequest(request, m_rShared.m_rHolders.m_loadCar.response());
    });
}

// An unchanged car leaves the event index and the stored return values alone. The source table of
// tab 8 is cleared either way.
int CC081_main::onPrev() {
    if (isChanged()) {
        Sys::Printf(kLogInfoT, "...awk2\n");
        save();
        m_rValueStore.setInt(kKeyReturnPage, kPlayerDataPage);
        m_rValueStore.setInt(kKeyReturnSaved, 1);
        m_usPrevEventIdx = kSaveEvent;
        // The car lists render the car again with its new settings.
        const std::uint32_t carId = m_rShared.m_rHolders.m_loadCar.response().car().car_id();
        // ForgetCar() runs once, as the loop's start value; the loop just logs one line for each
        // entry forgotten, so 2 gives two lines.
        for (int forgotten = Game::CarListManager::ForgetCar(carId); forgotten > 0; --forgotten) {
            Sys::Printf(kLogInfoT, "キャッシュクリア\n");
        }
    } else {
        Sys::Printf(kLogInfoT, "...awk1\n");
    }
    m_tab8.clearSourceTable();
    return 1;
}

// Saves as onPrev() does, but stores 0 as the saved mark and leaves the car lists alone.
int CC081_main::onFinish() {
    if (isChanged()) {
        save();
        m_rValueStore.setInt(kKeyReturnPage, kPlayerDataPage);
        m_rValueStore.setInt(kKeyReturnSaved, 0);
        m_usFinishEventIdx = kSaveEvent;
    }
    m_tab8.clearSourceTable();
    return 1;
}

}  // namespace tlayout
