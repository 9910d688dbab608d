/*
 * Fills and drives the screens of the entry flow: card check and purchase, take-over, the owned
 * cars, the name keyboard, the custom colours and the ghost introductions. A screen's Init writes
 * the layout's starting values or requests its menu cars; its Update, where it has one, polls
 * input, credits and layout variables and answers by setting variables, deciding a choice or
 * jumping to a script label. The screens keep most of their state in the shared hub, so an Init
 * has to reset what its Update compares against. Player data is changed in a copy that is then
 * written back whole.
 */
#include "APP/Mode/Entry/EntryMenus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"

namespace pb = k529::protobuf;
using Sys::Device::GameInput;

namespace Mode {

namespace {

constexpr uint32_t kLastMenuCarId = 188;  ///< Cars beyond are kept in their place but not shown.
constexpr int kSoundBank = 2;
constexpr int kToneDecide = 47;
constexpr int kToneCancel = 7;
constexpr int kToneKey = 33;
constexpr int kToneMove = 32;
constexpr int kLogoSmall = 0;
constexpr int kLogoMenuRange = 2;

const char* Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// An empty text, or one that doesn't begin with a number, gives 0, so an empty script name counts
// as "0". The copy is needed because a string view need not end in a null character, which atoi
// relies on.
int ReadNumber(std::string_view text) {
    return std::atoi(std::string(text).c_str());
}

// Makes a layout variable's name from a format that takes exactly one int: "logo_select%02d" with
// 3 gives "logo_select03". A result longer than 63 characters is cut.
std::string Key(const char* format, int number) {
    char key[64];
    std::snprintf(key, sizeof(key), format, number);
    return key;
}

void PlaySE(MenuUtilEntry& hub, int tone) {
    if (LayoutScript* script = hub.GetScript()) {
        script->PlaySEOfBank(kSoundBank, tone);
    }
}

// Without a car display the answer is -1 as well. Callers write the result to the layout on every
// update, which is how a logo appears once it has been loaded.
int SmallLogo(const pb::Car& car) {
    CarDispManager* display = CarDispManager::GetInstance();
    return display != nullptr
               ? display->GetCarLogoTex(static_cast<int>(car.visual_model()), static_cast<int>(car.default_color()),
                                        kLogoSmall, kLogoMenuRange)
               : -1;
}

/// Has the car display load the maker logos of a car that a screen lists; SmallLogo answers -1 until they are in.
void RequestLogo(const pb::Car& car) {
    CarDispManager* display = CarDispManager::GetInstance();
    if (display != nullptr && car.visual_model() <= kLastMenuCarId) {
        display->RequestReadLogoTex(static_cast<int>(car.visual_model()), true);
    }
}

bool IsEventMode() {
    return GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
}

/// The credits count, and whether it has changed since it was last shown.
bool TakeCreditChange(MenuUtilEntry& hub) {
    // The purchase screens' Init stores the current credit in m_cardCredit, so the first call
    // reports just what has changed since then. A true answer also stores the new count, so a
    // change is reported once; a second call in the same update would miss it.
    const int credit = GameInfo::GetInstance().GetCredit();
    if (credit == hub.m_cardCredit) {
        return false;
    }
    hub.m_cardCredit = credit;
    return true;
}

}  // namespace

// ---- Card check
// ------------------------------------------------------------------------------------------------------

void MenuCheckCard::Init() {
    m_owner.m_icChannel = 0;
    // Update decides the screen as soon as the step equals kCardRead, so a step left over from an
    // earlier screen must not survive into this one.
    m_owner.m_cardStep = 0;
    if (LayoutScript* script = m_owner.GetScript()) {
        script->m_cursor.remembered = 0;
    }
    m_owner.SetLayoutInt("sel_select00", 0);
    // As long as the selection differs from kNoCursor, the first Update takes it as moved and
    // clears any alert left in the layout or script.
    m_owner.m_lastCursor = MenuUtilEntry::kNoCursor;
    m_owner.m_alertTimer = 0;
    m_owner.m_alertValue = 0;
}

// Polls the card first, and a card that was read ends the screen before any alert handling.
// Otherwise the script asks for the alert by setting the name get_rr_alertmsg to 1, and either the
// end of the timer or a moved cursor takes it away again.
void MenuCheckCard::Update() {
    MenuUtilEntry& hub = m_owner;
    LayoutScript* script = hub.GetScript();
    hub.m_cardCmn.UpdCard(false);
    // The script's name is reset along with the layout value because the next update reads the
    // alert back from that name. If it stayed at "1", a new request for the alert would be no
    // change and would not start the timer.
    const auto clearAlert = [&] {
        hub.m_alertValue = 0;
        hub.SetLayoutInt("get_rr_alertmsg", 0);
        if (script != nullptr) {
            script->SetNameStr("get_rr_alertmsg", "0");
        }
    };
    if (hub.m_cardStep == MenuCardCmn::kCardRead) {
        hub.SetLayoutInt("sel_select00", 0);
        clearAlert();
        // The first two inner parameters are the name of a script value and the text to store in
        // it when a card was read. An empty name stores nothing.
        if (script != nullptr && !hub.m_innerParam[0].empty()) {
            script->SetNameStr(hub.m_innerParam[0], hub.m_innerParam[1]);
        }
        hub.DecideSelection(0);
        return;
    }
    const int selection = hub.GetSelection();
    hub.SetFirstRow(selection == 0);
    const int alert = script != nullptr ? ReadNumber(script->GetNameStr("get_rr_alertmsg")) : 0;
    // The timer starts on the change to 1, not on the value itself: m_alertValue holds what the
    // last update read, so a name that stays at 1 doesn't start the timer afresh each time.
    if (alert != hub.m_alertValue && alert == 1) {
        hub.m_alertTimer = kAlertFrames;
        hub.SetLayoutInt("get_rr_alertmsg", 1);
    }
    // The timer rests at 0. Testing it before the decrement keeps it from going negative, and the
    // alert is cleared once, on the step from 1 to 0.
    if (hub.m_alertTimer > 0 && --hub.m_alertTimer == 0) {
        clearAlert();
    }
    // Comes after the start of the timer, so a cursor move also drops an alert that began in this
    // same update.
    if (selection != hub.m_lastCursor) {
        hub.m_alertTimer = 0;
        clearAlert();
    }
    // This is the value read at the start of the update, even if clearAlert has run since. The
    // next update then reads "0" from the script and stores that, which makes the following 1
    // count as a change.
    hub.m_alertValue = alert;
    hub.m_lastCursor = selection;
}

// ---- Card purchase
// ---------------------------------------------------------------------------------------------------

void MenuCardBuy::Init() {
    if (LayoutScript* script = m_owner.GetScript()) {
        script->m_cursor.remembered = 0;
    }
    m_owner.SetSelection(0);
    m_owner.SetLayoutInt("sel_select00", 0);
    m_owner.Devices().CancelReader(0);
    m_owner.m_cardCredit = GameInfo::GetInstance().GetCredit();
}

// Holds the player here until the card is paid for, then decides by itself. Free play shows 0
// coins and goes straight on; otherwise a missing count of, say, 2 is shown and ends the update,
// so the decision below isn't reached before the count is down to 0.
void MenuCardBuy::Update() {
    MenuUtilEntry& hub = m_owner;
    LayoutScript* script = hub.GetScript();
    if (script == nullptr) {
        return;
    }
    script->m_cursor.lastDecided = script->m_cursor.position;
    const int next = ReadNumber(script->GetNameStr("lblnextflowcardb"));
    hub.SetFirstRow(hub.GetSelection() == 0);
    const GameInfo& game = GameInfo::GetInstance();
    const int missing = game.GetCardCoinsNeeded();
    if (game.GetEventSetting().freePlay) {
        hub.SetLayoutInt("coin_num00", 0);
    } else if (missing > 0) {
        // The coin countdown is started once for a change of the credit, not on every update in
        // which coins are still missing; otherwise it could never run down.
        if (TakeCreditChange(hub)) {
            hub.StartInsertCoin();
        }
        hub.SetLayoutInt("coin_num00", missing);
        return;
    }
    script->SetNameStr("lbl_cardbuy_lbl", "lbl_cardbuy");
    // With lblnextflowcardb empty or at 0 the paid screen takes choice 0 on its own. Any other
    // number leaves the decision open and just turns the first-row state off.
    if (next != 0) {
        hub.SetFirstRow(false);
    } else {
        hub.DecideSelection(0);
    }
}

// ---- After the purchase ---------------------------------------------------------------------------------------------

void MenuCardAfterBuy::Init() {
    MenuUtilEntry& hub = m_owner;
    AddMenuLayoutText("b111_touch_msg00", Message(34004));
    AddMenuLayoutText("b111_touch_msg02", Message(34005));
    AddMenuLayoutText("b111_touch_msg01", Message(34006));
    // Update returns at once while m_vendorCardRead is set and reports a read card once per
    // m_afterBuyMessage, so both flags and the card step have to start clear.
    hub.m_afterBuyMessage = false;
    hub.m_vendorCardRead = false;
    hub.m_cardStep = 0;
    hub.m_cardCredit = GameInfo::GetInstance().GetCredit();

    const UserData& user = GameInfo::GetInstance().GetUserData();
    // Fills the new car of the network parameters from the user data as it stands now. Later
    // changes to the user data don't reach these fields by themselves; the name screen, for one,
    // writes both places.
    MenuNetUtil::NewCar& car = hub.m_netUtil.GetParameters().newCar;
    car.carId = user.carId;
    car.color = static_cast<int>(user.dressUp.defaultColor);
    car.makerId = user.makerId;
    car.manualTransmission = user.setting.transmission;
    car.tuneHandling = user.tuning.handling;
    car.tunePower = user.tuning.power;
    car.name = user.name.View();
}

// Watches the card reader and the coins at the same time, so a player can touch a card instead of
// paying. The coin part works like that of the purchase screen, but takes the missing coins from
// the card's cost and the credit.
void MenuCardAfterBuy::Update() {
    MenuUtilEntry& hub = m_owner;
    LayoutScript* script = hub.GetScript();
    if (hub.m_vendorCardRead || script == nullptr) {
        return;
    }
    hub.m_cardCmn.UpdCard(false);
    // The flag limits the jump to one per Init. If the step stays at kCardRead after that, later
    // updates pass over this branch and go on with the coins.
    if (hub.m_cardStep == MenuCardCmn::kCardRead && !hub.m_afterBuyMessage) {
        hub.m_afterBuyMessage = true;
        hub.JumpToLabel("lbl_acardhaving");
        hub.DecideSelection(1);
        PlaySE(hub, kToneDecide);
        return;
    }
    script->m_cursor.lastDecided = script->m_cursor.position;
    const int next = ReadNumber(script->GetNameStr("lblnextflowcardb"));
    hub.SetFirstRow(hub.GetSelection() == 0);
    const GameInfo& game = GameInfo::GetInstance();
    const int need = game.GetEventSetting().cardCost;
    const int credit = game.GetCredit();
    if (game.GetEventSetting().freePlay) {
        hub.SetLayoutInt("coin_num00", 0);
        script->SetNameStr("lbl_cardbuy_lbl", "lbl_cardbuy");
        hub.SetFirstRow(false);
    } else if (need - credit > 0) {
        // The shortfall is the cost less the credit: a cost of 3 with 1 credit shows 2 and ends
        // the update here.
        if (TakeCreditChange(hub)) {
            hub.StartInsertCoin();
        }
        hub.SetLayoutInt("coin_num00", need - credit);
        return;
    }
    if (!game.GetEventSetting().freePlay) {
        hub.SetLayoutInt("coin_num00", need - credit);
    }
    script->SetNameStr("lbl_cardbuy_lbl", "lbl_cardbuy");
    if (next != 0) {
        hub.SetFirstRow(false);
    } else {
        hub.DecideSelection(0);
    }
}

// ---- Take-over
// ---------------------------------------------------------------------------------------------------------

void MenuCardInherit::Init() {
    m_owner.m_headerChange = 0;
}

// Follows the layout's get_header_change and acts when it differs from the last value, so the
// cover isn't set again on every update. Values 1 to 3 choose titles 67 to 69, so 2 gives 68;
// another value leaves the title alone but is still remembered. Header 3 changes the footer key
// too.
void MenuCardInherit::Update() {
    const int header = m_owner.GetLayoutInt("get_header_change");
    if (header == m_owner.m_headerChange) {
        return;
    }
    LayoutScript* script = m_owner.GetScript();
    if (ScriptCommonMenu* cover = script != nullptr ? script->m_cmnMenu : nullptr) {
        constexpr int kTitles[] = {67, 68, 69};
        if (header >= 1 && header <= 3) {
            cover->SetTitle(kTitles[header - 1]);
        }
        if (header == 3) {
            cover->SetFooterKey(12, -1);
        }
    }
    m_owner.m_headerChange = header;
}

// ---- The owned cars
// ------------------------------------------------------------------------------------------------------

namespace {

/// The values of one listed car, under the position `key` (two digits).
void ShowCar(MenuUtilEntry& hub, const pb::Car& car, int key, const pb::LoadUserResponse::CarState* state) {
    // Nothing is written for such a car, but its position stays taken, so the rows after it keep
    // matching their cars.
    if (car.visual_model() > kLastMenuCarId) {
        Sys::Printf(Sys::kLogWarningD, "%d [%d]\n", key, static_cast<int>(car.visual_model()));
        return;
    }
    Sys::Printf(Sys::kLogInfoD, "%d [%d]\n", key, static_cast<int>(car.visual_model()));
    // The state is null when the answer holds fewer car states than cars; the row then counts as
    // one without an opponent ghost.
    hub.SetLayoutInt(Key("help_txt_select%02d", key).c_str(), state != nullptr && state->has_opponent_ghost() ? 1 : 0);
    const MenuStrUtil::RankClass rank = hub.m_strUtil.ClassifyRankCode(static_cast<int>(car.level()));
    hub.SetLayoutInt(Key("class_select00_%02d", key).c_str(), rank.group);
    hub.SetLayoutInt(Key("class_select01_%02d", key).c_str(), rank.index);
    hub.SetLayoutInt(Key("logo_select%02d", key).c_str(), static_cast<int>(car.visual_model()));
    AddMenuLayoutText(
        Key("user_car_status00_%02d", key),
        hub.m_strUtil.GetHorsePowerString(static_cast<int>(car.visual_model()), static_cast<int>(car.tune_power()),
                                          static_cast<int>(car.tune_handling())));
    SetMenuLayoutTextList(car.title(), Key("user_shogo%02d", key).c_str(), Key("user_shogo%02d_00", key).c_str(),
                          Key("user_shogo%02d_01", key).c_str());
    AddMenuLayoutText(Key("user_name%02d", key), car.name());
}

// The player may own more cars than the list can hold, so loops and row checks use this capped
// count, just as Init caps its own.
int OwnedCount(const MenuUtilEntry& hub) {
    return std::min(hub.m_netUtil.GetCarCount(), MenuNetUtil::kMaxCars);
}

}  // namespace

// Builds the list from the loaded user: row counts, competition marks, the lock of the new-car
// row, then the cars. Car i goes to menu car slot i + 1, while kShownCarSlot holds the highlighted
// one, at first car 0. It ends with m_opeLock set, so HandleKeys takes no input until that flag is
// cleared elsewhere.
void MenuUseCar::Init() {
    MenuUtilEntry& hub = m_owner;
    LayoutScript* script = hub.GetScript();
    const bool eventMode = IsEventMode();
    int count = hub.m_netUtil.GetCarCount();
    if (count > MenuNetUtil::kMaxCars) {
        Sys::Printf(Sys::kLogWarningD, "MenuUseCar::InitLOUseCar car num:%d\n", count);
        count = MenuNetUtil::kMaxCars;
    } else {
        Sys::Printf(Sys::kLogInfoD, "MenuUseCar::InitLOUseCar car num:%d\n", count);
    }
    // Outside event mode there is one item more than cars, for the new car: 3 cars give 4 items,
    // but 3 in event mode. A player without cars gets 2 items, or 1 in event mode.
    const int items = count > 0 ? (eventMode ? count : count + 1) : (eventMode ? 1 : 2);
    hub.SetLayoutInt("items_max", items);
    if (script != nullptr) {
        // With cars in the list the new-car row is counted in both modes, so 3 cars give 4
        // choices. In event mode the skip mask set further down keeps the cursor off that extra
        // row.
        script->m_cursor.choiceCount = count > 0 ? count + 1 : items;
    }

    const pb::LoadUserResponse& user = hub.m_netUtil.GetLoadUserResponse();
    const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance();
    for (int i = 0; i < user.car_states_size() && i < MenuNetUtil::kMaxCars; ++i) {
        const pb::LoadUserResponse::CarState& state = user.car_states(i);
        // The mark needs three things: a competition state for the car, a competition manager, and
        // a manager state no later than kCompetitionFinal. Any state but "not participated" then
        // sets it. A forced icon overrides all of this.
        int mark = 0;
        if (state.has_competition_state() && competition != nullptr &&
            competition->GetCompetitionStates() <= kCompetitionFinal) {
            mark = state.competition_state() == pb::COMPETITION_NOT_PARTICIPATED ? 0 : 1;
        }
        if (GhostCompetitionTargetMgr::IsCompetitionIconForced()) {
            mark = 1;
        }
        hub.SetLayoutInt(Key("whole_1st_icon%02d", i).c_str(), mark);
    }

    const uint32_t owned = user.num_of_owned_cars();
    // An accepted campaign lowers the limit by one: 99 cars then count as full, while without it a
    // player with 99 may still add one.
    const bool full = owned >= 100 || (owned == 99 && user.car_campaign_user_state() == pb::CAR_CAMPAIGN_ACCEPTED);
    // The new-car row is the first choice: a lock keeps the cursor off it.
    if (script != nullptr && (eventMode || full)) {
        script->m_cursor.skipMask |= 1u;
    }

    for (int i = 0; i < count; ++i) {
        const pb::Car& car = user.cars(i);
        ShowCar(hub, car, i, i < user.car_states_size() ? &user.car_states(i) : nullptr);
        RequestLogo(car);
        // Stored for cars that can't be shown as well, because HandleKeys looks the id up by the
        // car's place in the list.
        hub.m_carIds[i] = car.car_id();
        if (car.visual_model() > kLastMenuCarId) {
            continue;
        }
        hub.MenuCars().RequestMenuCar(i + 1, car);
        if (i == 0) {
            hub.MenuCars().RequestMenuCar(kShownCarSlot, car);
            // The answer is 0 while the car display hasn't taken the request; HandleKeys repeats
            // it until it gets another number.
            m_niSetupId = hub.MenuCars().SetIDRepCut(kShownCarSlot, 1, -1, 1);
        }
    }
    // This is the row of the first car, whose car is already in kShownCarSlot. Starting here keeps
    // HandleKeys from requesting it a second time.
    m_niLastCursor = eventMode ? 1 : 2;
    hub.m_opeLock = true;
    m_niInputLock = 0;
}

void MenuUseCar::Update() {
    HandleKeys(IsEventMode());
    const pb::LoadUserResponse& user = m_owner.m_netUtil.GetLoadUserResponse();
    // The logos load in the background, so they are written on every update. The texture names end
    // at s04, which limits this to the first five cars.
    for (int i = 0; i < OwnedCount(m_owner) && i < 5; ++i) {
        m_owner.SetLayoutTexture(Key("cmn_car_logo_s%02d.tga", i).c_str(), SmallLogo(user.cars(i)));
    }
}

// Turns left and right into steps of the layout's list, reads back the row that the list has
// reached and makes the car on it the player's. The input countdown and the repeated car setup run
// even while keys are locked; everything after them needs a layout with content and no lock.
void MenuUseCar::HandleKeys(bool eventMode) {
    MenuUtilEntry& hub = m_owner;
    if (m_niInputLock > 0) {
        --m_niInputLock;
    }
    if (m_niSetupId == 0) {
        m_niSetupId = hub.MenuCars().SetIDRepCut(kShownCarSlot, 1, -1, 1);
    }
    if (hub.GetLayoutWithContent() == nullptr || hub.m_opeLock || m_niInputLock > 0) {
        return;
    }
    FlashCommonInOut* layout = hub.GetLayoutWithContent();
    const auto input = hub.GetInput();
    // While batchAbort is set the keys move nothing, but the current row is still read and applied
    // below.
    if (input && !GameInfo::GetInstance().GetPlaceInfo().batchAbort) {
        if (input->IsMenuKey(GameInput::kCursorLeft)) {
            // The layout itself moves the list. Running it at once lets it handle the step before
            // get_cur_pos is read further down.
            layout->SetVariable("sel_select00_next", ostrel::Value(-1));
            layout->Update();
        } else if (input->IsMenuKey(GameInput::kCursorRight)) {
            layout->SetVariable("sel_select00_next", ostrel::Value(1));
            layout->Update();
        }
    }
    const int position = hub.GetLayoutInt("get_cur_pos");
    const int firstCarRow = eventMode ? 1 : 2;
    // Rows count from 1, and outside event mode row 1 is the new car. Row 3 is then selection 2
    // and car 1; in event mode row 3 is selection 3 and car 2. On a car's row the selection is
    // thus the car's index plus 1 in both modes.
    hub.SetSelection(eventMode ? position : position - 1);
    if (position < firstCarRow) {
        m_niLastCursor = position;
        return;
    }
    const int car = position - firstCarRow;
    // The list has rows of its own beyond the cars: they choose none.
    if (car >= OwnedCount(hub)) {
        m_niLastCursor = position;
        return;
    }
    const pb::Car& chosen = hub.m_netUtil.GetLoadUserResponse().cars(car);
    // Moving from the new-car row to the first car requests nothing, since Init has already put
    // that car in the shown slot and stepping up to row 1 doesn't change the slot.
    const bool firstStep = !eventMode && m_niLastCursor == 1 && position == 2;
    if (position != m_niLastCursor && !firstStep && chosen.visual_model() <= kLastMenuCarId) {
        hub.MenuCars().RequestMenuCar(kShownCarSlot, chosen);
    }
    m_niLastCursor = position;
    if (chosen.visual_model() <= kLastMenuCarId) {
        hub.m_netUtil.GetParameters().searchCode = chosen.search_code();
    }
    // Runs on every unlocked update with a car under the cursor, so the user data and the network
    // parameters already name the highlighted car before the player decides.
    UserData user = GameInfo::GetInstance().GetUserData();
    user.netCarId = hub.m_carIds[car];
    GameInfo::GetInstance().SetUserData(user);
    hub.m_netUtil.GetParameters().carId = hub.m_carIds[car];
}

// Lists the player's current car at position 0 and the owned cars after it. Owned car i is shown
// at position i + 1 and uses menu car slot i + 2, because slot 1 holds the current car: owned car
// 0 is position 01, slot 2. Update shifts the logo textures by the same one.
void MenuMoveUseCar::Init() {
    MenuUtilEntry& hub = m_owner;
    const int count = hub.m_netUtil.GetCarCount();
    Sys::Printf(count > MenuNetUtil::kMaxCars ? Sys::kLogWarningD : Sys::kLogInfoD,
                "MenuUtilEntry::InitLOMoveUseCar car num:%d\n", count);
    const pb::LoadUserResponse& user = hub.m_netUtil.GetLoadUserResponse();
    for (int i = 0; i < MenuNetUtil::kMaxCars; ++i) {
        // Rows beyond the owned cars are filled from an empty car, so their values are set as
        // well, but no menu car or logo is requested for them.
        const pb::Car car = i < count ? user.cars(i) : pb::Car();
        ShowCar(hub, car, i + 1, i < user.car_states_size() ? &user.car_states(i) : nullptr);
        if (i < count && car.visual_model() <= kLastMenuCarId) {
            hub.MenuCars().RequestMenuCar(i + 2, car);
            RequestLogo(car);
        }
    }
    GameInfo& game = GameInfo::GetInstance();
    hub.MenuCars().RequestMenuCar(1, game.GetRaceCarInfo(0).car);
    RequestLogo(game.GetRaceCarInfo(0).car);
    const UserData& own = game.GetUserData();
    // The current car's row takes its class, power, title and name from the user data, not from a
    // car message, so it is written here instead of through ShowCar.
    const MenuStrUtil::RankClass rank = hub.m_strUtil.ClassifyRankCode(own.classInfo.mClassID);
    hub.SetLayoutInt("class_select00_00", rank.group);
    hub.SetLayoutInt("class_select01_00", rank.index);
    AddMenuLayoutText("user_car_status00_00",
                      hub.m_strUtil.GetHorsePowerString(own.carId, own.tuning.power, own.tuning.handling));
    SetMenuLayoutTextList(own.titles.current.code, "user_shogo00", "user_shogo00_00", "user_shogo00_01");
    AddMenuLayoutText("user_name00", own.name.View());
    m_niSetupId = hub.MenuCars().SetIDRepCut(0, 0, 27, 1);
}

void MenuMoveUseCar::Update() {
    MenuUtilEntry& hub = m_owner;
    if (m_niSetupId == 0) {
        m_niSetupId = hub.MenuCars().SetIDRepCut(0, 0, 27, 1);
    }
    hub.SetLayoutTexture("cmn_car_logo_s00.tga", SmallLogo(GameInfo::GetInstance().GetRaceCarInfo(0).car));
    const pb::LoadUserResponse& user = hub.m_netUtil.GetLoadUserResponse();
    for (int i = 0; i < OwnedCount(hub); ++i) {
        hub.SetLayoutTexture(Key("cmn_car_logo_s%02d.tga", i + 1).c_str(), SmallLogo(user.cars(i)));
    }
}

void MenuAddMoveCar::Init() {
    m_owner.MenuCars().RequestMenuCar(0, GameInfo::GetInstance().GetRaceCarInfo(0).car);
    AddMenuLayoutText("info_move00", Message(21004));
}

void MenuAddCarEnd::Init() {
    MenuUtilEntry& hub = m_owner;
    GameInfo& game = GameInfo::GetInstance();
    const UserData& user = game.GetUserData();
    // Works on a copy of the race car: the model and default colour come from the user data, while
    // the race car info itself stays unchanged.
    pb::Car car = game.GetRaceCarInfo(0).car;
    car.set_visual_model(user.carId);
    car.set_default_color(user.dressUp.defaultColor);
    hub.MenuCars().RequestMenuCar(0, car);
    AddMenuLayoutText("data_name00", Message(21026));
    AddMenuLayoutText("data_name01", Message(21027));
    AddMenuLayoutText("administrative_divisions00", user.regionName.View());
    AddMenuLayoutText("retrieval_num00", hub.m_netUtil.GetParameters().searchCode);
    AddMenuLayoutText("user_name00", user.name.View());
    // Counts one created car each time Init runs, so it must run once per car. A car that came
    // from a discarded card is counted a second time under its own entry below.
    LayoutScriptMgr::SetBookKeep(Sys::BookKeep::kDriveOpe, Sys::BookKeep::DriveOpe::kCarsCreated,
                                 LayoutScriptMgr::kCountUp, false, true);
    if (game.GetPlayFlags().hp600CardUsed) {
        LayoutScriptMgr::SetBookKeep(Sys::BookKeep::kDriveOpe, Sys::BookKeep::DriveOpe::kCarsFromDiscardedCard,
                                     LayoutScriptMgr::kCountUp, false, true);
    }
}

// ---- The name
// -----------------------------------------------------------------------------------------------------------

void MenuCarName::Init() {
    MenuUtilEntry& hub = m_owner;
    GameInfo& game = GameInfo::GetInstance();
    pb::Car car = game.GetRaceCarInfo(0).car;
    // The car id of race slot 0 takes precedence over the model in the race car's message; with
    // kNoCar the message's model stays.
    if (const int carId = game.GetCarID(0); carId != kNoCar) {
        car.set_visual_model(carId);
    }
    // For region codes above REGION_JP a region id outside 1 to 46 is replaced by the cabinet's
    // own: 0 and 47 are replaced, 46 is kept.
    if (Sys::VersionInfo::GetInstance().GetRegionCode() > Sys::VersionInfo::REGION_JP &&
        (car.region_id() < 1 || car.region_id() > 46)) {
        car.set_region_id(game.GetPlaceInfo().regionId);
    }
    hub.MenuCars().RequestMenuCar(0, car);
    hub.m_nameDecided = false;
    hub.SetLayoutInt("get_scene_back", 0);
}

// Handles one cursor move or one key press, then publishes the name as it stands. Without input,
// or during the pause after a command key, it returns early and leaves the texts and the stored
// name alone.
void MenuCarName::Update() {
    MenuUtilEntry& hub = m_owner;
    MenuKeyUtil& keys = hub.m_keyUtil;
    const auto input = hub.GetInput();
    if (!input) {
        return;
    }
    const bool pedal = input->IsCursorPedal1Trigger();
    const uint32_t cursor = input->GetCursorRepeat();
    const uint32_t lever = input->GetLeverRepeat();
    // A command key sets push_accel00 and stops the keyboard for kPushAccelFrames updates. The
    // update that ends the pause returns too, so keys work again from the one after it.
    if (hub.m_pushAccelTimer > 0) {
        if (--hub.m_pushAccelTimer == 0) {
            hub.SetLayoutInt("push_accel00", 0);
        }
        return;
    }
    bool moved = false;
    if (!hub.m_nameDecided) {
        // The order of the tests is a priority, and one direction at most is taken: the cursor
        // keys come before the lever, and sideways before up and down. Cursor right together with
        // lever up moves right. Moves by the cursor keys also click the handle.
        int direction = -1;
        bool wheel = false;
        if (cursor & GameInput::kCursorRight) {
            direction = MenuKeyUtil::kRight;
            wheel = true;
        } else if (cursor & GameInput::kCursorLeft) {
            direction = MenuKeyUtil::kLeft;
            wheel = true;
        } else if (lever & GameInput::kLeverRight) {
            direction = MenuKeyUtil::kRight;
        } else if (lever & GameInput::kLeverLeft) {
            direction = MenuKeyUtil::kLeft;
        } else if (lever & GameInput::kLeverUp) {
            direction = MenuKeyUtil::kUp;
        } else if (lever & GameInput::kLeverDown) {
            direction = MenuKeyUtil::kDown;
        }
        if (direction >= 0 && keys.MoveCursor(direction)) {
            moved = true;
            PlaySE(hub, kToneMove);
            if (wheel) {
                ScriptLinks::Get().clickHandle();
            }
        }
        const int key = keys.GetCursor();
        // Both the command keys and the character keys from 1 to kKeyCount can be highlighted. For
        // any other cursor value the layout keeps its last highlight.
        if ((key >= MenuKeyUtil::kClearKey && key <= MenuKeyUtil::kEndKey) ||
            (key >= 1 && key <= MenuKeyUtil::kKeyCount)) {
            hub.SetLayoutInt("sel_select00", key);
        }
        // Which page of labels the keyboard shows, and whether it has the kana pages and their command keys.
        hub.SetLayoutInt("key_page00", keys.GetPage());
        hub.SetLayoutInt("key_kana00", MenuKeyUtil::IsJapanese() ? 1 : 0);
        // A direction shuts out a press in the same update, even when the cursor could not move
        // that way. Of the two presses the brake, which deletes, comes before the pedal.
        if (direction < 0) {
            if (cursor & GameInput::kCursorBrake) {
                keys.PushKey(MenuKeyUtil::kDelete);
                PlaySE(hub, kToneCancel);
            } else if (pedal) {
                // The answer tells the kind of key. Kinds above kDelete are command keys, which
                // show the push and start the pause; a character or a delete doesn't hold the
                // keyboard up.
                const int pressed = keys.PushKey(-1);
                if (pressed == MenuKeyUtil::kCharacter) {
                    PlaySE(hub, kToneKey);
                } else if (pressed > MenuKeyUtil::kDelete) {
                    hub.SetLayoutInt("push_accel00", 1);
                    hub.m_pushAccelTimer = kPushAccelFrames;
                    if (pressed == MenuKeyUtil::kEnd) {
                        // An empty name is replaced before the script goes on. The rest of this
                        // update still runs after the jump, so the default name is also the one
                        // stored below.
                        if (keys.GetInputString(-1).empty()) {
                            keys.SetDefaultName();
                        }
                        hub.JumpToLabel("label_name_decide_flow");
                    } else {
                        PlaySE(hub, pressed == MenuKeyUtil::kClear ? kToneCancel : kToneKey);
                    }
                } else {
                    PlaySE(hub, pressed == MenuKeyUtil::kDelete ? kToneCancel : kToneKey);
                }
            }
        }
    }

    const std::string name = keys.GetInputString(-1);
    // The name is written with every pass, not just at the end key, so the network parameters and
    // the user data follow the text while it is being typed.
    hub.m_netUtil.GetParameters().newCar.name = name;
    GameInfo& game = GameInfo::GetInstance();
    UserData user = game.GetUserData();
    user.name = name;
    game.SetUserData(user);
    const int count = keys.GetCount();
    for (int i = 0; i < count; ++i) {
        AddMenuLayoutText(Key("text_put_cha%02d", i), keys.GetInputString(i));
    }
    // The current key's text is previewed in the place after the last typed character: with 3
    // characters, fields 00 to 02 hold them and 03 the preview.
    AddMenuLayoutText(Key("text_put_cha%02d", count), keys.GetKeyString(-1, -1));
    hub.SetLayoutInt("set_frame00", count);
    // A blank stands in for the key's text during the update in which the cursor moved; the text
    // returns with the next update without a move.
    AddMenuLayoutText("text_key_button00", moved ? std::string(" ") : keys.GetKeyString(-1, -1));
}

// ---- The custom colour
// --------------------------------------------------------------------------------------------------

int MenuCustomColorGet::GetStage() const {
    // The first inner parameter carries the stage as text. An empty one counts as stage 0, the
    // stage that adds a colour to the player's.
    return ReadNumber(m_owner.m_innerParam[0]);
}

namespace {

/// The car of race slot 0 in colour number `number`: a default colour up to 99, custom colour n as n + 99.
pb::Car ColoredCar(int number) {
    const GameInfo& game = GameInfo::GetInstance();
    pb::Car car = game.GetRaceCarInfo(0).car;
    if (const int carId = game.GetCarID(0); carId != kNoCar) {
        car.set_visual_model(carId);
    }
    // Turns a colour number back into the message's custom colour: 100 becomes 1 and 102 becomes
    // 3. For a lower number the custom colour is 0 and the car keeps the default colour of its
    // message; the number itself isn't written.
    if (number >= MenuCustomColorGet::kFirstCustomColor) {
        car.set_custom_color(number - MenuCustomColorGet::kFirstCustomColor + 1);
    } else {
        car.set_custom_color(0);
    }
    return car;
}

std::string ColorName(MenuCarUtil& cars, int number) {
    const UserData& user = GameInfo::GetInstance().GetUserData();
    return cars.GetColorName(user.makerId, user.carId, number);
}

/// The colour number of custom colour `custom`, or of the default colour for 0.
int ColorNumber(int custom) {
    // Custom colour 3 gives 102, which ColoredCar turns back into 3. The default colour is read
    // from the game's user data, so that must be up to date before the call.
    return custom > 0 ? custom + MenuCustomColorGet::kFirstCustomColor - 1
                      : static_cast<int>(GameInfo::GetInstance().GetUserData().dressUp.defaultColor);
}

std::string DefaultButton(MenuCarUtil& cars) {
    const UserData& user = GameInfo::GetInstance().GetUserData();
    return cars.GetColorChipText(0, user.makerId, user.carId, static_cast<int>(user.dressUp.defaultColor), -1);
}

/// Custom colour `custom` (from 1) as the colour row's chip `chip`.
std::string CustomButton(MenuCarUtil& cars, int chip, int custom, int mark) {
    const UserData& user = GameInfo::GetInstance().GetUserData();
    // The chip text counts custom colours from 0, the callers from 1.
    return cars.GetCustomColorChipText(chip, user.makerId, user.carId, custom - 1, mark);
}

// Marks the chip of a colour just received; the unmarked chips pass -1.
constexpr int kNewMark = 1;

}  // namespace

// Runs once for each stage of the screen: 0 adds a colour and shows it, 1 lets the player choose,
// 2 shows the colour from before the choice and 3 the chosen one. These stages use menu car slots
// 1 to 4 in turn. Stages 2 and 3 read m_colorNumbers, which stage 1 fills, so they have to come
// after it.
void MenuCustomColorGet::Init() {
    MenuUtilEntry& hub = m_owner;
    GameInfo& game = GameInfo::GetInstance();
    UserData user = game.GetUserData();
    const int stage = GetStage();
    if (stage == 0) {
        m_bNewColor = false;
        // Every Init at stage 0 adds one colour, so it must not be repeated for the same reward.
        // At kMaxCustomColors the count stays and m_bNewColor remains false, so stage 1 marks no
        // chip as new.
        if (user.ownedCustomColors < UserData::kMaxCustomColors) {
            ++user.ownedCustomColors;
            m_bNewColor = true;
        }
    }
    // Has to come before the colour helpers below, since they read the game's user data and not
    // this copy.
    game.SetUserData(user);
    Sys::Printf(Sys::kLogInfoD, "MenuUtilEntry::InitLOCarDefColor600　　%d\n", stage);
    MenuCarUtil cars;  // For its colour helpers.
    AddMenuLayoutText("color_name00", ColorName(cars, ColorNumber(user.customColorIndex)));
    const int count = std::min(user.ownedCustomColors, UserData::kMaxCustomColors);
    FlashCommonInOut* layout = hub.GetLayoutWithContent();
    const auto setStates = [&] {
        if (layout != nullptr) {
            layout->SetVariable("btn_states", ostrel::Value(hub.m_buttonStates.c_str()));
        }
    };
    LayoutScript* script = hub.GetScript();
    switch (stage) {
    case 0: {
        const int number = ColorNumber(count);
        hub.MenuCars().RequestMenuCar(1, ColoredCar(number));
        AddMenuLayoutText("color_name00", ColorName(cars, number));
        hub.m_buttonStates = CustomButton(cars, 0, count, kNewMark);
        setStates();
        break;
    }
    case 1: {
        // The countdown grows with the choice: 10, plus 5 for each custom colour owned, up to
        // kMaxCountdown. Four colours give 30 if the limit allows it.
        hub.StartInsertCoin(std::min(count * 5 + 10, kMaxCountdown));
        hub.m_buttonStates = DefaultButton(cars);
        const int chosen = user.customColorIndex;
        hub.MenuCars().RequestMenuCar(2, ColoredCar(ColorNumber(chosen)));
        hub.SetLayoutInt("chip_select00", chosen);
        if (script != nullptr) {
            script->m_cursor.remembered = chosen;
        }
        hub.SetSelection(chosen);
        // Entry 0 keeps the colour from before the choice, for stage 2; entry 1 follows the cursor
        // in Update and is what stage 3 shows.
        hub.m_colorNumbers[0] = chosen;
        hub.m_colorNumbers[1] = chosen;
        for (int row = 1; row <= UserData::kMaxCustomColors; ++row) {
            if (row <= count) {
                hub.m_buttonStates += CustomButton(cars, row, row, m_bNewColor && row == count ? kNewMark : -1);
            } else {
                char locked[32];
                // A colour not owned yet still gets an entry, so the text describes the full row
                // of chips. The entry is numbered row + 1 and otherwise zero: row 5 begins with
                // "6:0:0".
                std::snprintf(locked, sizeof(locked), "%d:0:0:0:0:0:0:0:0:0,\n", row + 1);
                hub.m_buttonStates += locked;
            }
        }
        if (script != nullptr) {
            // The default colour and the owned ones; the locked chips after them are not among the
            // choices.
            script->m_cursor.choiceCount = count + 1;
        }
        Sys::Printf(Sys::kLogInfoD, "MenuUtilEntry::InitLOCarDefColor600　　max:%d status[%s]\n", count,
                    hub.m_buttonStates.c_str());
        setStates();
        // The clamped selection can't be -1, so the first Update of this stage applies the current
        // colour even if the cursor hasn't moved.
        hub.m_lastColorSelection = -1;
        break;
    }
    case 2:
        hub.MenuCars().RequestMenuCar(3, ColoredCar(ColorNumber(hub.m_colorNumbers[0])));
        break;
    case 3: {
        const int highlighted = hub.m_colorNumbers[1];
        hub.m_buttonStates = highlighted == 0 ? DefaultButton(cars) : CustomButton(cars, 0, highlighted, -1);
        AddMenuLayoutText("color_name00", ColorName(cars, ColorNumber(highlighted)));
        setStates();
        hub.MenuCars().RequestMenuCar(4, ColoredCar(ColorNumber(highlighted)));
        break;
    }
    default:
        break;
    }
}

void MenuCustomColorGet::Update() {
    MenuUtilEntry& hub = m_owner;
    FlashCommonInOut* layout = hub.GetLayoutWithContent();
    if (layout == nullptr) {
        return;
    }
    const auto setStates = [&] { layout->SetVariable("btn_states", ostrel::Value(hub.m_buttonStates.c_str())); };
    switch (GetStage()) {
    case 0:
        setStates();
        hub.m_lastColorSelection = -1;
        break;
    case 1: {
        // The selection indexes the colours, 0 being the default one, and is kept in range before
        // it is stored as the player's colour.
        const int selection = std::clamp(hub.GetSelection(), 0, UserData::kMaxCustomColors);
        const int number = ColorNumber(selection);
        const pb::Car* shown = hub.MenuCars().GetMenuCar(2);
        // A request is ignored for a slot that has been asked for already, so after a quick move
        // the slot may hold an earlier colour. Comparing it with the selection makes the update
        // ask again until they agree.
        const bool otherShown = shown != nullptr && ColoredCar(number).custom_color() != shown->custom_color();
        if (selection != hub.m_lastColorSelection || otherShown) {
            MenuCarUtil cars;
            AddMenuLayoutText("color_name00", ColorName(cars, number));
            hub.MenuCars().RequestMenuCar(2, ColoredCar(number));
            hub.m_lastColorSelection = selection;
            GameInfo& game = GameInfo::GetInstance();
            UserData user = game.GetUserData();
            // The highlighted colour becomes the player's as soon as the cursor reaches it, so
            // nothing more has to be stored when the choice is decided or the time runs out.
            user.customColorIndex = selection;
            game.SetUserData(user);
        }
        hub.m_colorNumbers[1] = selection;
        setStates();
        // The count on the cover is the choice's only limit: when it runs out, the highlighted colour stands.
        if (LayoutScript* script = hub.GetScript();
            script != nullptr && hub.IsInsertCoinShown() && hub.GetInsertCoinCount() == 0) {
            // Takes the count away first, so that a 0 left standing doesn't force a decision again
            // on later updates.
            hub.StopInsertCoin();
            script->m_decideForce = true;
        }
        break;
    }
    case 3: {
        const int finish = layout->GetInt("tunning_finish_flag");
        // Reacts to the flag's change from 0 to 1, once. The last value is kept below, so the flag
        // has to return to 0 before it can act again.
        if (finish == 1 && m_niTuningFinish == 0) {
            Sys::Printf(Sys::kLogInfoD, "MenuCustomColorGet::Update tunning_finish_flag　on\n");
            hub.MenuCars().SetAllCarState(1, -1);
        }
        m_niTuningFinish = finish;
        setStates();
        break;
    }
    // A stage without any setup of its own in Init's switch: the pedal may skip the scene while
    // the layout allows it, and the layout's own end flag leads to the closing label.
    case 10: {
        const auto input = hub.GetInput();
        if (layout->GetInt("unable_skip_flag") == 1 && input && input->IsCursorPedal1Trigger()) {
            // A pulse: the layout is run once with 1 and once with 0. Without the first Update the
            // 0 would overwrite the 1 before the layout had run with it.
            layout->SetVariable("scn_skip00", ostrel::Value(1));
            layout->Update();
            layout->SetVariable("scn_skip00", ostrel::Value(0));
            layout->Update();
            PlaySE(hub, kToneDecide);
        }
        if (layout->GetInt("get_scene_flag_out") == 1) {
            hub.JumpToLabel("lbl_end_lo");
        }
        break;
    }
    default:
        break;
    }
}

// ---- The ghosts that come with the car
// ------------------------------------------------------------------------------------

const pb::GhostCar& MenuGhostIntro::GetGhost() const {
    // The result points into the hub's loaded response, so it has to be fetched anew after another
    // load, as Init and Update both do.
    const pb::LoadCarResponse& car = m_owner.m_netUtil.GetLoadCarResponse();
    return m_bRevenge ? car.challenger() : car.opponent_ghost();
}

void MenuGhostIntro::Init() {
    MenuUtilEntry& hub = m_owner;
    const pb::GhostCar& ghost = GetGhost();
    const pb::Car& car = ghost.car();
    std::string team;
    if (m_bRevenge) {
        // A challenger without a team id gets a fixed name, while an opponent ghost's team name is
        // taken as it is, even when empty.
        team = car.has_team_id() ? car.team_name() : "ＴＲＥＬＶＯ";
        Sys::Printf(Sys::kLogInfo, "============================= \n");
        Sys::Printf(Sys::kLogInfo, "=============DATA rev %d====== \n", static_cast<int>(ghost.revenge_level()));
        for (int i = 0; i < 3; ++i) {
            Sys::Printf(Sys::kLogInfo, "============================= \n");
        }
    } else {
        team = car.team_name();
    }
    const std::string power =
        hub.m_strUtil.GetHorsePowerString(static_cast<int>(car.visual_model()), static_cast<int>(car.tune_power()),
                                          static_cast<int>(car.tune_handling()));
    hub.MenuCars().RequestMenuCar(0, car);
    RequestLogo(car);
    // The ghost's ramp alone leads to the texts for area, course and ramp; the course icon is
    // chosen by the ghost's own area.
    const StageEntry stage = GameInfo::GetTargetStageEntry(static_cast<int>(ghost.ramp()));
    // A place of its own, used to turn the car's region id into a name, so that the cabinet's
    // place info stays untouched.
    PlaceInfo place;
    place.Init();
    place.SetRegionID(static_cast<int>(car.region_id()));

    hub.SetLayoutInt("car_logo_select00", static_cast<int>(car.visual_model()));
    hub.SetLayoutInt("cource_icon_select00", static_cast<int>(ghost.area()));
    hub.SetLayoutInt("revenge_select00", static_cast<int>(ghost.revenge_level()));
    AddMenuLayoutText("area_name00", GameInfo::GetLocationText(stage.areaLocation));
    AddMenuLayoutText("cource_name00", GameInfo::GetLocationText(stage.courseLocation));
    AddMenuLayoutText("ramp_name00", GameInfo::GetLocationText(stage.rampLocation));
    AddMenuLayoutText("user_name00", car.name());
    SetMenuLayoutTextList(car.title(), "user_shogo00", "user_shogo00_00", "user_shogo00_01");
    AddMenuLayoutText("team_name00", team);
    AddMenuLayoutText("user_car_status00", power);
    AddMenuLayoutText("administrative_divisions00", place.GetRegionName());
    const MenuStrUtil::RankClass rank = hub.m_strUtil.ClassifyRankCode(static_cast<int>(car.level()));
    hub.SetLayoutInt("class_select00", rank.group);
    hub.SetLayoutInt("class_select01", rank.index);
    int region = static_cast<int>(car.region_id());
    // With the EN region code the opponent ghost's place picture is one further on: region 5
    // selects 6. The region name above still comes from the unshifted id, and a challenger's
    // picture isn't shifted.
    if (!m_bRevenge && Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_EN) {
        ++region;
    }
    hub.SetLayoutInt("place_select00", region);
    if (m_bRevenge) {
        hub.SetLayoutInt("username_bg_select00", MenuStrUtil::GetSeatNumber());
    }
    hub.SetLayoutTexture("cmn_car_logo_s00.tga", SmallLogo(car));
}

void MenuGhostIntro::Update() {
    // Init requested the logo just before writing it, so it may have written -1; repeating the
    // write here brings the picture in once it is loaded.
    m_owner.SetLayoutTexture("cmn_car_logo_s00.tga", SmallLogo(GetGhost().car()));
}

}  // namespace Mode
