// The player's data at the terminal: one page, the data check, that shows the data of the car on the card in eight
// tabs, with the car turning in the tab strip above them. The tabs are no pages of the module: they are the frame's
// own parts, each showing its movie among the frame's layouts, and the frame runs their hooks. Tabs 1 to 6 show what
// the pre-race confirmation pages make of the loaded car and of its game history; tabs 7 and 8 change the car's race
// and game settings in the loaded car itself, which the frame compares with a copy taken on entry and saves with one
// UpdateCar when the player leaves.
//
//     frame.onInit()        every tab takes its confirmation page
//     frame.onWait()        every tab prepares itself once; tab 1 is shown
//     a press on the strip  that tab is shown afresh, even the one that stands
//     back or finish        saves what changed, then leaves to the top menu or the card exit
//
// Main thread only. The history request is answered on the network thread; the tabs read it once it is done.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "APP/Layout/Confirm/ConfirmLabels.h"
#include "APP/Layout/Confirm/EntryCarInfoInsideInterface.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/PageBase.h"

class ConfirmBasicInterface;
class ConfirmStoryInterface;
class ConfirmBattleInterface;
class ConfirmTargetInterface;
class ConfirmTargetGhostInterface;
class ConfirmTimeAttackInterface;
class ConfirmRaceSettingInterface;
class ConfirmGameSettingInterface;

namespace tlayout {

namespace pb = k529::protobuf;

/// One tab of the data check, on its movie among the frame's layouts.
class CC081_Tab {
public:
    virtual ~CC081_Tab() = default;
    CC081_Tab(const CC081_Tab&) = delete;
    CC081_Tab& operator=(const CC081_Tab&) = delete;

    /// Takes the frame's confirmation object and the tab's own page of it.
    void onInitImpl();
    /// Once a visit, while the tab is hidden. The frame does not wait for it.
    virtual bool onWaitImpl() { return true; }
    /// Each frame while the tab is shown.
    virtual int onCtrlImpl(int /*reason*/) { return kCtrlNothing; }
    /// A press on the tab's own buttons.
    virtual void onPressImpl() {}
    /// Showing builds the tab afresh from the loaded car.
    virtual void hide(bool hidden);

    CTLayoutInOut& layout() { return m_rLayout; }

    Mode::EntryCarInfoInsideInterface* m_pIInsideInterface = nullptr;
    ConfirmCarInfo* m_pConfirmCarInfo = nullptr;

protected:
    static void logMissingItem(const char* operation, const char* name);

    CC081_Tab(CLocalShared& shared, CTLayoutInOut& layout) : m_rShared(shared), m_rLayout(layout) {}

    /// The tab's typed page of the confirmation object.
    virtual void takeInterface(ConfirmCarInfo& confirm) = 0;

    /// The loaded car's answer; an empty one before the car has been loaded.
    const pb::LoadCarResponse& loadedCar() const;
    /// The loaded car's answer to change, or null before the car has been loaded.
    pb::LoadCarResponse* heldCar();
    /// The tab comes in: its layout's in-animation starts, and no event of the tab is pending.
    void comeIn();
    /// A press on a settings tab's `selector`: the paging tone, the `button` pressed, and the held car's setting that
    /// it changes; null before the car has been loaded.
    pb::CarSetting* takeSettingPress(CTLayoutSelectEventInOut& selector, int& button);
    /// The history asked for on the way in has been answered, or has failed.
    bool isHistoryDone() const;
    const pb::LoadGameHistoryResponse& history() const;
    /// Makes `model` the car of race slot 0 of the play state, for what the pages derive from it.
    static void setRaceCar(int model);
    /// The frame's interface and the tab's confirmation page `part`, named `name` in the line, in this order: false
    /// after the line at `level` of the first that is missing.
    bool hasParts(unsigned level, const char* operation, const void* part, const char* name) const;
    /// Before a settings tab writes its texts: the confirmation object and the tab's page `part` (named `name` in the
    /// line) are there, and the object shows `page`; false after the line of the first that is missing.
    bool showSettingPage(const char* operation, const void* part, const char* name, int page);
    /// Writes the captions of `item`; false after the line that names it (`name`) where it is missing.
    template <class Item>
    bool setCaptions(const char* operation, const Item* item, const char* name) {
        if (item == nullptr) {
            logMissingItem(operation, name);
            return false;
        }
        for (const LabelText& caption : item->captions) {
            setText(caption);
        }
        return true;
    }

    void setText(const LabelText& entry);
    void setText(const std::string& key, const std::string& text);
    void setValue(const LabelValue& entry);
    void setValue(const char* name, int value);

    CLocalShared& m_rShared;
    CTLayoutInOut& m_rLayout;
};

/// Tab 1: the basic data of the car and its driver.
class CC081_1 final : public CC081_Tab {
public:
    CC081_1(CLocalShared& shared, CTLayoutInOut& layout) : CC081_Tab(shared, layout) {}
    void hide(bool hidden) override;
    void view();
    void SetBasicInfo();
    void SetDispBasicInfo();

private:
    void takeInterface(ConfirmCarInfo& confirm) override;

    ConfirmBasicInterface* m_pIBasic = nullptr;
    int m_niStickerFont = 0;  ///< The movie's one user value: the team sticker's font, 0 to 4.
};

/// Tab 2: the story of the current chapter.
class CC081_2 final : public CC081_Tab {
public:
    CC081_2(CLocalShared& shared, CTLayoutInOut& layout) : CC081_Tab(shared, layout) {}
    void hide(bool hidden) override;
    void view();
    /// Brings the play state's story up to date from the loaded car: 1, or 0 while the car is not loaded.
    int SetStoryInfo();
    void SetDispStoryInfo();

private:
    void takeInterface(ConfirmCarInfo& confirm) override;

    ConfirmStoryInterface* m_pIStory = nullptr;
};

/// Tab 3: the versus races in the shop.
class CC081_3 final : public CC081_Tab {
public:
    CC081_3(CLocalShared& shared, CTLayoutInOut& layout) : CC081_Tab(shared, layout) {}
    void hide(bool hidden) override;
    void view();
    void SetBattleInfo();
    void SetDispBattleInfo();

private:
    void takeInterface(ConfirmCarInfo& confirm) override;

    ConfirmBattleInterface* m_pIBattle = nullptr;
};

/// Tab 4: the national ghost battles and the crowns held.
class CC081_4 final : public CC081_Tab {
public:
    CC081_4(CLocalShared& shared, CTLayoutInOut& layout) : CC081_Tab(shared, layout) {}
    void hide(bool hidden) override;
    void view();
    void SetTargetInfo();
    void SetDispTargetInfo();

private:
    void takeInterface(ConfirmCarInfo& confirm) override;

    ConfirmTargetInterface* m_pITarget = nullptr;
};

/// Tab 5: the last ten ghost battles, behind the loading sign until the history and the opponents' logos are there.
class CC081_5 final : public CC081_Tab {
public:
    CC081_5(CLocalShared& shared, CTLayoutInOut& layout) : CC081_Tab(shared, layout) {}
    static constexpr int kMostBattles = 10;

    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void hide(bool hidden) override;
    void view();
    void GetGhostHistoryInfo();
    void SetTargetGhostItemInfo();
    void SetDispTargetGhostInfo();
    /// 1 shows the loading sign, 0 the list.
    void SetConnectingFlag(int flag);
    bool IsConnecting() const;

private:
    void takeInterface(ConfirmCarInfo& confirm) override;

    int m_bViewPending = 1;         ///< Showing refreshes once more on the next frame.
    bool m_bRecordsHanded = false;  ///< The ghost page holds the answered history's battles.
    ConfirmTargetGhostInterface* m_pITargetGhost = nullptr;
};

/// Tab 6: the time-attack record of every course, twelve rows that two buttons scroll an entry at a time.
class CC081_6 final : public CC081_Tab {
public:
    static constexpr int kLastCourse = 18;
    enum Button : int { kPrevButton = 1, kNextButton = 2 };

    /// The frame's back and finish buttons and its tab strip, which a scroll holds still.
    CC081_6(CLocalShared& shared, CTLayoutSelectEventInOut& layout, CTLayoutSelectEventInOut& comButtons,
            CTLayoutSelectEventInOut& tabStrip);
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void hide(bool hidden) override;
    void view();
    void getHistoryInfo();
    void SetTimeAttackItemInfo();
    void refreshPage();
    void SetConnectingFlag(bool connecting);
    bool IsConnecting() const;
    bool isScrolling() const { return m_bScroll; }

private:
    void takeInterface(ConfirmCarInfo& confirm) override;
    CTLayoutSelectEventInOut& widget() { return m_rWidget; }
    void setEvents(bool on);

    CTLayoutSelectEventInOut& m_rWidget;  ///< The tab's own layout, as the selector that it is.
    CTLayoutSelectEventInOut& m_rComButtons;
    CTLayoutSelectEventInOut& m_rTabStrip;
    bool m_bScroll = false;
    bool m_bHistoryShown = false;  ///< The last view had the answered history.
    ConfirmTimeAttackInterface* m_pITimeAttack = nullptr;
};

/// Buttons of a settings tab to the values they choose.
using ButtonTable = std::map<int, int>;

/// Tab 7: transmission, retire and meter.
class CC081_7 final : public CC081_Tab {
public:
    enum Button : int { kAutomatic = 1, kManual = 2, kRetireOff = 3, kRetireOn = 4, kFirstMeter = 5, kLastMeter = 9 };

    CC081_7(CLocalShared& shared, CTLayoutSelectEventInOut& layout);
    bool onWaitImpl() override;
    void onPressImpl() override;
    void hide(bool hidden) override;
    void rewiteText();
    void InitRaceSettingInfo(bool transmission, bool retire, int meter, int ownedMeters);
    /// The button states of the car's setting and its meters; fills the meter table.
    std::string buttonStates(const pb::CarSetting& setting, std::uint32_t ownedMeters);
    const ButtonTable& meterTable() const { return m_meters; }

private:
    void takeInterface(ConfirmCarInfo& confirm) override;
    CTLayoutSelectEventInOut& widget() { return m_rWidget; }

    CTLayoutSelectEventInOut& m_rWidget;  ///< The tab's own layout, as the selector that it is.
    ButtonTable m_transmission;
    ButtonTable m_retire;
    ButtonTable m_meters;
    ConfirmRaceSettingInterface* m_pIRaceSetting = nullptr;
};

/// Tab 8: music volume, music source and team sticker.
class CC081_8 final : public CC081_Tab {
public:
    enum Button : int {
        kFirstVolume = 1,
        kLastVolume = 4,
        kFirstSource = 5,
        kLastSource = 9,
        kStickerOn = 10,
        kStickerOff = 11
    };

    CC081_8(CLocalShared& shared, CTLayoutSelectEventInOut& layout);
    bool onWaitImpl() override;
    void onPressImpl() override;
    void hide(bool hidden) override;
    void rewiteText();
    void InitGameSettingInfo(int volume, int bgm, int ownedBgm, bool teamSticker);
    /// The button states of the car's setting, music and sticker; fills the source table.
    std::string buttonStates(const pb::CarSetting& setting, std::uint32_t ownedBgm, bool teamSticker);
    void clearSourceTable() { m_sources.clear(); }
    const ButtonTable& sourceTable() const { return m_sources; }

private:
    void takeInterface(ConfirmCarInfo& confirm) override;
    CTLayoutSelectEventInOut& widget() { return m_rWidget; }

    CTLayoutSelectEventInOut& m_rWidget;  ///< The tab's own layout, as the selector that it is.
    ButtonTable m_volumes;
    ButtonTable m_sources;
    int m_niStickerFont = 0;  ///< The movie's one user value.
    ConfirmGameSettingInterface* m_pIGameSetting = nullptr;
};

/// The data check's one page.
class CC081_main final : public CPageBase, public Mode::EntryCarInfoInsideInterface {
public:
    static constexpr int kTabCount = 8;
    /// What the frame writes into the value store when it saves: the module it was bound for.
    static constexpr int kPlayerDataPage = 81;

    CC081_main(const PageClassRow& row, CLocalShared& shared);
    ~CC081_main() override;

    ConfirmCarInfo* GetConfirmCarInfo() const override { return m_pConfirmCarInfo.get(); }
    std::shared_ptr<Sys::Device::GameInput> GetGameInput() const override;
    LayoutScript* GetScript() const override { return nullptr; }
    Mode::MenuNetUtil* GetNetUtil() const override { return nullptr; }
    FlashCommonInOut* GetLayout() const override { return nullptr; }

    /// Shows tab `number`, 1 to 8, afresh and hides the others.
    void selectTab(int number);
    /// The tab shown, 1 to 8; 0 before the first.
    int getShownTab() const { return m_niShownTab; }
    CC081_Tab& getTab(int number) { return *m_tabs.at(number - 1); }
    CTLayoutSelectEventInOut& tabStrip() { return m_tabStrip; }

    /// The seven saved fields agree: the setting's view, transmission, retire, meter, volume and music source, and
    /// the car's team sticker.
    static bool isSameSetting(const pb::LoadCarResponse& a, const pb::LoadCarResponse& b);
    bool isChanged() const;

private:
    // Places of the widgets in the page's row.
    enum Place : int {
        kComButtonPlace,
        kHeaderPlace,
        kTabStripPlace,
        kBackgroundPlace,
        kFirstDataPlace,
        kTimeAttackPlace = 9,
        kRaceSettingPlace,
        kGameSettingPlace
    };

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void onPreCtrl() override;
    int onPrev() override;
    int onFinish() override;
    /// Sends the held car with UpdateCar; the communication page waits for the answer.
    void save();

    CTLayoutSelectEventInOut& m_tabStrip = widgetAt<CTLayoutSelectEventInOut>(kTabStripPlace);
    CTLayoutSelectEventInOut& m_comButtons = widgetAt<CTLayoutSelectEventInOut>(kComButtonPlace);
    CC081_1 m_tab1;
    CC081_2 m_tab2;
    CC081_3 m_tab3;
    CC081_4 m_tab4;
    CC081_5 m_tab5;
    CC081_6 m_tab6;
    CC081_7 m_tab7;
    CC081_8 m_tab8;
    std::array<CC081_Tab*, kTabCount> m_tabs;  ///< In tab order.
    CC081_Tab* m_pCurrentTab = nullptr;
    int m_niShownTab = 0;
    pb::LoadCarResponse m_snapshot;  ///< The loaded car as it was on entry.
    std::unique_ptr<ConfirmCarInfo> m_pConfirmCarInfo;
};

}  // namespace tlayout
