#include <bit>
#include <span>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmSettings.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Mode/CarInfo/EntryCarInfoPages.h"
#include "APP/Mode/CarInfo/PageWriter.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {

using namespace PageWriter;
using Sys::Device::GameInput;

namespace {

constexpr std::uint32_t kOwnershipBits = 0x1F;
/// From this stored content level on, cars wear team stickers.
constexpr int kStickerContentLevel = 2;

int CountOwned(std::uint32_t mask) {
    return std::popcount(mask & kOwnershipBits);
}

std::uint32_t RepeatedKeys() {
    const std::shared_ptr<GameInput> input = GameInfo::GetInstance().GetGameInput();
    return input ? input->GetCursorRepeat() : 0;
}

/// The table, or nullptr after the error line `line`, which takes the operation.
template <class Table>
const Table* NeedTable(const Table* table, const char* operation, const char* line) {
    if (table == nullptr) {
        Sys::Printf(Sys::kLogError, line, operation);
    }
    return table;
}

/// The first of the positions 0 to `owned` that holds `item`, or 0. `trace` takes the position, the item and the
/// number of choices.
int FindPosition(const OwnedChoices& choices, int owned, int item, const char* trace) {
    int position = 0;
    for (int i = 0; i <= owned && i < OwnedChoices::kEntries; ++i) {
        if (choices.entries[i].value == item) {
            position = i;
            break;
        }
    }
    Sys::Printf(Sys::kLogError, trace, position, item, owned + 1);
    return position;
}

int ItemAt(const OwnedChoices& choices, int position) {
    return position >= 0 && position < OwnedChoices::kEntries ? choices.entries[position].value : 0;
}

void PlayMove(const EntryCarInfoInsideInterface* owner) {
    if (FlashCommonInOut* layout = owner != nullptr ? owner->GetLayout() : nullptr) {
        layout->PlaySEMove();
    }
}

/// A settings page's log of its list of choices: the frame lines around it, and the lines of the count and of each
/// entry.
struct ChoiceTrace {
    const char* begin;
    const char* count;
    const char* entry;
    const char* end;
};

/// The captions, and with the movie's content the list of choices, which is traced.
void WriteItems(FlashCommonInOut& layout, std::span<const LabelText> captions, const OwnedChoices& choices,
                const ChoiceTrace& trace) {
    for (const LabelText& caption : captions) {
        WriteText(caption);
    }
    if (layout.GetContent() == nullptr) {
        return;
    }
    WriteValue(layout, choices.count);
    for (const LabelValue& entry : choices.entries) {
        WriteValue(layout, entry);
    }
    Sys::Printf(Sys::kLogInfo, "%s", trace.begin);
    Sys::Printf(Sys::kLogInfo, trace.count, choices.count.label.c_str(), choices.count.value);
    for (size_t i = 0; i < choices.entries.size(); ++i) {
        Sys::Printf(Sys::kLogInfo, trace.entry, static_cast<int>(i), choices.entries[i].label.c_str(),
                    choices.entries[i].value);
    }
    Sys::Printf(Sys::kLogInfo, "%s", trace.end);
}

}  // namespace

// ---- What both settings pages do -------------------------------------------------------------------------------

FlashCommonInOut* EntryCarInfoSettingPage::NeedAll(const char* operation) const {
    return HasOwner(operation) && HasSetting(operation) ? NeedLayout(operation) : nullptr;
}

bool EntryCarInfoSettingPage::MoveItem(int step) {
    SelectInfo& row = m_SelectInfo[m_niSelectType];
    const int before = row.SelectItem;
    row.SelectItem = std::max(0, std::min(row.SelectItem + step, row.SelectMax - 1));
    return row.SelectItem != before;
}

void EntryCarInfoSettingPage::Update() {
    const std::uint32_t keys = RepeatedKeys();
    if (!HasOwner("Update") || !HasSetting("Update")) {
        return;
    }
    bool moved = false;
    if ((keys & GameInput::kCursorVs) != 0) {
        Sys::Printf(Sys::kLogInfoD, "VS Press\n");
        PlayMove(m_pOwner);
        NextRow();
    } else if ((keys & GameInput::kCursorRight) != 0) {
        Sys::Printf(Sys::kLogInfoD, "RIGHT Press\n");
        moved = MoveSelected(1);
    } else if ((keys & GameInput::kCursorLeft) != 0) {
        Sys::Printf(Sys::kLogInfoD, "LEFT Press\n");
        moved = MoveSelected(-1);
    } else {
        return;
    }
    if (moved) {
        ScriptLinks::Get().clickHandle();
        PlayMove(m_pOwner);
    }
    Apply();
}

// ---- Page 7: transmission, retire and meter --------------------------------------------------------------------

bool EntryCarInfo_Page07::HasSetting(const char* operation) const {
    if (m_pIRaceSetting == nullptr) {
        LogMissing(operation, "[%s] None m_pIRaceSetting \n");
        return false;
    }
    return true;
}

void EntryCarInfo_Page07::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pIRaceSetting = confirm != nullptr ? confirm->GetRaceSettingInterface() : nullptr;
    InitRaceSettingInfo();
}

void EntryCarInfo_Page07::Start() {
    SetDispItemRaceSettingInfo();
    SetDispRaceSettingInfo();
    InitSelectInfo();
    BlinkLamps(true);
}

void EntryCarInfo_Page07::InitRaceSettingInfo() {
    constexpr const char* kOperation = "InitRaceSettingInfo";
    if (!HasOwner(kOperation) || !HasSetting(kOperation)) {
        return;
    }
    const UserData& user = GameInfo::GetInstance().GetUserData();
    m_pIRaceSetting->SetRaceSettingInfo(m_niSelectType, user.setting.transmission ? 1 : 0, user.setting.retire ? 1 : 0,
                                        user.setting.meter, static_cast<std::int32_t>(user.story.ownedMeters));
}

void EntryCarInfo_Page07::SetDispItemRaceSettingInfo() {
    constexpr const char* kOperation = "SetDispItemRaceSettingInfo";
    FlashCommonInOut* layout = NeedAll(kOperation);
    if (layout == nullptr) {
        return;
    }
    const ConfirmRaceSettingItem* item =
        NeedTable(m_pIRaceSetting->GetRaceSettingItem(), kOperation, "%s None pRaceSettingItem \n");
    if (item == nullptr) {
        return;
    }
    WriteItems(*layout, item->captions, item->meters,
               {"@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page07 SetDispItemRaceSettingInfo @-@-@-@-@-@-@-@-@-@-@\n",
                "HaveMeterNum[%s]:%d\n", "HaveMeter[%d:%s]:%d\n",
                "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page07 SetDispItemRaceSettingInfo End  @-@-@-@-@-@-@-@-@-@-@\n"});
}

void EntryCarInfo_Page07::SetDispRaceSettingInfo() {
    constexpr const char* kOperation = "SetDispRaceSettingInfo";
    FlashCommonInOut* layout = NeedAll(kOperation);
    if (layout == nullptr) {
        return;
    }
    const ConfirmRaceSettingDisp* disp =
        NeedTable(m_pIRaceSetting->GetRaceSettingDisp(), kOperation, "%s None pRaceSettingDisp \n");
    if (disp == nullptr || layout->GetContent() == nullptr) {
        return;
    }
    for (const LabelValue* value : {&disp->selectedRow, &disp->transmission, &disp->retire, &disp->meterPosition}) {
        WriteValue(*layout, *value);
    }
}

void EntryCarInfo_Page07::InitSelectInfo() {
    constexpr const char* kOperation = "InitSelectInfo";
    if (!HasSetting(kOperation)) {
        return;
    }
    const ConfirmRaceSettingInfo* info =
        NeedTable(m_pIRaceSetting->GetRaceSettingInfo(), kOperation, "%s None pRaceSettingInfo \n");
    if (info == nullptr) {
        return;
    }
    m_SelectInfo[TYPE_SELECT_TRANSMISSION] = {info->transmission != 0 ? 1 : 0, 2};
    m_SelectInfo[TYPE_SELECT_RETIRE] = {info->retire != 0 ? 1 : 0, 2};
    m_SelectInfo[TYPE_SELECT_METER] = {GetSelectPosMeter(info->meter),
                                       CountOwned(static_cast<std::uint32_t>(info->ownedMeters)) + 1};
}

int EntryCarInfo_Page07::GetSelectPosMeter(int meter) const {
    constexpr const char* kOperation = "GetSelectPosMeter";
    const ConfirmRaceSettingItem* item = HasSetting(kOperation) ? NeedTable(m_pIRaceSetting->GetRaceSettingItem(),
                                                                            kOperation, "%s None pRaceSettingItem \n")
                                                                : nullptr;
    if (item == nullptr) {
        return 0;
    }
    return FindPosition(item->meters, m_pIRaceSetting->GetHaveMeterNum(), meter,
                        "select_pos:%d meter_type:%d meter_num:%d\n");
}

int EntryCarInfo_Page07::GetSelectMeterType() const {
    constexpr const char* kOperation = "GetSelectMeterType";
    const ConfirmRaceSettingItem* item = HasSetting(kOperation) ? NeedTable(m_pIRaceSetting->GetRaceSettingItem(),
                                                                            kOperation, "%s None pRaceSettingItem \n")
                                                                : nullptr;
    return item != nullptr ? ItemAt(item->meters, m_SelectInfo[TYPE_SELECT_METER].SelectItem) : 0;
}

void EntryCarInfo_Page07::NextRow() {
    Sys::Printf(Sys::kLogInfoD, "Before SelectItem:%d\n", m_niSelectType);
    ++m_niSelectType;
    if (m_niSelectType >= TYPE_SELECT_MAX) {
        m_niSelectType = TYPE_SELECT_TRANSMISSION;
    }
    // Without a meter of its own there is nothing to choose on the meter row.
    if (m_niSelectType == TYPE_SELECT_METER && m_SelectInfo[TYPE_SELECT_METER].SelectMax < 2) {
        m_niSelectType = TYPE_SELECT_TRANSMISSION;
    }
    Sys::Printf(Sys::kLogInfoD, "Next SelectItem:%d\n", m_niSelectType);
}

void EntryCarInfo_Page07::Apply() {
    SetRaceSettingInfo();
    SetDispRaceSettingInfo();
    const SelectInfo& row = m_SelectInfo[m_niSelectType];
    Sys::Printf(Sys::kLogInfoD, "SelectType:%d SelectItem:%d SelectMax:%d\n", m_niSelectType, row.SelectItem,
                row.SelectMax);
}

void EntryCarInfo_Page07::SetRaceSettingInfo() {
    if (!HasSetting("SetRaceSettingInfo")) {
        return;
    }
    const ConfirmRaceSettingInfo* info = m_pIRaceSetting->GetRaceSettingInfo();
    const std::int32_t owned = info != nullptr ? info->ownedMeters : 0;
    m_pIRaceSetting->SetRaceSettingInfo(m_niSelectType, m_SelectInfo[TYPE_SELECT_TRANSMISSION].SelectItem,
                                        m_SelectInfo[TYPE_SELECT_RETIRE].SelectItem, GetSelectMeterType(), owned);
}

void EntryCarInfo_Page07::Terminate() {
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page07::Terminate @-@-@-@-@-@-@-@-@-@-@\n");
    GameInfo& game = GameInfo::GetInstance();
    UserData user = game.GetUserData();
    user.setting.transmission = m_SelectInfo[TYPE_SELECT_TRANSMISSION].SelectItem != 0;
    user.setting.retire = m_SelectInfo[TYPE_SELECT_RETIRE].SelectItem != 0;
    user.setting.meter = GetSelectMeterType();
    game.SetUserData(user);
    EntryCarInfoPage::Terminate();
    Sys::Printf(Sys::kLogInfoD, "transmission:%d retire:%d meter:%d\n", user.setting.transmission ? 1 : 0,
                user.setting.retire ? 1 : 0, user.setting.meter);
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page07::Terminate End @-@-@-@-@-@-@-@-@-@-@\n");
}

// ---- Page 8: music volume, music and team sticker --------------------------------------------------------------

bool EntryCarInfo_Page08::HasSetting(const char* operation) const {
    if (m_pIGameSetting == nullptr) {
        LogMissing(operation, "[%s] None m_pIGameSetting \n");
        return false;
    }
    return true;
}

void EntryCarInfo_Page08::Initialize(EntryCarInfoInsideInterface* owner) {
    m_pOwner = owner;
    ConfirmCarInfo* confirm = owner != nullptr ? owner->GetConfirmCarInfo() : nullptr;
    m_pIGameSetting = confirm != nullptr ? confirm->GetGameSettingInterface() : nullptr;
    InitGameSettingInfo();
}

void EntryCarInfo_Page08::Start() {
    SetDispItemGameSettingInfo();
    SetDispGameSettingInfo();
    InitSelectInfo();
    BlinkLamps(true);
}

void EntryCarInfo_Page08::InitGameSettingInfo() {
    constexpr const char* kOperation = "InitGameSettingInfo";
    if (!HasOwner(kOperation) || !HasSetting(kOperation)) {
        return;
    }
    const GameInfo& game = GameInfo::GetInstance();
    const UserData& user = game.GetUserData();
    ConfirmGameSettingInfo info;
    info.selectedRow = m_niSelectType;
    info.volume = user.setting.volume;
    info.source = user.setting.bgm;
    // The row reads "off" first: its item is the stored setting inverted.
    info.sticker = user.teamSticker ? 0 : 1;
    info.ownedMusic = static_cast<std::int32_t>(user.story.ownedBgm);
    info.stickerText = game.GetRaceCarInfo(0).car.team_name();
    info.stickerTextShown = user.teamId != 0 ? 1 : 0;
    m_pIGameSetting->SetGameSettingInfo(info);
}

void EntryCarInfo_Page08::SetDispItemGameSettingInfo() {
    constexpr const char* kOperation = "SetDispItemGameSettingInfo";
    FlashCommonInOut* layout = NeedAll(kOperation);
    if (layout == nullptr) {
        return;
    }
    const ConfirmGameSettingItem* item =
        NeedTable(m_pIGameSetting->GetGameSettingItem(), kOperation, "%s None pGameSettingItem \n");
    if (item == nullptr) {
        return;
    }
    WriteItems(*layout, item->captions, item->sources,
               {"@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page08 SetDispItemGameSettingInfo @-@-@-@-@-@-@-@-@-@-@\n",
                "HaveBGMNum[%s]:%d\n", "HaveBGM[%d:%s]:%d\n",
                "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page08 SetDispItemGameSettingInfo End  @-@-@-@-@-@-@-@-@-@-@\n"});
}

void EntryCarInfo_Page08::SetDispGameSettingInfo() {
    constexpr const char* kOperation = "SetDispGameSettingInfo";
    FlashCommonInOut* layout = NeedAll(kOperation);
    if (layout == nullptr) {
        return;
    }
    const ConfirmGameSettingDisp* disp =
        NeedTable(m_pIGameSetting->GetGameSettingDisp(), kOperation, "%s None pGameSettingDisp \n");
    if (disp == nullptr) {
        return;
    }
    if (layout->GetContent() != nullptr) {
        for (const LabelValue* value : {&disp->selectedRow, &disp->volume, &disp->sourcePosition, &disp->sticker}) {
            WriteValue(*layout, *value);
        }
    }
    WriteText(disp->stickerText);
}

void EntryCarInfo_Page08::InitSelectInfo() {
    constexpr const char* kOperation = "InitSelectInfo";
    if (!HasSetting(kOperation)) {
        return;
    }
    const ConfirmGameSettingInfo* info =
        NeedTable(m_pIGameSetting->GetGameSettingInfo(), kOperation, "%s None pGameSettingInfo \n");
    if (info == nullptr) {
        return;
    }
    m_SelectInfo[TYPE_SELECT_VOLUME] = {std::max(0, std::min(info->volume, kVolumeCount - 1)), kVolumeCount};
    m_SelectInfo[TYPE_SELECT_BGM_TYPE] = {GetSelectPosBGM(info->source),
                                          CountOwned(static_cast<std::uint32_t>(info->ownedMusic)) + 1};
    m_SelectInfo[TYPE_SELECT_STICKER] = {info->sticker != 0 ? 1 : 0, 2};
}

int EntryCarInfo_Page08::GetSelectPosBGM(int source) const {
    constexpr const char* kOperation = "GetSelectPosBGM";
    const ConfirmGameSettingItem* item = HasSetting(kOperation) ? NeedTable(m_pIGameSetting->GetGameSettingItem(),
                                                                            kOperation, "%s None pGameSettingItem \n")
                                                                : nullptr;
    if (item == nullptr) {
        return 0;
    }
    return FindPosition(item->sources, m_pIGameSetting->GetHaveSourceNum(), source,
                        "select_pos:%d bgm_type:%d bgm_num:%d\n");
}

int EntryCarInfo_Page08::GetSelectBGMType() const {
    constexpr const char* kOperation = "GetSelectBGMType";
    const ConfirmGameSettingItem* item = HasSetting(kOperation) ? NeedTable(m_pIGameSetting->GetGameSettingItem(),
                                                                            kOperation, "%s None pGameSettingItem \n")
                                                                : nullptr;
    if (item == nullptr) {
        return 0;
    }
    const int position = m_SelectInfo[TYPE_SELECT_BGM_TYPE].SelectItem;
    const int type = ItemAt(item->sources, position);
    Sys::Printf(Sys::kLogError, "m_SelectInfo[TYPE_SELECT_BGM_TYPE].SelectItem:%d bgm_type:%d\n", position, type);
    return type;
}

void EntryCarInfo_Page08::NextRow() {
    ++m_niSelectType;
    if (m_niSelectType >= TYPE_SELECT_MAX) {
        m_niSelectType = TYPE_SELECT_VOLUME;
    }
    if (m_niSelectType == TYPE_SELECT_STICKER &&
        Sys::VersionInfo::GetInstance().GetStoredContentLevel() < kStickerContentLevel) {
        m_niSelectType = TYPE_SELECT_VOLUME;
    }
}

bool EntryCarInfo_Page08::SetSelectItem(int step) {
    Sys::Printf(Sys::kLogInfoD, "@@@@@@@@ SetSelectItem :m_SelectType = %d  @@@@@@@@@@@@@@@@@@@@@@@@@@@@ \n",
                m_niSelectType);
    const bool moved = MoveItem(step);
    // The volume is heard at once, also when it stays at its end.
    if (m_niSelectType == TYPE_SELECT_VOLUME) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->SetVolumeUserBGM(m_SelectInfo[TYPE_SELECT_VOLUME].SelectItem);
        } else {
            Sys::Printf(Sys::kLogError, "SoundManager::GetInstance() : It has not been generated yet\n");
        }
    }
    return moved;
}

void EntryCarInfo_Page08::Apply() {
    SetGameSettingInfo();
    SetDispGameSettingInfo();
}

void EntryCarInfo_Page08::SetGameSettingInfo() {
    if (!HasSetting("SetGameSettingInfo")) {
        return;
    }
    const ConfirmGameSettingInfo* stored = m_pIGameSetting->GetGameSettingInfo();
    ConfirmGameSettingInfo info = stored != nullptr ? *stored : ConfirmGameSettingInfo();
    info.selectedRow = m_niSelectType;
    info.volume = m_SelectInfo[TYPE_SELECT_VOLUME].SelectItem;
    info.source = GetSelectBGMType();
    info.sticker = m_SelectInfo[TYPE_SELECT_STICKER].SelectItem;
    m_pIGameSetting->SetGameSettingInfo(info);
}

void EntryCarInfo_Page08::Terminate() {
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page08::Terminate @-@-@-@-@-@-@-@-@-@-@\n");
    GameInfo& game = GameInfo::GetInstance();
    UserData user = game.GetUserData();
    user.setting.volume = m_SelectInfo[TYPE_SELECT_VOLUME].SelectItem;
    user.setting.bgm = GetSelectBGMType();
    user.teamSticker = m_SelectInfo[TYPE_SELECT_STICKER].SelectItem == 0;
    game.SetUserData(user);
    EntryCarInfoPage::Terminate();
    Sys::Printf(Sys::kLogInfoD, "volume:%d bgm:%d sticker:%d\n", user.setting.volume, user.setting.bgm,
                user.teamSticker ? 1 : 0);
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo_Page08::Terminate End @-@-@-@-@-@-@-@-@-@-@\n");
}

}  // namespace Mode
