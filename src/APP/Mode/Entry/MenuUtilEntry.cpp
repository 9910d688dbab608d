/*
 * Runs the screens of the entry hub and holds the fields that its sub-menus share. The flow script
 * picks a screen by name through SetInnerMode, which binds the screen's movie, clears the last
 * choice and starts the matching sub-menu; Update then advances the insert-coin count, the aura of
 * the shown car and that sub-menu. Buying a car works differently: it stops the script, walks
 * through its own steps, and lets the script play again after CommitBuyCar has stored the choice.
 * Most access to a movie goes through helpers that do nothing while it is missing or has no
 * content.
 */
#include "APP/Mode/Entry/MenuUtilEntry.h"

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Entry/BuyCar/MenuBuyCarInfo.h"
#include "APP/System/Log/Log.h"

namespace Mode {

namespace {

constexpr const char* kRevengeLayout = "MENU_D/B051/B051_06_02_SEL00";
constexpr const char* kTermTargetLayout = "MENU_D/B051/B051_04_02_02_SEL00";
constexpr const char* kDataCheckLayout = "MENU_D/B051/B051_09_DATA_CHECK_BG00";
constexpr int kAuraAlpha = 100;
constexpr int kMenuCarWork = 0;

// The text has to match exactly: a value such as "00" does not count as zero.
bool ReadsZero(std::string_view text) {
    return text == "0";
}

}  // namespace

MenuUtilEntry::MenuUtilEntry()
    : m_pInput(GameInfo::GetInstance().GetGameInput()), m_pDevices(EntryLinks::Get().createDevices()) {}

MenuUtilEntry::~MenuUtilEntry() = default;

// Puts the card, network and menu fields back to the start of a visit. Mode kNone makes Update
// stop after the insert-coin count, and card step 0 is kWaitIdle. The insert-coin count, the car
// info pages and the purchase are not touched; TermCarInfo and StopBuyCar end the latter two.
void MenuUtilEntry::Reset() {
    m_netState = 0;
    m_vendorCardRead = false;
    m_cardStep = 0;
    m_innerLayout = nullptr;
    m_innerMode = kNone;
    m_cmdState = 0;
    m_afterBuyMessage = false;
    m_cardCredit = kNoCredit;
    m_creditShown = kNoCredit;
    m_lastCursor = kNoCursor;
    m_alertTimer = 0;
    m_alertValue = 0;
}

// The menu cars are tied to one script, so they are made on first use and made again when the
// script has changed. A script must be set when that happens. The reference should not be kept,
// since a later call may replace the object.
EntryMenuCars& MenuUtilEntry::MenuCars() {
    if (!m_pMenuCars || m_pMenuCarsScript != m_script) {
        m_pMenuCarsScript = m_script;
        m_pMenuCars = EntryLinks::Get().createMenuCars(*m_script);
    }
    return *m_pMenuCars;
}

// A movie can exist before its content is loaded, so both are checked. Null tells the helpers
// below to skip a write or to read 0.
FlashCommonInOut* MenuUtilEntry::GetLayoutWithContent() const {
    return m_innerLayout != nullptr && m_innerLayout->GetContent() != nullptr ? m_innerLayout : nullptr;
}

void MenuUtilEntry::SetLayoutInt(const char* variable, int value) const {
    if (FlashCommonInOut* layout = GetLayoutWithContent()) {
        layout->SetVariable(variable, ostrel::Value(value));
    }
}

int MenuUtilEntry::GetLayoutInt(const char* variable) const {
    const FlashCommonInOut* layout = GetLayoutWithContent();
    return layout != nullptr ? layout->GetInt(variable) : 0;
}

void MenuUtilEntry::SetLayoutTexture(const char* image, int texture) const {
    // A negative number stands for no texture and leaves the old image in place, while 0 is passed
    // on as a valid one.
    if (FlashCommonInOut* layout = GetLayoutWithContent(); layout != nullptr && texture >= 0) {
        layout->SetImage(image, static_cast<std::uint32_t>(texture));
    }
}

// Returns the label's line, or a negative number when there is no script, no label name or no such
// label. In those cases the script goes on from where it is.
int MenuUtilEntry::JumpToLabel(std::string_view label) {
    if (m_script == nullptr || label.empty()) {
        return -1;
    }
    const int line = m_script->GetLabelLine(label);
    if (line >= 0) {
        m_script->m_nowLine = line;
    }
    return line;
}

void MenuUtilEntry::TermCarInfo() {
    // Without this call the pages live on: InitInfoFirst builds them only when there are none, so
    // a later player's screen would keep the old ones.
    if (m_carInfo) {
        m_carInfo->Terminate();
        m_carInfo.reset();
    }
}

// ---- The script's choice
// ----------------------------------------------------------------------------------------------

void MenuUtilEntry::SetSelection(int row) {
    if (m_script != nullptr) {
        m_script->m_cursor.position = row;
    }
}

int MenuUtilEntry::GetSelection() const {
    return m_script != nullptr ? m_script->m_cursor.position : 0;
}

// Makes the script act as if the player had chosen this row. The flag stays up until ClearDecided,
// which SetInnerMode calls so that the choice does not carry over to the next screen.
void MenuUtilEntry::DecideSelection(int row) {
    m_bFirstRow = false;
    if (m_script != nullptr) {
        m_script->m_decideForce = true;
        m_script->m_cursor.position = row;
    }
}

void MenuUtilEntry::ClearDecided() {
    if (m_script != nullptr) {
        m_script->m_decideForce = false;
    }
}

void MenuUtilEntry::StartInsertCoin(int seconds) {
    // The flag has to be set first, as UpdateInsertCoin returns at once without it. The direct
    // call puts the number on the screen without waiting for the next frame.
    m_bInsertCoin = true;
    m_insertCoin.Start(seconds);
    UpdateInsertCoin();
}

void MenuUtilEntry::UpdateInsertCoin() {
    // Without a script the count stands still, because this return comes before its update.
    if (!m_bInsertCoin || m_script == nullptr) {
        return;
    }
    m_insertCoin.Update();
    const int count = m_insertCoin.GetCount();
    // The movie is looked up on every call, so it may appear or go away while the count runs on.
    if (FlashCommonInOut* layout = m_script->GetLayout(kInsertCoinLayout); layout != nullptr && layout->GetContent()) {
        layout->SetVariable("time_countdown00", ostrel::Value(count));
    }
    if (m_script->m_cmnMenu != nullptr) {
        m_script->m_cmnMenu->SetTimeCountdown(count);
    }
}

// ---- Inner modes ---------------------------------------------------------------------------------------------------

bool MenuUtilEntry::SetInnerMode(std::string_view name, std::string_view layout, std::string_view reset,
                                 std::string_view parameter) {
    // An unknown name leaves the running mode and the choice as they are and starts no sub-menu,
    // but the layout and the parameters below are still replaced.
    int found = -1;
    for (int mode = 0; mode < kInnerModeCount; ++mode) {
        if (name == kInnerModeNames[mode]) {
            found = mode;
            break;
        }
    }
    if (found >= 0) {
        m_innerMode = found;
        ClearDecided();
    }
    m_innerLayoutName = layout;
    // Bound before InitLO, which hands this movie to the car info pages and skips most sub-menus
    // when it is missing.
    m_innerLayout = m_script != nullptr ? m_script->GetLayout(m_innerLayoutName) : nullptr;
    m_innerParam = {std::string(reset), std::string(parameter)};
    if (found >= 0) {
        if (ReadsZero(reset)) {
            RestoreMenuLayoutText();
        }
        if (m_script != nullptr) {
            m_script->m_cursor.remembered = 0;
            m_script->m_cursor.skipMask = 0;
        }
        m_bFirstRow = false;
        InitLO();
    }
    const std::string shown(name);
    Sys::Printf(Sys::kLogInfoD, "CmdEntry::AddCmdSetInnerMode[%d:%s] %s,%s\n", m_innerMode, shown.c_str(),
                m_innerParam[0].c_str(), m_innerParam[1].c_str());
    return found >= 0;
}

// Changes the mode while keeping the bound layout, the parameters, the cursor and the last
// decision. Use SetInnerMode when the new screen has another movie.
bool MenuUtilEntry::SetInnerModeOnly(std::string_view name, std::string_view reset) {
    for (int mode = 0; mode < kInnerModeCount; ++mode) {
        if (name == kInnerModeNames[mode]) {
            m_innerMode = mode;
            if (ReadsZero(reset)) {
                RestoreMenuLayoutText();
            }
            InitLO();
            return true;
        }
    }
    return false;
}

// The modes that can start without a loaded movie come first. The others are skipped when the
// movie is not there, and their Init is not tried again by Update.
void MenuUtilEntry::InitLO() {
    if (m_innerMode == kSelBuyCar) {
        if (m_script != nullptr) {
            // The script waits here until CommitBuyCar plays it again. Nothing is built yet: the
            // first UpdateBuyCar does that.
            m_script->ScriptStop();
        }
        m_buyStep = kBuyCreate;
        return;
    }
    if (m_innerMode == kInfoFirst) {
        InitInfoFirst();
        return;
    }
    if (m_innerMode >= kInfoPage01 && m_innerMode <= kInfoPage08) {
        InitInfoPage();
        return;
    }
    if (m_innerMode == kCheckCard) {
        // Done ahead of the movie check, so the list is cleared even when the card screen has no
        // content.
        HonorProc::ResetGetHonorList();
    }
    if (GetLayoutWithContent() == nullptr) {
        return;
    }
    switch (m_innerMode) {
    case kCheckCard:
        m_checkCard.Init();
        break;
    case kInherit:
        m_cardInherit.Init();
        break;
    case kSelCarName:
        m_carName.Init();
        break;
    case kAddCarEnd:
        m_addCarEnd.Init();
        break;
    case kMoveCar:
        m_addMoveCar.Init();
        break;
    case kMoveUseCar:
        m_moveUseCar.Init();
        break;
    case kCarDefColor600:
        m_customColor.Init();
        break;
    case kCardBuy:
        m_cardBuy.Init();
        break;
    case kCardAfterBuy:
        m_cardAfterBuy.Init();
        break;
    case kSelUseCar:
        m_useCar.Init();
        break;
    case kRevenge:
        m_revenge.Init();
        break;
    case kTermTarget:
        m_termTarget.Init();
        break;
    default:
        break;
    }
}

void MenuUtilEntry::InitInfoFirst() {
    GameInfo& game = GameInfo::GetInstance();
    // A copy, so that the chosen model changes the car on show and not the stored race car.
    k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    if (const int carId = game.GetCarID(0); carId != kNoCar) {
        car.set_visual_model(carId);
    }
    MenuCars().RequestMenuCar(0, car);
    Sys::Printf(Sys::kLogInfoD,
                "@-@-@-@-@-@-@-@-@-@-@ MenuUtilEntry::InitLO MNDENT_IM_INFO_FIRST @-@-@-@-@-@-@-@-@-@-@\n");
    if (!m_carInfo) {
        m_carInfo = EntryLinks::Get().createCarInfo();
        m_carInfo->Initialize(m_script, &m_netUtil, m_innerLayout);
        m_carInfo->Create();
    }
    Sys::Printf(Sys::kLogInfoD,
                "@-@-@-@-@-@-@-@-@-@-@ MenuUtilEntry::InitLO MNDENT_IM_INFO_FIRST End  @-@-@-@-@-@-@-@-@-@-@\n");
}

void MenuUtilEntry::InitInfoPage() {
    // The pages belong to the object that kInfoFirst creates, so a page mode that comes without it
    // does nothing.
    if (!m_carInfo) {
        return;
    }
    // The page number is the mode's distance from kInfoFirst, so the order of these modes in the
    // enum must be kept.
    const int page = m_innerMode - kInfoFirst;
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ MenuUtilEntry::InitLO ChangePage:%d @-@-@-@-@-@-@-@-@-@-@\n",
                m_innerMode);
    Sys::Printf(Sys::kLogInfoD, "PageType:%d\n", page);
    // Asking for the page already on show would load it again for nothing. For a new page the
    // layout is passed first, since it may have changed with the mode.
    if (!m_carInfo->IsNowPage(page)) {
        m_carInfo->Initialize(m_script, &m_netUtil, m_innerLayout);
        m_carInfo->RequestPage(page);
    }
    Sys::Printf(Sys::kLogInfoD,
                "@-@-@-@-@-@-@-@-@-@-@ MenuUtilEntry::InitLO ChangePage:%d End  @-@-@-@-@-@-@-@-@-@-@\n", m_innerMode);
}

// ---- Each frame
// ------------------------------------------------------------------------------------------------------

void MenuUtilEntry::Update() {
    // Comes before the mode check, because the count has to run even when no screen is active.
    UpdateInsertCoin();
    if (m_innerMode < 0 || m_innerMode >= kNone) {
        return;
    }
    UpdateMenuCar();
    UpdateInnerMode();
}

// Gives the aura to the car of the current screen. A mode without such a car switches the aura
// off, except for kCarDefColor600, which returns early and leaves it as it was.
void MenuUtilEntry::UpdateMenuCar() {
    const char* layoutName = nullptr;
    k529::protobuf::Car car;
    switch (m_innerMode) {
    case kRevenge:
        layoutName = kRevengeLayout;
        car = m_netUtil.GetLoadCarResponse().challenger().car();
        break;
    case kTermTarget:
        layoutName = kTermTargetLayout;
        car = m_netUtil.GetLoadCarResponse().opponent_ghost().car();
        break;
    case kCarDefColor600:
        return;
    default:
        if (m_innerMode >= kInfoPage01 && m_innerMode <= kInfoPage08) {
            layoutName = kDataCheckLayout;
            car = GameInfo::GetInstance().GetRaceCarInfo(0).car;
        }
        break;
    }
    if (layoutName == nullptr) {
        MenuCars().SetupAura(-1, nullptr);
        return;
    }
    // Taken by its fixed name and not from the bound layout, as the car may be drawn in another
    // movie than the menu's.
    FlashCommonInOut* layout = m_script != nullptr ? m_script->GetLayout(layoutName) : nullptr;
    if (layout == nullptr) {
        return;
    }
    // Set up before the content check, so the aura is prepared while the movie is still loading
    // and can be written as soon as there is content.
    MenuCars().SetupAura(kMenuCarWork, &car);
    if (layout->GetContent() == nullptr) {
        Sys::Printf(Sys::kLogWarningD, "MenuUtilEntry::Update() GetContent() is NULL!\n");
        return;
    }
    const EntryMenuCars::Aura aura = MenuCars().GetAura(kMenuCarWork);
    layout->SetVariable("aura_display00", ostrel::Value(aura.display));
    layout->SetVariable("aura_color_r00", ostrel::Value(aura.red));
    layout->SetVariable("aura_color_g00", ostrel::Value(aura.green));
    layout->SetVariable("aura_color_b00", ostrel::Value(aura.blue));
    layout->SetVariable("aura_alpha00", ostrel::Value(kAuraAlpha));
}

void MenuUtilEntry::UpdateInnerMode() {
    if (m_innerMode == kSelBuyCar) {
        UpdateBuyCar();
        return;
    }
    if (m_innerMode == kInfoFirst) {
        Sys::Printf(Sys::kLogInfoD, "MenuUtilEntry::Update() MNDENT_IM_INFO_FIRST\n");
        if (CarDispManager* display = CarDispManager::GetInstance()) {
            display->IsLoading();
        }
        return;
    }
    if (m_innerMode >= kInfoPage01 && m_innerMode <= kInfoPage08) {
        if (m_carInfo) {
            m_carInfo->Update();
        }
        return;
    }
    if (GetLayoutWithContent() == nullptr) {
        return;
    }
    // kAddCarEnd and kMoveCar are handled in InitLO but not here, since their menus do all their
    // work in Init.
    switch (m_innerMode) {
    case kCheckCard:
        m_checkCard.Update();
        break;
    case kInherit:
        m_cardInherit.Update();
        break;
    case kSelCarName:
        m_carName.Update();
        break;
    case kMoveUseCar:
        m_moveUseCar.Update();
        break;
    case kCarDefColor600:
        m_customColor.Update();
        break;
    case kCardBuy:
        m_cardBuy.Update();
        break;
    case kCardAfterBuy:
        m_cardAfterBuy.Update();
        break;
    case kSelUseCar:
        m_useCar.Update();
        break;
    case kRevenge:
        m_revenge.Update();
        break;
    case kTermTarget:
        m_termTarget.Update();
        break;
    default:
        break;
    }
}

// ---- The car purchase
// -------------------------------------------------------------------------------------------------

void MenuUtilEntry::UpdateBuyCar() {
    // Goes on by at most one step per frame: create, wait, maker, type, colour, transmission,
    // finish, commit, done. InitLO puts it back to the first step for a new purchase.
    if (m_buyStep == kBuyCreate) {
        // A purchase that follows another at once waits until the last one's movies are gone.
        if (m_buyCar.IsRemoving()) {
            m_buyCar.Update();
            return;
        }
        m_buyCar.SetCommonMenu(m_script != nullptr ? m_script->m_cmnMenu : nullptr);
        m_buyCar.Create();
        m_buyStep = kBuyWait;
        return;
    }
    if (m_buyStep == kBuyWait) {
        m_buyCar.WaitReady();
        if (m_buyCar.IsReady()) {
            m_buyStep = kBuyMaker;
        }
        return;
    }
    if (m_buyStep == kBuyDone) {
        // The movies are released by their next updates.
        if (m_buyCar.IsRemoving()) {
            m_buyCar.Update();
        }
        return;
    }
    m_buyCar.Update();
    // Holds every choice, and also the finish and the commit, while movies are loading. The update
    // above still runs, so that the loading can end.
    if (m_buyCar.IsLoading()) {
        return;
    }
    m_buyCar.UpdateEventMessage();
    // Time running out counts as a decision, so a player who does nothing is still led to the end
    // of the purchase.
    const auto forward = [&] {
        const int result = m_buyCar.GetStepResult();
        return result == MenuBuyCar::kResultDecided || result == MenuBuyCar::kResultTimeUp;
    };
    const auto back = [&] { return m_buyCar.GetStepResult() == MenuBuyCar::kResultBack; };
    switch (m_buyStep) {
    case kBuyMaker:
        // The first choice has nothing before it, so a back result leaves the step unchanged.
        if (m_buyCar.StepCarMaker() && forward()) {
            m_buyStep = kBuyType;
        }
        break;
    case kBuyType:
        if (m_buyCar.StepCarType()) {
            // A decision leads to the colour, back leads to the maker, and any other result stays
            // here. The colour step works the same way between type and transmission.
            m_buyStep = forward() ? kBuyColor : back() ? kBuyMaker : m_buyStep;
        }
        break;
    case kBuyColor:
        if (m_buyCar.StepCarColor()) {
            m_buyStep = forward() ? kBuyTransmission : back() ? kBuyType : m_buyStep;
        }
        break;
    case kBuyTransmission:
        // Going back is not taken from here: the step can be left by a decision or by the time
        // running out.
        if (m_buyCar.StepCarTransmission() && forward()) {
            m_buyStep = kBuyFinish;
        }
        break;
    case kBuyFinish:
        m_buyCar.Finish();
        // The commit waits for a later frame, which first updates the menus and then checks that
        // nothing is loading.
        m_buyStep = kBuyCommit;
        break;
    case kBuyCommit:
        CommitBuyCar();
        m_buyStep = kBuyDone;
        break;
    default:
        break;
    }
}

bool MenuUtilEntry::IsBuyCarLoading() {
    // Once the purchase is done this is false, even while the old movies are still being removed,
    // so that a caller need not wait for them.
    return m_buyStep != kBuyDone && m_buyCar.IsLoading();
}

void MenuUtilEntry::StopBuyCar() {
    // Before creation there is nothing to remove, and after the end the removal has already been
    // asked for.
    if (m_buyStep == kBuyCreate || m_buyStep == kBuyDone) {
        return;
    }
    m_buyCar.Remove();
    // UpdateBuyCar has to keep running after this, because the done step is what carries the
    // removal through. The script is not started again here, unlike in CommitBuyCar.
    m_buyStep = kBuyDone;
}

// Stores the choice in two places that must agree: the user data that the game uses and the new
// car that the network step sends. It must run before the script plays on, since the following
// script lines may use both.
void MenuUtilEntry::CommitBuyCar() {
    GameInfo& game = GameInfo::GetInstance();
    const MenuBuyCarInfo& choice = MenuBuyCarInfo::GetInstance();
    // The user data and the race car info are copied, changed and set back, so a change without
    // the Set call would be lost. The network parameters are changed in place.
    UserData user = game.GetUserData();
    user.makerId = choice.GetMakerID();
    user.carId = choice.carId;
    user.dressUp.defaultColor = static_cast<std::uint32_t>(choice.color);
    // True means manual: an automatic value of 0 gives true here and in the network's
    // manualTransmission.
    user.setting.transmission = choice.automatic == 0;
    user.tuning.power = 0;
    user.tuning.handling = 0;
    game.SetUserData(user);

    MenuNetUtil::NewCar& newCar = m_netUtil.GetParameters().newCar;
    newCar.makerId = user.makerId;
    newCar.carId = user.carId;
    newCar.color = choice.color;
    newCar.manualTransmission = user.setting.transmission;
    newCar.tuneHandling = 0;
    newCar.tunePower = 0;

    RaceCarInfo info = game.GetRaceCarInfo(0);
    // The race car's aura is cleared too, so the new car does not take over the one of the car
    // that was there before.
    info.car.set_aura(0);
    game.SetRaceCarInfo(0, info);

    m_buyCar.Remove();
    if (m_script != nullptr) {
        m_script->ScriptPlay();
    }
}

}  // namespace Mode
