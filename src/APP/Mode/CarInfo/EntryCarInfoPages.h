// The eight pages of the car information screen. Each gathers its data from the play state and the network
// utility, hands it to its confirmation page, and writes that page's tables into the movie of the current page:
// texts as the menu texts of their labels, values as integer variables, logos as pictures. Pages 1 to 4 only show;
// 5 and 6 show the history that the server sent, behind a connecting sign while it loads; 7 and 8 let the player
// change the car's settings with the wheel and the VS button. Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Mode/CarInfo/EntryCarInfo.h"
#include "APP/Mode/CarInfo/PageWriter.h"

class ConfirmBasicInterface;
class ConfirmStoryInterface;
class ConfirmBattleInterface;
class ConfirmTargetInterface;
class ConfirmTargetGhostInterface;
class ConfirmTimeAttackInterface;
class ConfirmRaceSettingInterface;
class ConfirmGameSettingInterface;

namespace Mode {

/// Lamps and owner that every page keeps.
class EntryCarInfoPage : public EntryCarInfoStateInterface {
public:
    void Terminate() override;
    void Update() override {}

    EntryCarInfoInsideInterface* GetOwner() const { return m_pOwner; }

protected:
    /// Logs the first piece that is missing, by `operation`.
    bool HasOwner(const char* operation) const;
    FlashCommonInOut* NeedLayout(const char* operation) const;
    /// Owner and the page's confirmation page, in this order; false after the line of the first that is missing.
    /// `missing` names the confirmation page and takes the operation.
    bool HasParts(const char* operation, const void* page, const char* missing) const;
    /// Those two and the layout: the layout, or nullptr after the line of the first that is missing.
    FlashCommonInOut* NeedLayout(const char* operation, const void* page, const char* missing) const;
    /// Owner and layout, and the movie's content: the layout, or nullptr after the line of the first that is missing.
    FlashCommonInOut* NeedContent(const char* operation) const;
    /// Writes the captions of `item` where it and `disp` are there, and says whether the movie of `layout` has its
    /// content for the values; false after the line of the item and display where either is missing.
    template <class Item, class Disp>
    static bool WriteCaptions(const char* operation, const Item* item, const Disp* disp,
                              const FlashCommonInOut& layout) {
        if (item == nullptr || disp == nullptr) {
            LogMissingItem(operation);
            return false;
        }
        for (const LabelText& caption : item->captions) {
            PageWriter::WriteText(caption);
        }
        return HasContent(layout);
    }
    /// VIEW always blinks; VS where the page listens to it.
    static void BlinkLamps(bool vs);

    EntryCarInfoInsideInterface* m_pOwner = nullptr;

private:
    static void LogMissingItem(const char* operation);
    static bool HasContent(const FlashCommonInOut& layout);
};

class EntryCarInfo_Page01 final : public EntryCarInfoPage {
public:
    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;

    void SetBasicInfo();
    void SetDispBasicInfo();

private:
    ConfirmBasicInterface* m_pIBasic = nullptr;
};

class EntryCarInfo_Page02 final : public EntryCarInfoPage {
public:
    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;

    void SetDispStoryInfo();

private:
    ConfirmStoryInterface* m_pIStory = nullptr;
    bool m_bCrownListAsked = false;  ///< The crown list is asked for once a screen.
};

class EntryCarInfo_Page03 final : public EntryCarInfoPage {
public:
    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;

    void SetBattleInfo();
    void SetDispBattleInfo();

private:
    ConfirmBattleInterface* m_pIBattle = nullptr;
};

class EntryCarInfo_Page04 final : public EntryCarInfoPage {
public:
    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;

    void SetTargetInfo();
    void SetDispTargetInfo();

private:
    ConfirmTargetInterface* m_pITarget = nullptr;
};

/// Pages 5 and 6 hide their contents behind a connecting sign while they wait.
class EntryCarInfoHistoryPage : public EntryCarInfoPage {
public:
    void SetConnectingDisp(bool on);
    bool IsConnectingDisp() const;
};

class EntryCarInfo_Page05 final : public EntryCarInfoHistoryPage {
public:
    static constexpr int kMostBattles = 10;

    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;
    void Update() override;

    void GetGhostHistoryInfo();
    void SetDispTargetGhostInfo();
    void SetCarLogo(const std::string& bitmap, int texture);

private:
    ConfirmTargetGhostInterface* m_pITargetGhost = nullptr;
};

class EntryCarInfo_Page06 final : public EntryCarInfoHistoryPage {
public:
    static constexpr int kCourseCount = 19;  ///< Those that have rankings.

    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;
    void Terminate() override;
    void Update() override;

    void GetHistoryInfo();
    void SetDispTimeAttackInfo();
    void RefreshPage();
    void SetScroll(bool on);
    /// True once the movie has scrolled one step, and also when there is no movie to ask.
    bool CheckScrollStatus();
    bool IsScrolling() const { return m_niScrolling != 0; }

private:
    ConfirmTimeAttackInterface* m_pITimeAttack = nullptr;
    int m_niScrolling = 0;
};

/// A row of a settings page: the item chosen and how many there are.
struct SelectInfo {
    int SelectItem = 0;
    int SelectMax = 1;
};

/// Pages 7 and 8: three rows of choices. VS takes the next row, RIGHT and LEFT change the selected row's item, and
/// each change goes to the confirmation page at once and is shown.
class EntryCarInfoSettingPage : public EntryCarInfoPage {
public:
    static constexpr int kRowCount = 3;

    void Update() override;

protected:
    /// False, with the page's own line in the log, while the page has no confirmation page.
    virtual bool HasSetting(const char* operation) const = 0;
    /// Owner, confirmation page and layout, checked in this order: the layout, or nullptr after the first miss.
    FlashCommonInOut* NeedAll(const char* operation) const;
    virtual void NextRow() = 0;
    /// Moves the selected row's item by `step`; true when it changed.
    virtual bool MoveSelected(int step) { return MoveItem(step); }
    /// Hands the rows to the confirmation page and shows them again.
    virtual void Apply() = 0;
    /// Within the row: RIGHT at its last item and LEFT at its first change nothing.
    bool MoveItem(int step);

    std::array<SelectInfo, kRowCount> m_SelectInfo{};
    int m_niSelectType = 0;  ///< Kept when the page is shown again.
};

class EntryCarInfo_Page07 final : public EntryCarInfoSettingPage {
public:
    enum Row : int { TYPE_SELECT_TRANSMISSION, TYPE_SELECT_RETIRE, TYPE_SELECT_METER, TYPE_SELECT_MAX };
    static_assert(TYPE_SELECT_MAX == kRowCount);

    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;
    void Terminate() override;

    void InitRaceSettingInfo();
    void SetDispItemRaceSettingInfo();
    void SetDispRaceSettingInfo();
    void InitSelectInfo();
    void SetRaceSettingInfo();
    int GetSelectPosMeter(int meter) const;
    int GetSelectMeterType() const;

private:
    bool HasSetting(const char* operation) const override;
    void NextRow() override;
    void Apply() override;

    ConfirmRaceSettingInterface* m_pIRaceSetting = nullptr;
};

class EntryCarInfo_Page08 final : public EntryCarInfoSettingPage {
public:
    enum Row : int { TYPE_SELECT_VOLUME, TYPE_SELECT_BGM_TYPE, TYPE_SELECT_STICKER, TYPE_SELECT_MAX };
    static_assert(TYPE_SELECT_MAX == kRowCount);
    static constexpr int kVolumeCount = 4;

    void Initialize(EntryCarInfoInsideInterface* owner) override;
    void Start() override;
    void Terminate() override;

    void InitGameSettingInfo();
    void SetDispItemGameSettingInfo();
    void SetDispGameSettingInfo();
    void InitSelectInfo();
    void SetGameSettingInfo();
    int GetSelectPosBGM(int source) const;
    int GetSelectBGMType() const;

private:
    bool HasSetting(const char* operation) const override;
    void NextRow() override;
    bool MoveSelected(int step) override { return SetSelectItem(step); }
    bool SetSelectItem(int step);
    void Apply() override;

    ConfirmGameSettingInterface* m_pIGameSetting = nullptr;
};

}  // namespace Mode
