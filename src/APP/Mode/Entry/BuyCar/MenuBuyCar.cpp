/*
 * Drives the four purchase screens through nested state machines. Step runs one phase of the shown
 * screen per call (in, decision, out, finish), and the in and out phases walk steps of their own,
 * so waiting for movies and car displays is spread over frames. The phase, both steps, the clock
 * and the result are shared by the four screens, so one screen's step has to be called until it
 * answers true before another's is. Create has to come first, as it resets this state. The
 * remaining seconds outlive a screen and carry the time over to the next one.
 */
#include "APP/Mode/Entry/BuyCar/MenuBuyCar.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Mode/Entry/BuyCar/MenuBuyCarInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"

namespace Mode {

namespace {

constexpr int kHeaderPurchase = 2;
constexpr int kHeaderPlain = 0;
constexpr int kKeysDecideOnly = 1;
constexpr int kKeysWithBack = 3;
constexpr int kTitleMaker = 15;
constexpr int kTitleType = 16;
constexpr int kTitleColor = 17;
constexpr int kTitleTransmission = 18;
constexpr int kMessageTransmission = 21020;

}  // namespace

// The screens become parts of the base class, but the event message does not. That is why loading,
// updating, text drawing and removal below handle m_event by hand.
MenuBuyCar::MenuBuyCar() : m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddPart(m_maker);
    AddPart(m_carType);
    AddPart(m_color);
    AddPart(m_transmission);
}

MenuBuyCar::~MenuBuyCar() {
    // The registered draws hold this object's pointer, so they have to leave the layer manager
    // before the object goes.
    LayoutLayerMgr::GetInstance().Unregist(kLayerMark);
}

bool MenuBuyCar::IsEventMode() const {
    return GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
}

bool MenuBuyCar::IsEventAbort() const {
    return GameInfo::GetInstance().GetPlaceInfo().batchAbort;
}

void MenuBuyCar::Create() {
    MenuBuyCarInfo::Initialize();
    // Each purchase starts with the whole time and the way back open.
    m_niRemaining = -1;
    m_carType.SetBackDisabled(false);
    m_color.SetBackDisabled(false);
    m_niReady = 0;
    m_niPhase = kPhaseIn;
    m_niResult = kResultNone;
    m_inStep = InStep::Start;
    m_outStep = OutStep::PlayOut;
    m_niPaused = 0;

    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    // Draws left from an earlier Create go first, or the screens would be registered twice. The
    // shared mark lets one call take all of them away.
    layers.Unregist(kLayerMark);
    layers.Regist([this] { m_maker.Draw(); }, kScreenLayer, kLayerMark);
    layers.Regist([this] { m_carType.Draw(); }, kScreenLayer, kLayerMark);
    layers.Regist([this] { m_color.Draw(); }, kScreenLayer, kLayerMark);
    layers.Regist([this] { m_transmission.Draw(); }, kScreenLayer, kLayerMark);
    // The answer is kept for the whole purchase. Later calls go by it rather than by the live
    // event mode, so a movie that was not created is not updated, played or removed.
    m_bEventCreated = IsEventMode();
    if (m_bEventCreated) {
        layers.Regist(
            [this] {
                if (m_event.IsDrawEnable()) {
                    m_event.Draw();
                }
            },
            kEventLayer, kLayerMark);
    }
    for (BuyCarScreen* screen : {static_cast<BuyCarScreen*>(&m_maker), static_cast<BuyCarScreen*>(&m_carType),
                                 static_cast<BuyCarScreen*>(&m_color), static_cast<BuyCarScreen*>(&m_transmission)}) {
        screen->Go(BuyCarScreen::kModeInit);
    }
    CreateMovies(false);
    if (m_bEventCreated) {
        m_event.Create();
    }
}

// Called again each frame until it gets to the end, so the part above the returns runs repeatedly,
// and the rest once the menu's background and parts have loaded. Without a common menu it is ready
// on the first call.
void MenuBuyCar::WaitReady() {
    if (GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance()) {
        competition->ResetUserData();
    }
    if (m_pCommonMenu != nullptr) {
        // The common menu brings its background in once, for this and the screens around it.
        if (m_pCommonMenu->IsBackgroundLoading()) {
            return;
        }
        m_pCommonMenu->StartBackground();
        if (m_pCommonMenu->IsPartsLoading()) {
            return;
        }
    }
    m_niReady = 1;
    if (m_bEventCreated && m_event.GetContent() != nullptr) {
        m_event.SetVariable("get_select_msg", ostrel::Value(0));
        m_event.SetVariable("get_select_credit", ostrel::Value(0));
    }
    AddMenuLayoutText("credit_txt_b00", "");
    AddMenuLayoutText("credit_txt_b01", "");
}

bool MenuBuyCar::IsLoading() {
    // Both are asked on every call. With the operands of the or swapped, the event message would
    // not be asked while a screen still loads.
    bool loading = LayoutScreen::IsLoading();
    if (m_bEventCreated) {
        loading = m_event.IsLoading() || loading;
    }
    return loading;
}

void MenuBuyCar::OnUpdate() {
    if (m_bEventCreated) {
        m_event.Update();
    }
    // The clock stands still at -1, before a screen has set a time, at 0, when it has run out, and
    // while paused. It is not tied to the phase: it also runs on during a screen's out sequence.
    if (m_niRemaining > 0 && m_niPaused == 0) {
        m_timer.Update();
        m_niRemaining = m_timer.GetCount();
    }
}

void MenuBuyCar::UpdateEventMessage() {
    if (m_bEventCreated) {
        // The message is shown during an event abort alone. Its in and out movies still play while
        // it is hidden, and the sequences wait for them.
        m_event.SetDrawEnable(IsEventAbort());
    }
}

void MenuBuyCar::DrawUpdateText() {
    LayoutScreen::DrawUpdateText();
    if (m_bEventCreated) {
        m_event.DrawUpdateText();
    }
}

// The purchase's record is dropped here, so the player's choices have to be read before this call.
// A later MenuBuyCarInfo::GetInstance would make a fresh one.
void MenuBuyCar::Remove() {
    LayoutLayerMgr::GetInstance().Unregist(kLayerMark);
    MenuBuyCarInfo::Finalize();
    LayoutScreen::Remove();
    if (m_bEventCreated) {
        m_event.Remove();
    }
}

bool MenuBuyCar::IsRemoving() const {
    return LayoutScreen::IsRemoving() || (m_bEventCreated && m_event.IsRemoving());
}

BuyCarScreen& MenuBuyCar::GetScreen(Screen screen) {
    switch (screen) {
    case kMaker:
        return m_maker;
    case kType:
        return m_carType;
    case kColor:
        return m_color;
    default:
        return m_transmission;
    }
}

bool MenuBuyCar::StepCarMaker() {
    return Step(kMaker);
}

bool MenuBuyCar::StepCarType() {
    return Step(kType);
}

bool MenuBuyCar::StepCarColor() {
    return Step(kColor);
}

bool MenuBuyCar::StepCarTransmission() {
    return Step(kTransmission);
}

// A phase answers false even on the call that completes it, so true comes one call after the out
// sequence is done. That last call also puts the phase back to kPhaseIn for the next screen.
bool MenuBuyCar::Step(Screen screen) {
    switch (m_niPhase) {
    case kPhaseIn:
        if (InSequence(screen)) {
            m_niPhase = kPhaseDecision;
        }
        return false;
    case kPhaseDecision:
        if (WaitDecision(screen)) {
            m_niPhase = kPhaseOut;
        }
        return false;
    case kPhaseOut:
        if (OutSequence(screen)) {
            m_niPhase = kPhaseFinish;
        }
        return false;
    default:
        m_niPhase = kPhaseIn;
        return true;
    }
}

// ---- Header, footer and movies
// -----------------------------------------------------------------------------------------

void MenuBuyCar::ShowCount() {
    if (m_niRemaining >= 0 && m_pCommonMenu != nullptr) {
        m_pCommonMenu->SetTimeCountdown(m_niRemaining);
    }
}

void MenuBuyCar::SetUpCover(int header, int keySet, int title) {
    if (m_pCommonMenu == nullptr) {
        return;
    }
    const int color = static_cast<int>(GameInfo::GetInstance().GetPlayMode());
    m_pCommonMenu->ChooseHeader(header);
    m_pCommonMenu->SetFooterKey(keySet, color);
    m_pCommonMenu->SetTitle(title);
    m_pCommonMenu->SetHeaderColor(color);
}

void MenuBuyCar::PlayIn(FlashCommonInOut& movie) {
    movie.In();
    if (m_pCommonMenu != nullptr) {
        m_pCommonMenu->CoverIn();
    }
    if (m_bEventCreated) {
        m_event.In();
    }
}

// Waits for the same movies that PlayIn started. A missing common menu or event message counts as
// finished, or the sequence would never end.
bool MenuBuyCar::IsInEnd(FlashCommonInOut& movie) const {
    return movie.IsInEnd() && (m_pCommonMenu == nullptr || m_pCommonMenu->IsCoverInEnd()) &&
           (!m_bEventCreated || m_event.IsInEnd());
}

void MenuBuyCar::PlayOut(FlashCommonInOut& movie) {
    if (m_pCommonMenu != nullptr) {
        m_pCommonMenu->CoverOut();
    }
    movie.Out();
    if (m_bEventCreated) {
        m_event.Out();
    }
}

bool MenuBuyCar::IsOutEnd(FlashCommonInOut& movie) const {
    return movie.IsOutEnd() && (m_pCommonMenu == nullptr || m_pCommonMenu->IsCoverOutEnd()) &&
           (!m_bEventCreated || m_event.IsOutEnd());
}

void MenuBuyCar::StartTimer(int seconds, bool paused) {
    m_timer.Start(seconds);
    m_niRemaining = seconds;
    m_niPaused = paused ? 1 : 0;
}

// ---- In
// ------------------------------------------------------------------------------------------------------------------

bool MenuBuyCar::InSequence(Screen screen) {
    // Cleared on each call of the in phase, so the result has to be read after a step answers true
    // and before the next screen is stepped.
    m_niResult = kResultNone;
    ShowCount();
    switch (screen) {
    case kMaker:
        return InMaker();
    case kType:
        return InCarType();
    case kColor:
        return InColor();
    default:
        return InTransmission();
    }
}

/// Moves the in sequence on to `next` once `done` holds; the sequence is not complete yet.
bool MenuBuyCar::InAfter(bool done, InStep next) {
    if (done) {
        m_inStep = next;
    }
    return false;
}

/// The last step of every in sequence: the screen takes input and the next sequence starts from the top.
bool MenuBuyCar::EnterInput(BuyCarScreen& screen, int mode) {
    screen.Go(mode);
    m_inStep = InStep::Start;
    return true;
}

bool MenuBuyCar::InMaker() {
    SetUpCover(kHeaderPurchase, kKeysDecideOnly, kTitleMaker);
    switch (m_inStep) {
    case InStep::Start:
        m_maker.Reset();
        m_maker.SetCurrentMaker();
        // The first visit gets 99 seconds. Coming back from the car type with 60 left goes on from
        // 60, so going back gains no time.
        if (m_niRemaining < 0) {
            m_niRemaining = kMakerSeconds;
        }
        StartTimer(m_niRemaining, false);
        return InAfter(true, InStep::PlayIn);
    case InStep::PlayIn:
        PlayIn(m_maker.GetMovie());
        return InAfter(true, InStep::WaitIn);
    case InStep::WaitIn:
        return InAfter(IsInEnd(m_maker.GetMovie()), InStep::Input);
    default:
        return EnterInput(m_maker, MenuLayoutCarMaker::kModeMakerInput);
    }
}

bool MenuBuyCar::InCarType() {
    FlashCommonInOut& loading = m_carType.GetLoadingMovie();
    switch (m_inStep) {
    case InStep::Start:
        m_carType.Reset();
        m_carType.Build();
        // The count can be 0 here in two ways: it ran out on the maker screen, or it did so during
        // that screen's out sequence, after a decision made in time. Either way this screen and
        // the colour lose their way back, and 10 seconds are given.
        if (m_niRemaining <= 0 || m_carType.IsBackDisabled()) {
            m_carType.SetBackDisabled(true);
            m_color.SetBackDisabled(true);
            SetUpCover(kHeaderPurchase, kKeysDecideOnly, kTitleType);
            m_niRemaining = kShortSeconds;
        } else {
            m_carType.SetBackDisabled(false);
            SetUpCover(kHeaderPurchase, kKeysWithBack, kTitleType);
        }
        // Started paused, so the loading movie and the building of the car cost the player no
        // time. PlayIn lets the clock go.
        StartTimer(m_niRemaining, true);
        loading.In();
        if (m_bEventCreated) {
            m_event.In();
        }
        return InAfter(true, InStep::WaitLoadingIn);
    case InStep::WaitLoadingIn:
        if (loading.IsInEnd() && (!m_bEventCreated || m_event.IsInEnd())) {
            m_carType.Go(BuyCarScreen::kModeCreate);
            return InAfter(true, InStep::WaitCarBuilt);
        }
        return false;
    case InStep::WaitCarBuilt:
        if (m_carType.IsCreateCarEnd()) {
            loading.Out();
            return InAfter(true, InStep::WaitLoadingOut);
        }
        return false;
    case InStep::WaitLoadingOut:
        return InAfter(loading.IsOutEnd(), InStep::PlayIn);
    case InStep::PlayIn:
        // The event message came in with the loading movie, so only the screen and the cover come in here.
        m_carType.GetMovie().In();
        if (m_pCommonMenu != nullptr) {
            m_pCommonMenu->CoverIn();
        }
        m_niPaused = 0;
        return InAfter(true, InStep::WaitIn);
    case InStep::WaitIn:
        return InAfter(m_carType.GetMovie().IsInEnd() && (m_pCommonMenu == nullptr || m_pCommonMenu->IsCoverInEnd()),
                       InStep::Input);
    default:
        return EnterInput(m_carType, BuyCarScreen::kModeInput);
    }
}

bool MenuBuyCar::InColor() {
    switch (m_inStep) {
    case InStep::Start:
        m_color.Reset();
        m_color.Build();
        // With the way back closed by the maker's time-up, the colour gets 10 fresh seconds even
        // if the car type was decided with 6 left. A time-up on the car type leaves 0 and leads
        // here as well. Otherwise the rest of the time goes on.
        if (m_niRemaining <= 0 || m_color.IsBackDisabled()) {
            m_color.SetBackDisabled(true);
            SetUpCover(kHeaderPurchase, kKeysDecideOnly, kTitleColor);
            m_niRemaining = kShortSeconds;
        } else {
            m_color.SetBackDisabled(false);
            SetUpCover(kHeaderPurchase, kKeysWithBack, kTitleColor);
        }
        StartTimer(m_niRemaining, true);
        m_color.Go(BuyCarScreen::kModeCreate);
        return InAfter(true, InStep::WaitCarBuilt);
    case InStep::WaitCarBuilt:
        return InAfter(m_color.IsCreateCarEnd(), InStep::PlayIn);
    case InStep::PlayIn:
        PlayIn(m_color.GetMovie());
        m_niPaused = 0;
        return InAfter(true, InStep::WaitIn);
    case InStep::WaitIn:
        return InAfter(IsInEnd(m_color.GetMovie()), InStep::Input);
    default:
        return EnterInput(m_color, BuyCarScreen::kModeInput);
    }
}

bool MenuBuyCar::InTransmission() {
    switch (m_inStep) {
    case InStep::Start:
        m_transmission.Reset();
        m_transmission.SetCurrent();
        // A fixed 10 seconds, whatever was left before, and they already run while the car is
        // being built.
        StartTimer(kShortSeconds, false);
        m_transmission.Go(BuyCarScreen::kModeCreate);
        return InAfter(true, InStep::WaitCarBuilt);
    case InStep::WaitCarBuilt:
        return InAfter(m_transmission.IsCreateCarEnd(), InStep::PlayIn);
    case InStep::PlayIn:
        SetUpCover(kHeaderPlain, kKeysDecideOnly, kTitleTransmission);
        SetStrMenuLayoutText(0, Sys::MessageDBManager::GetInstance().GetMessageText(kMessageTransmission));
        PlayIn(m_transmission.GetMovie());
        return InAfter(true, InStep::WaitIn);
    case InStep::WaitIn:
        return InAfter(IsInEnd(m_transmission.GetMovie()), InStep::Input);
    default:
        return EnterInput(m_transmission, BuyCarScreen::kModeInput);
    }
}

// ---- Decision and out
// ---------------------------------------------------------------------------------------------------

bool MenuBuyCar::WaitDecision(Screen screen) {
    // An abort holds the screen in this phase: neither a decision nor a time-up is taken. The
    // clock still runs in OnUpdate, so if it ran out meanwhile, the screen ends on the first call
    // after the abort.
    if (IsEventAbort()) {
        return false;
    }
    ShowCount();
    BuyCarScreen& shown = GetScreen(screen);
    // A decision is looked at before the clock, so one made in the frame the time runs out still
    // counts as the player's.
    if (shown.IsDecide()) {
        const bool back = (screen == kType && m_carType.IsBack()) || (screen == kColor && m_color.IsBack());
        m_niResult = back ? kResultBack : kResultDecided;
        return true;
    }
    if (m_timer.IsTimeUp() && m_niRemaining <= 0 && m_niPaused == 0) {
        shown.Go(BuyCarScreen::kModeDecide);
        shown.GetMovie().PlaySEDecide();
        m_niResult = kResultTimeUp;
        if (screen == kMaker) {
            // Both later screens lose their way back. Nothing in this class opens it again before
            // the next Create, as their start steps leave a set flag set.
            m_carType.SetBackDisabled(true);
            m_color.SetBackDisabled(true);
        }
        return true;
    }
    return false;
}

/// Moves the out sequence on to `next` once `done` holds; the sequence is not complete yet.
bool MenuBuyCar::OutAfter(bool done, OutStep next) {
    if (done) {
        m_outStep = next;
    }
    return false;
}

/// The last step of every out sequence: the screen waits and the next sequence starts from the top.
bool MenuBuyCar::EnterIdle(BuyCarScreen& screen) {
    screen.Go(BuyCarScreen::kModeWait);
    m_outStep = OutStep::PlayOut;
    return true;
}

// The maker must not be asked for: it would fall to the default and remove the transmission's car.
// OutSequence returns for it in Hide, before this is reached.
bool MenuBuyCar::IsCarRemoved(Screen screen) {
    switch (screen) {
    case kType:
        return m_carType.RemoveCar();
    case kColor:
        return m_color.RemoveCar();
    default:
        return m_transmission.RemoveCar();
    }
}

bool MenuBuyCar::OutSequence(Screen screen) {
    ShowCount();
    BuyCarScreen& shown = GetScreen(screen);
    switch (m_outStep) {
    case OutStep::PlayOut:
        PlayOut(shown.GetMovie());
        return OutAfter(true, OutStep::WaitOut);
    case OutStep::WaitOut:
        return OutAfter(IsOutEnd(shown.GetMovie()), OutStep::Hide);
    case OutStep::Hide:
        // The maker has no car display to take away.
        if (screen == kMaker) {
            return EnterIdle(shown);
        }
        // The car is taken away after the out movies have ended, so it stays in place while the
        // screen is still leaving.
        shown.Go(BuyCarScreen::kModeRemove);
        return OutAfter(true, OutStep::WaitRemoved);
    case OutStep::WaitRemoved:
        return OutAfter(IsCarRemoved(screen), OutStep::Idle);
    default:
        return EnterIdle(shown);
    }
}

}  // namespace Mode
