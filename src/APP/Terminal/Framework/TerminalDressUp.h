// The parts editor of the terminal's dress-up: which part kinds a car may change (from its count of earned dress-up
// parts and its ghost-battle record), the kinds as tabs of five, the parts of the chosen kind as numbered buttons of
// the tab movie, every choice put at once on the turning preview car (menu car 6), and the movie's button states,
// cursor, colours and texts kept in step. Button ids are those of "TERMINAL/C091_01_SELECTOR00":
//
//     1, 2 tab pages   3, 4 rotation while held   5 reset   6 OK   100-104 tab slots   1000 restore   1001 none
//     1002-1007 aero, bonnet, mirror, trunk, neon, plate frames   1008-1027 wheels   1028-1035 stickers
//     1036-1042 wings 0 to 6   50-59 colours 0 to 9
//
// A button state is 2 for a tab slot without a kind, 3 for the current choice, 4 for the other buttons of the list
// shown, 0 for those that an event does not concern. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>

#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Terminal/Framework/MessageNames.h"
#include "APP/Terminal/Framework/PageValueStore.h"
#include "APP/Terminal/Framework/TerminalDressUpCamera.h"

namespace tlayout {

class CTLayoutSelectEventInOut;

/// The menu car that the terminal's car pictures show, and whose record the editor starts from.
inline constexpr int kDressUpReferenceCar = 10;

enum DressUpButton : int {
    kDressUpPrevPage = 1,
    kDressUpNextPage = 2,
    kDressUpTurnLeft = 3,
    kDressUpTurnRight = 4,
    kDressUpReset = 5,
    C091_1BtnIDOK = 6,
    kDressUpFirstColour = 50,
    kDressUpLastColour = 59,
    kDressUpFirstTab = 100,
    kDressUpLastTab = 104,
    kDressUpRestore = 1000,
    kDressUpNoPart = 1001,
    kDressUpFirstPart = 1002,  ///< Six of them.
    kDressUpFirstWheel = 1008,
    kDressUpFirstSticker = 1028,
    kDressUpFirstWing = 1036,
};

/// What the editor reads of the player's car.
struct DressUpCarRecord {
    int owned = 0;       ///< Dress-up parts earned.
    int clearCount = 0;  ///< Ghost-battle clears, at most 5 count.
    /// The ghost-battle progress; only a complete record of 50 entries counts its groups.
    std::vector<int> progress;

    static DressUpCarRecord FromResponse(const k529::protobuf::LoadCarResponse& answer);
};

/// The level of the number-plate frames that a ghost-battle record opens, 0 to 15.
int DressUpPlateFrameLevel(const DressUpCarRecord& car);

class TerminalDressUp {
public:
    static constexpr int kKindCount = 19;
    static constexpr int kTabsPerPage = 5;
    static constexpr int kNoKind = -1;

    TerminalDressUp();
    ~TerminalDressUp();
    TerminalDressUp(const TerminalDressUp&) = delete;
    TerminalDressUp& operator=(const TerminalDressUp&) = delete;

    /// For a new visit: the tabs and counts of the player's car, the preview car made and the flights queued.
    void init(CTLayoutSelectEventInOut& tab, CPageTextMap& texts, const k529::protobuf::LoadCarResponse& answer);
    /// The first showing, once the cars have loaded: the first tab of the first page.
    void start();
    /// One button id of the tab movie.
    void onEvent(int id);
    /// Once a frame, before the camera: the preview car, and its render in the movie's car picture.
    void updatePreview();
    void updateCamera();
    bool isLoading() const;
    /// Removes the preview car and the flights.
    void release();
    void stopRotation() { m_camera.SetRotation(0); }

    // The tabs.
    int getTabCount() const { return m_TabCount; }
    int getTab(int position) const;
    int getTabPage() const { return m_niTabPage; }
    int getSelectedKind() const { return m_SelParts; }
    int getPartCount(int countIndex) const;
    const std::string& getBtnStatesText() const { return m_sBtnStates; }
    const TerminalDressUpCamera& getCamera() const { return m_camera; }

    /// The count index of a kind: the wheel tabs 1 to 4 are the wheel types 4, 1, 3 and 2.
    static int countIndexOf(int kind);
    /// The record's wheel group of a wheel tab.
    static int wheelTypeOf(int kind);
    /// Where the camera looks for a kind.
    static DressUpView cameraTargetOf(int kind);

    // The part updates, each acting only on its own events and kinds.
    void UpdateSelTab();
    void UpdateParrtDataAero();
    void UpdateParrtDataWheel();
    void UpdateParrtDataBonnet();
    void UpdateParrtDataWing();
    void UpdateParrtDataMirror();
    void UpdateParrtDataTrunk();
    void UpdateParrtDataVinyl();
    void UpdateParrtDataNeon();
    void UpdateParrtDataN_Flame();
    void updateTabTexts();
    void updateDefaultTexts();

    /// The fields of a part that comes in groups, and the group of a record without such a part.
    struct GroupedPart {
        int DressUpRecord::*group;
        int DressUpRecord::*item;
        int DressUpRecord::*colour;  ///< Null for the neons, which have no colour.
        int noneGroup;
    };

private:
    /// What a list press names where it is no list position (0 and up).
    enum ListChoice : int { kNoPress = -3, kRestoreChoice = -2, kNoneChoice = -1 };

    /// Which part the list press names: a ListChoice, else the list position.
    int getSelectedItem() const;
    int getSelectedColor() const;
    DressUpRecord previewRecord() const;
    void setPreviewRecord(const DressUpRecord& record, bool vinyl);
    void append(int id, int state);
    void appendRange(int first, int last, int state);
    void setInt(const char* name, int value);
    int getInt(const char* name) const;
    void setText(const std::string& key, const std::string& text);
    /// The list position of a part update, with its cursor; false when the event is not the kind's.
    int takePosition(int count, bool wing);
    void writeCursor(int position, int none);
    /// The value of the chosen kind in a record, and whether the record's group is that kind's.
    int valueOf(const DressUpRecord& record, bool& sameGroup) const;
    void markOpenedList(const DressUpRecord& record, int countIndex);
    void setPartsName(const DressUpRecord& record);
    void wheelIndicators(const DressUpRecord& record);
    bool isSelected(std::initializer_list<int> kinds) const;
    /// Puts on the preview the part of `group` at `position` of the list shown, with the colour pressed; or the
    /// reference's part, or none. The record as it now is.
    DressUpRecord chooseGroupedPart(const GroupedPart& part, int group, int position, bool vinyl);
    /// Bonnet, mirror and trunk: one record field each, with items 1 to 6.
    void updatePlain(int DressUpRecord::*field, int kind);

    std::array<int, kKindCount> m_GetPartsNumData{};
    std::array<int, kKindCount> m_tabs{};
    int m_TabCount = 0;
    int m_niTabPage = 0;
    int m_Event = 0;
    int m_SelParts = 0;
    int m_CurPos = 0;
    int m_niLastListButton = 0;  ///< The last "get_push_btn_tabinbtn" read.
    int m_ActCarId = kDressUpPreviewCar;
    int m_niVisualModel = 0;
    int m_niDefaultColour = 0;
    DressUpRecord m_reference;
    std::ostringstream m_states;
    std::string m_sBtnStates;
    CTLayoutSelectEventInOut* m_pTab = nullptr;
    CPageTextMap* m_pTexts = nullptr;
    Mode::MenuCarUtilEx m_preview;
    TerminalDressUpCamera m_camera;
};

}  // namespace tlayout
