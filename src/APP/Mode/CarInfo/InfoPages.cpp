/*
 * Holds the writing helpers and presence checks shared by the car-info pages, and runs pages 1 to
 * 4: player and car, story, versus record and target battles. Data travels in two steps. Pages 1,
 * 3 and 4 push user data or the car answer into their confirm interface during Initialize; Start
 * then reads back the labelled texts and numbers and writes them to the screen. Page 2 pushes
 * nothing and asks for the crown list instead. Initialize therefore has to come before Start, and
 * a missing pointer ends the step concerned early.
 */
#include <algorithm>
#include <limits>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Confirm/ConfirmBasic.h"
#include "APP/Layout/Confirm/ConfirmBattle.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmStory.h"
#include "APP/Layout/Confirm/ConfirmTarget.h"
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"
#include "APP/Mode/CarInfo/EntryCarInfoPages.h"
#include "APP/Mode/CarInfo/PageWriter.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {

// ---- Writing tables --------------------------------------------------------------------------------------------

namespace PageWriter {

// An empty label means the entry has no place on the screen, so it is skipped; the other writers
// keep the same rule.
void WriteText(const LabelText& entry) {
    if (!entry.label.empty()) {
        AddMenuLayoutText(entry.label, entry.text);
    }
}

void WriteValue(FlashCommonInOut& layout, const LabelValue& entry) {
    if (!entry.label.empty()) {
        layout.SetVariable(entry.label.c_str(), ostrel::Value(entry.value));
    }
}

// Sets the text as a variable of the movie, where WriteText hands it to the menu text instead.
void WriteString(FlashCommonInOut& layout, const LabelText& entry) {
    if (!entry.label.empty()) {
        layout.SetVariable(entry.label.c_str(), ostrel::Value(entry.text.c_str()));
    }
}

void WriteImage(FlashCommonInOut& layout, const LabelValue& entry) {
    // A negative number means no image. Without the test the cast would turn -1 into 4294967295; 0
    // passes as a texture number.
    if (!entry.label.empty() && entry.value >= 0) {
        layout.SetImage(entry.label, static_cast<std::uint32_t>(entry.value));
    }
}

// Numbers become movie variables and texts go to the menu text, so a row that mixes both can be
// written entry by entry with one call.
void Write(FlashCommonInOut& layout, const ConfirmText& entry) {
    if (entry.isNumber) {
        WriteValue(layout, {entry.name, entry.number});
    } else {
        WriteText({entry.name, entry.text});
    }
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast to 32 bits would
// give a negative number. The parameter is unsigned, so a negative argument would arrive as a huge
// value and also come out as the maximum.
std::int32_t ToInt(std::uint64_t value) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// The line is itself the format string, so it has to hold exactly one %s, which receives the
// operation's name.
void LogMissing(const char* operation, const char* line) {
    Sys::Printf(Sys::kLogError, line, operation);
}

}  // namespace PageWriter

using namespace PageWriter;

// ---- What every page does --------------------------------------------------------------------------------------

void EntryCarInfoPage::Terminate() {
    // Both lamps are switched off, whichever of them BlinkLamps had started, so the page need not
    // remember its choice.
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
}

bool EntryCarInfoPage::HasOwner(const char* operation) const {
    if (m_pOwner == nullptr) {
        LogMissing(operation, "[%s] None m_pIInsideInterface \n");
        return false;
    }
    return true;
}

// Accepts a null owner but then logs the layout as missing. Callers that want the owner named in
// the log ask HasOwner first.
FlashCommonInOut* EntryCarInfoPage::NeedLayout(const char* operation) const {
    FlashCommonInOut* layout = m_pOwner != nullptr ? m_pOwner->GetLayout() : nullptr;
    if (layout == nullptr) {
        LogMissing(operation, "[%s] None pLayout \n");
    }
    return layout;
}

// Tests the owner before the page's own interface and logs just the first one missing. The void
// pointer lets pages pass their different interface types; it is compared with null and not used
// otherwise.
bool EntryCarInfoPage::HasParts(const char* operation, const void* page, const char* missing) const {
    if (!HasOwner(operation)) {
        return false;
    }
    if (page == nullptr) {
        LogMissing(operation, missing);
        return false;
    }
    return true;
}

// Checks owner, interface and layout in that order. A null result has already been logged, so the
// caller can simply return.
FlashCommonInOut* EntryCarInfoPage::NeedLayout(const char* operation, const void* page, const char* missing) const {
    return HasParts(operation, page, missing) ? NeedLayout(operation) : nullptr;
}

// For callers that set or read movie variables: a layout whose content is null counts as missing
// too.
FlashCommonInOut* EntryCarInfoPage::NeedContent(const char* operation) const {
    FlashCommonInOut* layout = HasOwner(operation) ? NeedLayout(operation) : nullptr;
    if (layout != nullptr && layout->GetContent() == nullptr) {
        LogMissing(operation, "[%s] None pContent \n");
        return nullptr;
    }
    return layout;
}

void EntryCarInfoPage::LogMissingItem(const char* operation) {
    Sys::Printf(Sys::kLogError, "%s None pTargetItem pTargetDisp \n", operation);
}

bool EntryCarInfoPage::HasContent(const FlashCommonInOut& layout) {
    return layout.GetContent() != nullptr;
}

// The view lamp blinks for each page that calls this; vs decides about the versus lamp, which is
// switched off explicitly when false. Terminate ends both.
void EntryCarInfoPage::BlinkLamps(bool vs) {
    LedManager::SetViewLampBlink(true);
    LedManager::SetVsLampBlink(vs);
}

// ---- Page 1: the player and the car ----------------------------------------------------------------------------

void EntryCarInfo_Page01::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pIBasic = confirm != nullptr ? confirm->GetBasicInterface() : nullptr;
    // Has to follow the two assignments above, as it reads both pointers. Start only draws, so the
    // data must be in the interface by then.
    SetBasicInfo();
}

void EntryCarInfo_Page01::Start() {
    SetDispBasicInfo();
    BlinkLamps(false);
}

// Gathers the data from three places: the user data, race car 0 for the team name and the net util
// for the search code. Without a net util it returns before anything is handed over, so the
// interface gets no half-filled record.
void EntryCarInfo_Page01::SetBasicInfo() {
    constexpr const char* kOperation = "SetBasicInfo";
    if (!HasParts(kOperation, m_pIBasic, "[%s] None m_pIBasic \n")) {
        return;
    }
    MenuNetUtil* net = m_pOwner->GetNetUtil();
    if (net == nullptr) {
        return;
    }
    const GameInfo& game = GameInfo::GetInstance();
    const UserData& user = game.GetUserData();
    constexpr std::uint32_t kOdometerLimit = 100000000;
    ConfirmBasicInfo info;
    info.UserName = user.name.c_str();
    info.HonorID = ToInt(user.titles.current.code);
    info.ClassID = user.classInfo.mClassID;
    info.CarID = user.carId;
    info.MakerID = user.makerId;
    info.DefaultColorID = static_cast<std::int32_t>(user.dressUp.defaultColor);
    info.CustomColorID = static_cast<std::int32_t>(user.dressUp.customColor);
    info.HaveCustomColorNum = user.ownedCustomColors;
    info.PlayCount = user.playCount;
    info.PowerTurning = user.tuning.power;
    info.HandleTurning = user.tuning.handling;
    // A reading of 100000000 or more is replaced by kMostOdometer, while 99999999 passes
    // unchanged. Through the unsigned cast a negative integer would become a huge number and take
    // the same branch.
    info.Odometer = static_cast<std::uint32_t>(user.race.mOdometer) >= kOdometerLimit ? ConfirmBasic::kMostOdometer
                                                                                      : user.race.mOdometer;
    info.SearchNumber = net->GetParameters().searchCode;
    info.PrefecturalID = user.regionId;
    info.TeamName = game.GetRaceCarInfo(0).car.team_name();
    // Reduces the team id to a flag: id 0 counts as having no team.
    info.HasTeam = user.teamId != 0 ? 1 : 0;
    // The play state keeps no count of retirements; the mark shows none.
    info.AssignNum = 0;
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page01 SetBasicInfo @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "UserName:%s\n", info.UserName.c_str());
    Sys::Printf(Sys::kLogInfo, "CarID:%d\n", info.CarID);
    Sys::Printf(Sys::kLogInfo, "MakerID:%d\n", info.MakerID);
    Sys::Printf(Sys::kLogInfo, "PlayCount:%d\n", info.PlayCount);
    Sys::Printf(Sys::kLogInfo, "SearchNumber:%s\n", info.SearchNumber.c_str());
    Sys::Printf(Sys::kLogInfo, "PrefecturalID:%d\n", info.PrefecturalID);
    Sys::Printf(Sys::kLogInfo, "AssignNum:%d\n", info.AssignNum);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page01 SetBasicInfo End  @-@-@-@-@-@-@-@-@-@-@\n");
    m_pIBasic->SetBasicInfo(info);
}

void EntryCarInfo_Page01::SetDispBasicInfo() {
    constexpr const char* kOperation = "SetDispBasicInfo";
    FlashCommonInOut* layout = NeedLayout(kOperation, m_pIBasic, "[%s] None m_pIBasic \n");
    if (layout == nullptr) {
        return;
    }
    const ConfirmBasicItem* item = m_pIBasic->GetBasicItem();
    const ConfirmBasicDisp* disp = m_pIBasic->GetBasicDisp();
    if (item == nullptr || disp == nullptr) {
        Sys::Printf(Sys::kLogError, "%s None pBasicItem pBasicDisp \n", kOperation);
        return;
    }
    for (const LabelText& caption : item->captions) {
        WriteText(caption);
    }
    // With no content or an empty texture table the page stops at its captions; the player's
    // values and the logo are left out together.
    if (layout->GetContent() == nullptr || layout->GetTextureTable().empty()) {
        return;
    }
    WriteText(disp->userName);
    for (const LabelText& line : disp->title) {
        WriteText(line);
    }
    WriteText(disp->makerName);
    WriteText(disp->carName);
    WriteText(disp->colorName);
    WriteText(disp->colorHint);
    for (const LabelText& line : disp->status) {
        WriteText(line);
    }
    for (const LabelText* text :
         {&disp->mileage, &disp->searchNumber, &disp->region, &disp->teamName, &disp->teamHint, &disp->disusedHint}) {
        WriteText(*text);
    }
    WriteValue(*layout, disp->classGroup);
    WriteValue(*layout, disp->classIndex);
    WriteValue(*layout, disp->disusedIcon);
    // The button states are text but belong to a movie variable, hence WriteString here and not
    // WriteText.
    WriteString(*layout, disp->buttonStates);
    WriteImage(*layout, disp->logo);
}

// ---- Page 2: the story -----------------------------------------------------------------------------------------

void EntryCarInfo_Page02::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    // The flag is set along with the request, so a repeated Initialize does not ask again. The
    // request does not depend on the owner and goes out even when that is null.
    if (!m_bCrownListAsked) {
        m_bCrownListAsked = true;
        NetService::GetInstance()->LoadCrownList();
        Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page02 1Round  @-@-@-@-@-@-@-@-@-@-@\n");
    }
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pIStory = confirm != nullptr ? confirm->GetStoryInterface() : nullptr;
}

void EntryCarInfo_Page02::Start() {
    SetDispStoryInfo();
    BlinkLamps(false);
}

void EntryCarInfo_Page02::SetDispStoryInfo() {
    constexpr const char* kOperation = "SetDispStoryInfo";
    FlashCommonInOut* layout = NeedLayout(kOperation, m_pIStory, "[%s] None m_pIStory \n");
    if (layout == nullptr) {
        return;
    }
    // Tested before anything is written, so without content this page leaves out its captions too,
    // unlike pages 1 and 3.
    if (layout->GetContent() == nullptr) {
        Sys::Printf(Sys::kLogError, "%s None pContent \n", kOperation);
        return;
    }
    const ConfirmStoryItem* item = m_pIStory->GetStoryItem();
    const ConfirmStoryDisp* disp = m_pIStory->GetStoryDisp();
    if (item == nullptr || disp == nullptr) {
        Sys::Printf(Sys::kLogError, "%s None pStoryItem pStoryDisp \n", kOperation);
        return;
    }
    for (const LabelText& caption : item->captions) {
        WriteText(caption);
    }
    WriteValue(*layout, disp->passShown);
    WriteText(disp->wins);
    WriteText(disp->mostWins);
    WriteText(disp->pass);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ View StoryDisp @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "%s\n%s\n%s\n", disp->wins.text.c_str(), disp->mostWins.text.c_str(),
                disp->pass.text.c_str());
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ View StoryItem End  @-@-@-@-@-@-@-@-@-@-@\n");
    for (int i = 0; i < ConfirmStoryInterface::kStageCount; ++i) {
        const ConfirmStoryEntry* entry = m_pIStory->GetStoryEntry(i);
        // A stage without an entry is passed over, and the stages after it are still drawn.
        if (entry == nullptr) {
            continue;
        }
        WriteValue(*layout, entry->state);
        WriteValue(*layout, entry->clearMark);
        // A locked stage keeps its rival a secret.
        const bool locked = entry->state.value == ConfirmStoryEntry::kLocked;
        // The icon variable is written for a locked stage as well, so that no icon from an earlier
        // drawing stays visible: a rival icon of 7 goes out as 0 while locked and as 7 otherwise.
        WriteValue(*layout, {entry->rivalIcon.label, locked ? 0 : entry->rivalIcon.value});
        WriteText(entry->stageNumber);
        WriteText(entry->areaName);
        WriteText(entry->goalName);
    }
}

// ---- Page 3: the versus record ---------------------------------------------------------------------------------

void EntryCarInfo_Page03::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pIBattle = confirm != nullptr ? confirm->GetBattleInterface() : nullptr;
    // Filling the interface here lets Start draw without asking the net util for anything.
    SetBattleInfo();
}

void EntryCarInfo_Page03::Start() {
    SetDispBattleInfo();
    BlinkLamps(false);
}

void EntryCarInfo_Page03::SetBattleInfo() {
    constexpr const char* kOperation = "SetBattleInfo";
    if (!HasParts(kOperation, m_pIBattle, "[%s] None m_pIBattle \n")) {
        return;
    }
    MenuNetUtil* net = m_pOwner->GetNetUtil();
    if (net == nullptr) {
        LogMissing(kOperation, "[%s] None pNetUtil \n");
        return;
    }
    const k529::protobuf::LoadCarResponse car = net->GetLoadCarResponse();
    // The two counts are clamped to 32 bits by ToInt; the two style values are passed on as they
    // come.
    m_pIBattle->SetBattleInfo(ToInt(car.vs_play_count()), ToInt(car.vs_star_count()), car.vs_cool_or_wild(),
                              car.vs_smooth_or_rough());
}

void EntryCarInfo_Page03::SetDispBattleInfo() {
    constexpr const char* kOperation = "SetDispBattleInfo";
    FlashCommonInOut* layout = NeedLayout(kOperation, m_pIBattle, "[%s] None m_pIBattle \n");
    if (layout == nullptr) {
        return;
    }
    const ConfirmBattleItem* item = m_pIBattle->GetBattleItem();
    const ConfirmBattleDisp* disp = m_pIBattle->GetBattleDisp();
    if (item == nullptr || disp == nullptr) {
        Sys::Printf(Sys::kLogError, "%s None pBattleItem pBattleDisp \n", kOperation);
        return;
    }
    // The fourth caption belongs to the Chinese edition's movie.
    constexpr size_t kChineseCaption = 3;
    const bool chinese = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_CN;
    // Indexes count from 0, so the fourth caption is index 3. It is left out unless the locale is
    // KIND_CN; a list of three or fewer is written whole in either case.
    for (size_t i = 0; i < item->captions.size(); ++i) {
        if (i != kChineseCaption || chinese) {
            WriteText(item->captions[i]);
        }
    }
    // The captions are already written at this point, so missing content costs the page its record
    // values but not its captions.
    if (layout->GetContent() == nullptr) {
        return;
    }
    WriteText(disp->playCount);
    WriteText(disp->starCount);
    WriteValue(*layout, disp->style1);
    WriteValue(*layout, disp->style2);
}

// ---- Page 4: the target battles --------------------------------------------------------------------------------

void EntryCarInfo_Page04::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pITarget = confirm != nullptr ? confirm->GetTargetInterface() : nullptr;
    SetTargetInfo();
}

void EntryCarInfo_Page04::Start() {
    SetDispTargetInfo();
    BlinkLamps(false);
}

void EntryCarInfo_Page04::SetTargetInfo() {
    constexpr const char* kOperation = "SetTargetInfo";
    if (!HasParts(kOperation, m_pITarget, "[%s] None m_pITarget \n")) {
        return;
    }
    MenuNetUtil* net = m_pOwner->GetNetUtil();
    if (net == nullptr) {
        LogMissing(kOperation, "[%s] None pNetUtil \n");
        return;
    }
    // The car reference below points into this copy, so the copy has to stay a named local until
    // SetTargetInfo has returned.
    const k529::protobuf::LoadCarResponse response = net->GetLoadCarResponse();
    const k529::protobuf::Car& car = response.car();
    constexpr std::uint32_t kBlockCleared = 2;
    // Counts the entries of the progress list that equal 2; other states add nothing to the
    // progress.
    const auto cleared = static_cast<std::uint64_t>(std::ranges::count(response.rg_progress(), kBlockCleared));
    // Each completed clear adds the whole list once, and the entries cleared since are added on
    // top. With 60 entries, a clear count of 2 and 15 entries at 2, the result is 60 * 2 + 15 =
    // 135. The cast comes first so that the product is made in 64 bits and ToInt can clamp it.
    const std::uint64_t progress =
        static_cast<std::uint64_t>(response.rg_progress_size()) * response.rg_clear_count() + cleared;
    // The last argument is one more than the clear count, so 2 clears give 3. Widening to 64 bits
    // before the addition keeps a full 32-bit count from wrapping to 0.
    m_pITarget->SetTargetInfo(ToInt(car.car_id()), ToInt(car.visual_model()), ToInt(response.rg_play_count()),
                              ToInt(response.rg_win_count()), ToInt(response.zolt_coin()),
                              ToInt(response.dressup_level()), ToInt(response.rg_block()), ToInt(progress),
                              ToInt(std::uint64_t{response.rg_clear_count()} + 1));
}

void EntryCarInfo_Page04::SetDispTargetInfo() {
    constexpr const char* kOperation = "SetDispTargetInfo";
    FlashCommonInOut* layout = NeedLayout(kOperation, m_pITarget, "[%s] None m_pITarget \n");
    if (layout == nullptr) {
        return;
    }
    // Fetched without a test of its own; it is read only after WriteCaptions has answered true.
    const ConfirmTargetDisp* disp = m_pITarget->GetTargetDisp();
    // The sixth caption is the English edition's second line; elsewhere it is unused and skipped.
    if (!WriteCaptions(kOperation, m_pITarget->GetTargetItem(), disp, *layout)) {
        return;
    }
    WriteValue(*layout, disp->version);
    // A crown with an empty label is skipped by WriteValue, so the list may hold entries that have
    // no place on the screen.
    for (const LabelValue& crown : disp->crowns) {
        WriteValue(*layout, crown);
    }
    WriteText(disp->dressUpLevel);
    WriteText(disp->battles);
    WriteText(disp->coins);
    WriteText(disp->progress);
}

}  // namespace Mode
