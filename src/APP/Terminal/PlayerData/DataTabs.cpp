// What every tab of the data check does, and the four tabs that only show: basic data, story, versus races in the
// shop and national ghost battles.
#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Confirm/ConfirmBasic.h"
#include "APP/Layout/Confirm/ConfirmBattle.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Confirm/ConfirmStory.h"
#include "APP/Layout/Confirm/ConfirmTarget.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/PlayerData/PlayerDataPages.h"

namespace tlayout {
namespace {

using Sys::kLogError;
using Sys::kLogErrorT;
using Sys::kLogInfo;
using Sys::kLogInfoT;

/// The server's counts are unsigned; the pages take signed ones, and larger ones are cut to the largest.
std::int32_t ToInt(std::uint64_t value) {
    // The comparison runs in 64 bits, so a count of 3,000,000,000 comes out as 2,147,483,647 and
    // not as a negative number. A negative argument would first turn into a huge unsigned value
    // and come out as the largest too, so pass only unsigned counts.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, INT32_MAX));
}

// Kept as a 32-bit unsigned constant because std::min needs both of its arguments to have the same
// type as the odometer reading it is compared with.
constexpr std::uint32_t kMostOdometer = ConfirmBasic::kMostOdometer;

/// The lap of the ghost battle map, and the stages won over all laps.
struct MapProgress {
    std::int32_t cleared = 0;
    // Laps count from 1: a car that has cleared no full lap is on lap 1.
    std::int32_t lap = 1;
};

// Each cleared lap counts as all of its stages, and the current lap adds only the stages marked as
// won. With 60 entries in rg_progress, 5 of them won, and a clear count of 3, the result is 3 * 60
// + 5 = 185 stages cleared on lap 4. An empty rg_progress gives 0 cleared stages whatever the
// clear count is, because the lap length is taken from the number of entries.
MapProgress CountProgress(const pb::LoadCarResponse& loaded) {
    constexpr std::uint32_t kStageWon = 2;
    const auto stages = static_cast<std::uint64_t>(loaded.rg_progress_size());
    const auto won = static_cast<std::uint64_t>(std::ranges::count(loaded.rg_progress(), kStageWon));
    // Both sums are made in 64 bits and cut afterwards by ToInt. Adding 1 to a 32-bit count at its
    // maximum would otherwise wrap round to lap 0.
    return {ToInt(loaded.rg_clear_count() * stages + won), ToInt(std::uint64_t{loaded.rg_clear_count()} + 1)};
}

bool IsLocale(Sys::VersionInfo::LocaleKind kind) {
    return Sys::VersionInfo::GetInstance().GetLocale() == kind;
}

}  // namespace

// ---- Every tab ------------------------------------------------------------------------------------------------

void CC081_Tab::onInitImpl() {
    // Without the inside interface the tab keeps no confirm object, and the view methods later log
    // that and return instead of drawing.
    if (m_pIInsideInterface == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pIInsideInterface \n", "onInitImpl");
        return;
    }
    m_pConfirmCarInfo = m_pIInsideInterface->GetConfirmCarInfo();
    if (m_pConfirmCarInfo != nullptr) {
        // Each tab picks its own part of the confirm object here. It is called only when that
        // object exists, which is why takeInterface can take a reference.
        takeInterface(*m_pConfirmCarInfo);
    }
}

// Changes the movie's draw flag and the layout's keep-drawing flag together, so that the two
// agree. The tabs' own versions call this first and then run view when they are shown, so their
// contents are filled again at every showing.
void CC081_Tab::hide(bool hidden) {
    m_rLayout.getMovie().SetDrawEnable(!hidden);
    m_rLayout.getLayoutData().SetKeepDrawing(!hidden);
}

// Does not check whether the request has been answered. Callers that must tell an unanswered load
// from a real one ask the holder through isDone or isIdle first.
const pb::LoadCarResponse& CC081_Tab::loadedCar() const {
    return m_rShared.m_rHolders.m_loadCar.response();
}

// The writable counterpart of loadedCar: it goes through the call itself and gives null while the
// holder has no call, so the result must be tested before use.
pb::LoadCarResponse* CC081_Tab::heldCar() {
    const auto& call = m_rShared.m_rHolders.m_loadCar.call();
    return call != nullptr ? &call->GetResponse() : nullptr;
}

void CC081_Tab::comeIn() {
    m_rLayout.enableIn();
    m_rLayout.startIn();
    // Clears the event variable once the movie has been started, so that a value left from an
    // earlier showing does not stand as a new event.
    setValue(var::kEvent, kEventNone);
}

// The sound is played and the button id is filled in before the car is looked up, so the button is
// valid even when null is returned. On success the caller gets the setting inside the held
// response, not a copy; protobuf creates it there if the response had none.
pb::CarSetting* CC081_Tab::takeSettingPress(CTLayoutSelectEventInOut& selector, int& button) {
    playTerminalSe(kTonePaging);
    button = selector.takeSelectedId();
    pb::LoadCarResponse* held = heldCar();
    return held != nullptr ? held->mutable_setting() : nullptr;
}

bool CC081_Tab::isHistoryDone() const {
    return m_rShared.m_rHolders.m_loadGameHistory.isDone();
}

const pb::LoadGameHistoryResponse& CC081_Tab::history() const {
    // Before the answer the history reads as the empty one that a cleared request holds.
    return isHistoryDone() ? m_rShared.m_rHolders.m_loadGameHistory.response()
                           : pb::LoadGameHistoryResponse::default_instance();
}

// Reads the user data, changes the car model alone and stores the whole back, so that the other
// fields keep their values. The basic data and ghost battle tabs both call it with the visual
// model of the loaded car.
void CC081_Tab::setRaceCar(int model) {
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    Mode::UserData user = game.GetUserData();
    user.carId = model;
    game.SetUserData(user);
}

// Switches the confirm object to a settings page only when both that object and the tab's part
// exist. The part is tested for null and nothing more, so a pointer of any type will do. On false
// the state has not changed.
bool CC081_Tab::showSettingPage(const char* operation, const void* part, const char* name, int page) {
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", operation);
        return false;
    }
    if (part == nullptr) {
        Sys::Printf(kLogError, "[%s] None %s \n", operation, name);
        return false;
    }
    m_pConfirmCarInfo->ChangeState(page);
    return true;
}

void CC081_Tab::logMissingItem(const char* operation, const char* name) {
    Sys::Printf(kLogError, "%s None %s \n", operation, name);
}

// The caller chooses the log level, and the interface is tested before the part. The part's name
// is used only in the message.
bool CC081_Tab::hasParts(unsigned level, const char* operation, const void* part, const char* name) const {
    if (m_pIInsideInterface == nullptr) {
        Sys::Printf(level, "[%s] None m_pIInsideInterface \n", operation);
        return false;
    }
    if (part == nullptr) {
        Sys::Printf(level, "[%s] None %s \n", operation, name);
        return false;
    }
    return true;
}

void CC081_Tab::setText(const LabelText& entry) {
    // An entry with an empty label has no place in the movie and is skipped, so callers can pass
    // every entry of a display structure without testing it.
    if (!entry.label.empty()) {
        setText(entry.label, entry.text);
    }
}

// The text goes into the shared page text map and not straight to this tab's movie. A second text
// under the same key replaces the first, and a key that is not written again keeps its old text.
void CC081_Tab::setText(const std::string& key, const std::string& text) {
    m_rShared.m_pageTexts[key] = text;
}

void CC081_Tab::setValue(const LabelValue& entry) {
    if (!entry.label.empty()) {
        setValue(entry.label.c_str(), entry.value);
    }
}

void CC081_Tab::setValue(const char* name, int value) {
    Sys::Printf(kLogInfoT, "%s(%s:%d)\n", "setGlobalVal", name, 2);
    m_rLayout.setInt(name, value);
}

// ---- Tab 1: basic data ----------------------------------------------------------------------------------------

void CC081_1::takeInterface(ConfirmCarInfo& confirm) {
    // May be null; the methods that use this part test it each time.
    m_pIBasic = confirm.GetBasicInterface();
}

void CC081_1::hide(bool hidden) {
    CC081_Tab::hide(hidden);
    if (!hidden) {
        view();
    }
}

void CC081_1::view() {
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "view");
        return;
    }
    // The order matters: the car's values go in, the confirm object changes to this page, and only
    // then are the display texts read back from the same part. Reading them earlier would take
    // them before this car's values had been handed over.
    SetBasicInfo();
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kBasic);
    SetDispBasicInfo();
    // Held in a member and not in a local variable because the movie is given its address, as a
    // table of one value; the member lives as long as the tab.
    m_niStickerFont = static_cast<int>(loadedCar().car().team_sticker_font());
    m_rLayout.getMovie().SetUserValueTable({&m_niStickerFont, 1});
}

void CC081_1::SetBasicInfo() {
    if (m_pIBasic == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pIBasic \n", "SetBasicInfo");
        return;
    }
    const pb::LoadCarResponse& loaded = loadedCar();
    const pb::Car& car = loaded.car();
    ConfirmBasicInfo info;
    info.UserName = car.name();
    info.HonorID = ToInt(car.title());
    info.ClassID = ToInt(car.level());
    // The model number of the car, not its car_id, serves as CarID here and is also what
    // setRaceCar receives below.
    info.CarID = ToInt(car.visual_model());
    info.MakerID = ToInt(car.manufacturer());
    info.DefaultColorID = ToInt(car.default_color());
    info.CustomColorID = ToInt(car.custom_color());
    info.HaveCustomColorNum = ToInt(loaded.owned_custom_colors());
    info.PlayCount = ToInt(loaded.play_count());
    info.PowerTurning = ToInt(car.tune_power());
    info.HandleTurning = ToInt(car.tune_handling());
    // The reading is cut to kMostOdometer first, so a higher mileage shows as that maximum.
    info.Odometer = ToInt(std::min(loaded.odometer(), kMostOdometer));
    info.SearchNumber = car.search_code();
    info.PrefecturalID = ToInt(car.region_id());
    info.TeamName = car.team_name();
    // Tests whether the field is present in the message, not what its value is.
    info.HasTeam = car.has_team_id() ? 1 : 0;
    // This one value comes from the user's response and not from the car's.
    info.AssignNum = ToInt(m_rShared.m_rHolders.m_loadUser.response().hp600_count());
    setRaceCar(info.CarID);
    Sys::Printf(kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ CC081_1 SetBasicInfo @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(kLogInfo, "UserName:%s\n", info.UserName.c_str());
    Sys::Printf(kLogInfo, "HonorID:%d\n", info.HonorID);
    Sys::Printf(kLogInfo, "ClassID:%d\n", info.ClassID);
    Sys::Printf(kLogInfo, "CarID:%d\n", info.CarID);
    Sys::Printf(kLogInfo, "MakerID:%d\n", info.MakerID);
    Sys::Printf(kLogInfo, "DefaultColorID:%d\n", info.DefaultColorID);
    Sys::Printf(kLogInfo, "CustomColorID:%d\n", info.CustomColorID);
    Sys::Printf(kLogInfo, "HaveCustomColorNum:%d\n", info.HaveCustomColorNum);
    Sys::Printf(kLogInfo, "PlayCount:%d\n", info.PlayCount);
    Sys::Printf(kLogInfo, "PowerTurning:%d\n", info.PowerTurning);
    Sys::Printf(kLogInfo, "HandleTurning:%d\n", info.HandleTurning);
    Sys::Printf(kLogInfo, "Odometer:%d\n", info.Odometer);
    Sys::Printf(kLogInfo, "SearchNumber:%s\n", info.SearchNumber.c_str());
    Sys::Printf(kLogInfo, "PrefecturalID:%d\n", info.PrefecturalID);
    Sys::Printf(kLogInfo, "TeamName:%s\n", info.TeamName.c_str());
    Sys::Printf(kLogInfo, "AssignNum:%d\n", info.AssignNum);
    Sys::Printf(kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ CC081_1 SetBasicInfo End  @-@-@-@-@-@-@-@-@-@-@\n");
    m_pIBasic->SetBasicInfo(info);
}

void CC081_1::SetDispBasicInfo() {
    constexpr const char* kOperation = "SetDispBasicInfo";
    if (!hasParts(kLogErrorT, kOperation, m_pIBasic, "m_pIBasic")) {
        return;
    }
    const ConfirmBasicItem* item = m_pIBasic->GetBasicItem();
    const ConfirmBasicDisp* disp = m_pIBasic->GetBasicDisp();
    // Both structures are needed: if either is missing, nothing is written and the movie keeps
    // what it had.
    if (item == nullptr || disp == nullptr) {
        Sys::Printf(kLogError, "%s None pBasicItem pBasicDisp \n", kOperation);
        return;
    }
    for (const LabelText& caption : item->captions) {
        setText(caption);
    }
    for (const LabelText* text :
         {&disp->userName, &disp->title[0], &disp->title[1], &disp->title[2], &disp->makerName, &disp->carName,
          &disp->colorName, &disp->colorHint, &disp->status[0], &disp->status[1], &disp->status[2], &disp->mileage,
          &disp->searchNumber, &disp->region, &disp->teamName, &disp->teamHint, &disp->disusedHint}) {
        setText(*text);
    }
    setValue(disp->classGroup);
    setValue(disp->classIndex);
    // Unlike the texts above, the button states go directly to the movie and not through the
    // shared page texts.
    m_rLayout.setText(disp->buttonStates.label.c_str(), disp->buttonStates.text);
    setValue(disp->disusedIcon);
    // A logo that is not loaded (below 1) leaves the movie's own picture.
    if (disp->logo.value > 0) {
        setLayoutTexture(m_rLayout.getMovie(), disp->logo.label, static_cast<std::uint32_t>(disp->logo.value));
    }
    m_rLayout.getMovie().CleanFontCache();
}

// ---- Tab 2: story ---------------------------------------------------------------------------------------------

void CC081_2::takeInterface(ConfirmCarInfo& confirm) {
    m_pIStory = confirm.GetStoryInterface();
}

void CC081_2::hide(bool hidden) {
    CC081_Tab::hide(hidden);
    if (!hidden) {
        view();
    }
}

void CC081_2::view() {
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "view");
        return;
    }
    SetStoryInfo();
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kStory);
    SetDispStoryInfo();
}

// Returns 1 when the story data was stored and 0 when the car has not been loaded. In that case
// the game's story data stays untouched, and view still goes on to show the page.
int CC081_2::SetStoryInfo() {
    // Starts from a copy of the present story data, so that any field not assigned below keeps its
    // value.
    Mode::StoryPlayInfo story = Mode::GameInfo::GetInstance().GetUserData().story;
    if (!m_rShared.m_rHolders.m_loadCar.isDone()) {
        return 0;
    }
    const pb::LoadCarResponse& loaded = loadedCar();
    story.TuneUpPoint = loaded.tuning_point();
    // Emptied so that no lock of the earlier data is left when LockUpdate runs.
    story.LockBits = 0;
    story.ClearBits = loaded.st_clear_bits();
    story.ClearDivCount = loaded.st_clear_div_count();
    story.ClearCount = loaded.st_clear_count();
    story.LoseBits = loaded.st_lose_bits();
    story.Lose = loaded.st_lose();
    story.ConsecutiveWins = loaded.st_consecutive_wins();
    story.ConsecutiveWinsMax = loaded.st_consecutive_wins_max();
    story.ownedMeters = loaded.owned_meters();
    story.ownedBgm = loaded.owned_bgm();
    // Must follow the assignments above, so that it works on the loaded values, and precede
    // SetStoryPlayInfo, so that its result is stored too.
    story.LockUpdate();
    Mode::GameInfo::GetInstance().SetStoryPlayInfo(story);
    return 1;
}

void CC081_2::SetDispStoryInfo() {
    if (m_pIStory == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pIStory \n", "SetDispStoryInfo");
        return;
    }
    // Captions, totals and stages are tested separately here, so a missing one does not keep the
    // others from being shown.
    if (const ConfirmStoryItem* item = m_pIStory->GetStoryItem(); item != nullptr) {
        for (const LabelText& caption : item->captions) {
            setText(caption);
        }
    }
    if (const ConfirmStoryDisp* disp = m_pIStory->GetStoryDisp(); disp != nullptr) {
        setValue(disp->passShown);
        setText(disp->wins);
        setText(disp->mostWins);
        setText(disp->pass);
    }
    for (int index = 0; index < ConfirmStoryInterface::kStageCount; ++index) {
        const ConfirmStoryEntry* entry = m_pIStory->GetStoryEntry(index);
        // A missing entry skips only its own stage; the movie keeps the values it had for it.
        if (entry == nullptr) {
            continue;
        }
        setValue(entry->state);
        setValue(entry->clearMark);
        // A locked episode shows no rival.
        setValue({entry->rivalIcon.label, entry->state.value != 0 ? entry->rivalIcon.value : 0});
        setText(entry->stageNumber);
        setText(entry->areaName);
        setText(entry->goalName);
    }
    m_rLayout.getMovie().CleanFontCache();
}

// ---- Tab 3: versus races in the shop --------------------------------------------------------------------------

void CC081_3::takeInterface(ConfirmCarInfo& confirm) {
    m_pIBattle = confirm.GetBattleInterface();
}

void CC081_3::hide(bool hidden) {
    CC081_Tab::hide(hidden);
    if (!hidden) {
        view();
    }
}

void CC081_3::view() {
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "view");
        return;
    }
    SetBattleInfo();
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kBattle);
    SetDispBattleInfo();
}

void CC081_3::SetBattleInfo() {
    if (!hasParts(kLogError, "SetBattleInfo", m_pIBattle, "m_pIBattle")) {
        return;
    }
    // Only a request that was never started stops here; one still waiting for its answer goes on.
    if (m_rShared.m_rHolders.m_loadCar.isIdle()) {
        Sys::Printf(kLogError, "[%s] None pCarInfo \n", "SetBattleInfo");
        return;
    }
    // Before the answer the counts read as a car's without races.
    const pb::LoadCarResponse& loaded = loadedCar();
    // The two counts are cut to the signed range, while the two style values are passed on as they
    // are.
    m_pIBattle->SetBattleInfo(ToInt(loaded.vs_play_count()), ToInt(loaded.vs_star_count()), loaded.vs_cool_or_wild(),
                              loaded.vs_smooth_or_rough());
}

void CC081_3::SetDispBattleInfo() {
    constexpr const char* kOperation = "SetDispBattleInfo";
    if (m_pIBattle == nullptr) {
        Sys::Printf(kLogError, "[%s] None m_pIBattle \n", kOperation);
        return;
    }
    const ConfirmBattleItem* item = m_pIBattle->GetBattleItem();
    const ConfirmBattleDisp* disp = m_pIBattle->GetBattleDisp();
    if (item == nullptr || disp == nullptr) {
        Sys::Printf(kLogError, "%s None pBattleItem pBattleDisp \n", kOperation);
        return;
    }
    // Position of the caption that is set for the Chinese locale alone. The loop leaves it out and
    // the test after it adds it, so inserting a caption before it means changing this number.
    constexpr std::size_t kChineseCaption = 3;
    for (std::size_t caption = 0; caption < item->captions.size(); ++caption) {
        if (caption != kChineseCaption) {
            setText(item->captions[caption]);
        }
    }
    if (IsLocale(Sys::VersionInfo::KIND_CN)) {
        setText(item->captions[kChineseCaption]);
    }
    setText(disp->playCount);
    setText(disp->starCount);
    setValue(disp->style1);
    setValue(disp->style2);
    m_rLayout.getMovie().CleanFontCache();
}

// ---- Tab 4: national ghost battles ----------------------------------------------------------------------------

void CC081_4::takeInterface(ConfirmCarInfo& confirm) {
    m_pITarget = confirm.GetTargetInterface();
}

void CC081_4::hide(bool hidden) {
    CC081_Tab::hide(hidden);
    if (!hidden) {
        view();
    }
}

void CC081_4::view() {
    if (m_pConfirmCarInfo == nullptr) {
        Sys::Printf(kLogErrorT, "[%s] None m_pConfirmCarInfo \n", "view");
        return;
    }
    SetTargetInfo();
    m_pConfirmCarInfo->ChangeState(ConfirmCarInfo::kTarget);
    SetDispTargetInfo();
}

void CC081_4::SetTargetInfo() {
    if (!hasParts(kLogError, "SetTargetInfo", m_pITarget, "m_pITarget")) {
        return;
    }
    if (m_rShared.m_rHolders.m_loadCar.isIdle()) {
        Sys::Printf(kLogError, "[%s] None pCarInfo \n", "SetTargetInfo");
        return;
    }
    const pb::LoadCarResponse& loaded = loadedCar();
    const pb::Car& car = loaded.car();
    const MapProgress progress = CountProgress(loaded);
    // Keeps the game's user data on the same model that is passed to SetTargetInfo next.
    setRaceCar(ToInt(car.visual_model()));
    // All nine arguments have the same integer type, so the compiler will not notice two that are
    // swapped; check the order against the declaration when changing it.
    m_pITarget->SetTargetInfo(ToInt(car.car_id()), ToInt(car.visual_model()), ToInt(loaded.rg_play_count()),
                              ToInt(loaded.rg_win_count()), ToInt(loaded.zolt_coin()), ToInt(loaded.dressup_level()),
                              ToInt(loaded.rg_block()), progress.cleared, progress.lap);
}

void CC081_4::SetDispTargetInfo() {
    constexpr const char* kOperation = "SetDispTargetInfo";
    if (!hasParts(kLogError, kOperation, m_pITarget, "m_pITarget")) {
        return;
    }
    const ConfirmTargetItem* item = m_pITarget->GetTargetItem();
    const ConfirmTargetDisp* disp = m_pITarget->GetTargetDisp();
    if (item == nullptr || disp == nullptr) {
        Sys::Printf(kLogError, "%s None pTargetItem pTargetDisp \n", kOperation);
        return;
    }
    constexpr std::size_t kEnglishCaption = 5;
    for (std::size_t caption = 0; caption < item->captions.size(); ++caption) {
        // Every caption but the one at position 5 is set in all locales; that one is set only in
        // the English locale. Elsewhere its key is not written at all, rather than being given an
        // empty text.
        if (caption != kEnglishCaption || IsLocale(Sys::VersionInfo::KIND_EN)) {
            setText(item->captions[caption]);
        }
    }
    setValue(disp->version);
    for (const LabelValue& crown : disp->crowns) {
        setValue(crown);
    }
    setText(disp->dressUpLevel);
    setText(disp->battles);
    setText(disp->coins);
    setText(disp->progress);
    m_rLayout.getMovie().CleanFontCache();
}

}  // namespace tlayout
