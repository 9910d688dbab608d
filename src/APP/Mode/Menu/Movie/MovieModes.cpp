/*
 * Plays the full-screen movies of three modes: the attract of the drive cabinet, the attract of
 * the terminal, and the ending. In the two attracts, init() registers the overlay layers, wait()
 * holds until the overlays have loaded, and ctrl() then advances two step machines side by side,
 * one for the overlays and one inside impl for the movie. Whichever machine finishes first decides
 * the next mode, while test mode and, on the drive cabinet, a batch request go before both. The
 * ending has no overlays and runs its movie machine alone. A mode raises the load budget in
 * init(), so term() has to follow to close the player and set the budget back.
 */
#include "APP/Mode/Menu/Movie/MovieModes.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Attract/Network/AttractMenuNetwork.h"
#include "APP/Mode/Menu/Attract/AttractInfo.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Mode/Menu/Common/ScriptHost.h"
#include "APP/Network/MakerService/Manager/Manager.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/Sound/Movie/MoviePlayer.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"
#include "engine/qo.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr std::uint32_t kMovieTexture = 0x6F000000;
constexpr int kMovieBank = 240;
// Credits and costs are printed with "%02d", so larger values are capped to keep two digits: 120
// credits show as 99.
constexpr int kMaxShown = 99;
constexpr int kSoundStart = 25;
constexpr int kSoundTouch = 90;
constexpr int kSkipKey = Sys::Device::GameInput::kCursorAccel;
constexpr int kAttractVolume = 0;
constexpr int kGameVolume = 1;
constexpr int kMovieSyncSeconds = 3;
constexpr int kTerminalMovieState = 10;

// The notice of an update that waits to be applied.
constexpr int kNoticeTitle = 80377;
// Message ids, in the order of the window's lines text_win01 to text_win03.
constexpr int kNoticeLines[] = {19014, 19015, 19016};

// Without a sound manager the call does nothing, so the modes can run with no sound.
void SetVolumeMode(int mode) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetVolumeMode(mode);
    }
}

// A missing text becomes an empty string, so callers can pass the result on without a null check.
const char* Message(int id) {
    const char* text = Sys::MessageDBManager::GetInstance().GetMessageText(id);
    return text != nullptr ? text : "";
}

void SetNoticeTexts() {
    AddMenuLayoutText("text_win00", Message(kNoticeTitle));
    AddMenuLayoutText("text_win01", Message(kNoticeLines[0]));
    AddMenuLayoutText("text_win02", Message(kNoticeLines[1]));
    AddMenuLayoutText("text_win03", Message(kNoticeLines[2]));
    // The window's last line has no message of its own and is set empty.
    AddMenuLayoutText("text_win04", "");
}

bool IsLoaded(FlashCommonInOut& movie) {
    return !movie.IsLoading();
}

void SwitchOn(FlashCommonInOut& movie) {
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(true);
}

/// What both attract movies do when they end: the player stopped, the link told, the scenes and the volume back.
void EndAttractMovie(MoviePlayer& player) {
    // Called from term(), when the next mode must already be known, because the download switch
    // below depends on it.
    player.Stop();
    player.Term();
    Sys::Performance::SetLoadBudget(Sys::Performance::kBudgetPaceTextures);
    // The state has to be told before Destroy(), since it goes through the same AttractInfo
    // object.
    AttractInfo::Get().SetModeState(pb::ModeState_Attract_Movie, -1);
    AttractInfo::Destroy();
    SetVolumeMode(kGameVolume);
    // Both attracts turn downloads on in init(). They stay on for the next mode unless that is the
    // drive menu.
    if (GameInfo::GetInstance().GetModeIds().next == kModeDriveMenu) {
        Sys::Printf(Sys::kLogInfo, "SetDownloadEnable\n");
        Sys::Vantu::Manager::SetDownloadEnable(false);  // A play does without the downloads' load.
    }
}

/// The in- and out-sequences of the overlays. `terminal` reports the out-sequence done after its hold.
template <class Overlays>
bool RunOverlaySequence(OverlaySequence& sequence, bool in, bool terminal, Overlays overlays) {
    // Meant to be called once a frame until it answers true. Both directions share kAsk, kWaitEnd
    // and kHold; only the out-sequence counts the hold down and goes on to the trail steps. Each
    // way out that answers true puts subStep back to kAsk, so the same object can run the next
    // sequence.
    switch (sequence.subStep) {
    case OverlaySequence::kAsk:
        overlays([in](FlashCommonInOut& movie) { in ? movie.In() : movie.Out(); });
        Sys::Fade::StartFade(in ? Sys::Fade::kBlackIn : Sys::Fade::kBlackOut);
        sequence.subStep = OverlaySequence::kWaitEnd;
        return false;
    case OverlaySequence::kWaitEnd: {
        // The result starts from the fade and each overlay can only turn it false, so the slowest
        // of them sets the length. An overlay without content is not asked and cannot hold up the
        // sequence.
        bool ended = Sys::Fade::IsEnd();
        overlays([&](FlashCommonInOut& movie) {
            if (movie.GetContent() != nullptr) {
                ended = ended && (in ? movie.IsInEnd() : movie.IsOutEnd());
            }
        });
        if (!ended) {
            return false;
        }
        if (in) {
            sequence.subStep = OverlaySequence::kHold;
            return false;
        }
        sequence.hold = OverlaySequence::kHoldFrames;
        sequence.subStep = OverlaySequence::kHold;
        return false;
    }
    case OverlaySequence::kHold:
        // For the in-sequence this step is only one more call before it reports done; no frames
        // are counted.
        if (in) {
            sequence.subStep = OverlaySequence::kAsk;
            return true;
        }
        // Decremented before the test, so a hold of N frames is left on the Nth call in this step.
        if (--sequence.hold <= 0) {
            sequence.subStep = OverlaySequence::kTrail;
        }
        return false;
    default:
        // The terminal is done on its first call after the hold. The drive cabinet goes through
        // the trail steps one call at a time and is done on the call that finds kLastTrail.
        if (terminal || sequence.subStep >= OverlaySequence::kLastTrail) {
            sequence.subStep = OverlaySequence::kAsk;
            return true;
        }
        ++sequence.subStep;
        return false;
    }
}

}  // namespace

// Stretches the movie's picture over the whole screen, without keeping its proportions. The
// picture is queued for the screen scene if the renderer takes it, and is otherwise drawn on the
// spot.
void DrawMovieFrame(std::uint32_t texture, int width, int height) {
    // With no texture there is nothing to draw, and a width or height of zero would be a divisor
    // in the scale below.
    if (texture == 0xFFFFFFFF || width <= 0 || height <= 0) {
        return;
    }
    qoSprite sprite;
    sprite.position = {0.0f, 0.0f, 100.0f};
    sprite.width = static_cast<float>(width);
    sprite.height = static_cast<float>(height);
    if (const Sys::Render* render = Sys::Render::GetInstance()) {
        // The scale is screen size over movie size: a movie 1280 wide on a screen 1920 wide gets
        // 1.5. Without a renderer the sprite keeps its default scale.
        sprite.scaleX = static_cast<float>(render->GetWidth()) / sprite.width;
        sprite.scaleY = static_cast<float>(render->GetHeight()) / sprite.height;
    }
    sprite.texture = texture;
    // The sprite is captured by value, because a queued callback may run after this function has
    // returned and its local is gone.
    const auto draw = [sprite] { qoDrawSprite(&sprite); };
    if (Sys::Render::PushDrawCallback(Game::kSceneScreen, draw, sprite.position.z)) {
        return;
    }
    // The callback was not taken, so this path has to open, clear and close a draw pass of its own
    // around the sprite.
    qoMatrixIdentity();
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    draw();
    qoDrawEnd();
}

// ==== Mode 13 ========================================================================================================

class AttractMovie::impl {
public:
    // The menu texture banks are released on both sides of the movie's life: before the player
    // opens a file, and again when the mode lets go of it.
    impl() { ReleaseTextureBanks({90, 91, 92, 99}); }
    virtual ~impl() { ReleaseTextureBanks({90, 91, 92, 99}); }

    /// The other cabinets are told, and waited for while they sync; then the movie plays, and an error message
    /// holds up the end.
    enum Step : int { kSync, kWaitSync, kStart, kPlay, kPlayed };

    // A movie that does not open starts at kPlayed, so the next Step() calls report it as finished
    // and the attract moves on instead of standing on an empty screen.
    void Open(int movie) {
        number = movie;
        step = player.Open(movie) ? kSync : kPlayed;
        if (step == kPlayed) {
            Sys::Printf(Sys::kLogError, "AttractMovie: movie %d does not open; the attract goes on without it\n",
                        movie);
        }
    }

    /// True once the movie has been played.
    bool Step() {
        // Advances at most one step a call and answers true once, on the call that also puts the
        // step back to kSync. Without a link the two sync steps pass straight through.
        switch (step) {
        case kSync:
            if (link != nullptr) {
                link->SetModeState(pb::ModeState_Attract_Movie_Sync, kMovieSyncSeconds);
            }
            step = kWaitSync;
            return false;
        case kWaitSync:
            // The movie is held back for as long as the sync flag is up; only then is the state
            // changed from syncing to playing.
            if (link != nullptr && link->GetSyncFlag()) {
                return false;
            }
            if (link != nullptr) {
                link->SetModeState(pb::ModeState_Attract_Movie);
            }
            step = kStart;
            return false;
        case kStart:
            player.Start();
            step = kPlay;
            return false;
        case kPlay:
            player.Update();
            if (!player.IsPlaying()) {
                player.Stop();
                step = kPlayed;
            }
            return false;
        default:
            // Reached after the movie has ended or failed to open. While an error message is on
            // screen the mode is kept from ending, so the message stays up.
            if (IsErrorMessageDisp()) {
                return false;
            }
            step = kSync;
            return true;
        }
    }

    int step = kSync;
    int number = 0;
    MoviePlayer player{kMovieTexture, kMovieBank};
    // Taken once at construction and held as a shared pointer, so the manager lives at least as
    // long as this object. Null means that there is no link, and Step() checks for it.
    std::shared_ptr<NetManager> link = NetManager::GetInstance();
    AttractMenuNetwork network;
};

AttractMovie::AttractMovie() = default;

// term() has normally deleted the object already and left null here, which delete accepts. This
// covers a mode destroyed without term().
AttractMovie::~AttractMovie() {
    delete m_pImpl;
}

// Answers -1 before init() and after term(), when no movie object exists.
int AttractMovie::GetMovieNumber() const {
    return m_pImpl != nullptr ? m_pImpl->number : -1;
}

bool AttractMovie::IsEventMode() const {
    return GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
}

// Decides which overlays take part in the in- and out-sequences. The notice and the icon join only
// when they are in use; the credit display is left out and handled separately.
template <class Function>
void AttractMovie::ForSequenceOverlays(Function function) {
    function(m_message);
    function(m_card);
    function(m_event);
    if (m_niMessageWindow == 1) {
        function(m_notice);
    }
    if (m_niIconState >= 0) {
        function(m_icon);
    }
}

void AttractMovie::init() {
    impl* fresh = new impl();
    // The old object goes before the new player opens its movie further down, as both would use
    // the same texture and bank.
    delete m_pImpl;
    m_pImpl = fresh;

    GameInfo& info = GameInfo::GetInstance();
    // The icon state is -1 for no icon, 0 for qualifying, 1 for the final, and 2 before the final,
    // after closing, or when the final's interval is near. The same number goes to the icon's
    // picture variable in wait() and UpdateOverlays().
    m_niIconState = -1;
    if (const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance()) {
        switch (competition->GetCompetitionStatesWithMargin()) {
        case kCompetitionQualifying:
            m_niIconState = 0;
            break;
        case kCompetitionBeforeFinal:
        case kCompetitionClosed:
            m_niIconState = 2;
            break;
        case kCompetitionFinal:
            m_niIconState = competition->IsIntervalTimeSoon() ? 2 : 1;
            break;
        default:
            break;
        }
    }
    // Offline mode overrides whatever the competition phase chose. This has to come before the
    // movie is picked, since the default case reads the icon state.
    if (info.GetNetworkStatus().GetOfflineMode()) {
        m_niIconState = -1;
    }

    AttractInfo::Get().Start(AttractInfo::kDrive);

    Sys::Performance::SetLoadBudget(Sys::Performance::kBudgetUnpaced);
    switch (info.GetModeState().attractMovieId) {
    case 0:
        m_pImpl->Open(MoviePlayer::kGhost);
        break;
    case 1:
        m_pImpl->Open(MoviePlayer::kNewFeatures);
        break;
    // Any other id takes the competition movie if a competition icon was chosen above, and the
    // image movie if not.
    default:
        m_pImpl->Open(m_niIconState < 0 ? MoviePlayer::kImage : MoviePlayer::kCompetition);
        break;
    }

    SetVolumeMode(kAttractVolume);
    Sys::Vantu::Manager::SetDownloadEnable(true);
    InitMenuLayoutText();

    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    // The layers of the mode before are dropped first. The callbacks registered here capture
    // `this`, so term() must clear them before the object goes away.
    layers.Clear();
    layers.Regist([this] { m_message.Draw(); }, LayoutLayerMgr::kUser1);
    layers.Regist([this] { m_card.Draw(); }, LayoutLayerMgr::kUser1);
    layers.Regist([this] { m_notice.Draw(); }, LayoutLayerMgr::kUser1);
    layers.Regist([this] { m_icon.Draw(); }, LayoutLayerMgr::kUser2);
    layers.Regist([this] { m_event.Draw(); }, LayoutLayerMgr::kFade2);
    layers.Regist([this] { m_credit.Draw(); }, LayoutLayerMgr::kCoin);

    const bool event = IsEventMode();
    // Event mode has its own coin message layout, so the names are chosen before Create().
    m_message.SetNames(event ? "MENU_D/B141/B141_01_COINMSG" : "MENU_D/B041/B041_11_CMNMSG");
    m_message.Create();
    m_card.Create();
    m_notice.Create();
    if (event) {
        // Event mode shows no icon. With the state at -1 the icon is not created, and the later
        // checks on the state skip it as well.
        m_niIconState = -1;
    } else if (m_niIconState >= 0) {
        m_icon.Create();
    }
    m_event.Create();
    m_credit.Create();
    m_credit.SetDisp(true);

    AddMenuLayoutText("credit_txt00", "");
    if (event) {
        AddMenuLayoutText("credit_txt_b00", "");
        AddMenuLayoutText("credit_txt_b01", "");
    }
    if (AttractInfo::Get().IsUpdateWaiting()) {
        SetNoticeTexts();
        // The notice overlay is created in any case; this flag is what lets it take part in the
        // sequences and be updated.
        m_niMessageWindow = 1;
    }
}

bool AttractMovie::wait() {
    AttractInfo::Get().CheckStart();
    m_pImpl->network.Step();
    // The icon counts only if it is in use, because otherwise it was not created. The start check
    // and the network step above keep running on each call while the overlays load.
    if (!IsLoaded(m_message) || !IsLoaded(m_card) || !IsLoaded(m_notice) || m_credit.IsLoading() ||
        !IsLoaded(m_event) || (m_niIconState >= 0 && !IsLoaded(m_icon))) {
        return false;
    }
    for (FlashCommonInOut* movie : {&m_message, &m_card, &m_notice, &m_event, &m_icon}) {
        SwitchOn(*movie);
    }
    // The loop above switched all five overlays on, so the icon is hidden again here when there is
    // none to show.
    m_icon.SetDrawEnable(m_niIconState >= 0);
    // Starting values, so that the overlays hold defined numbers before UpdateOverlays() writes
    // the live ones.
    m_message.SetVariable("set_msg00", 0);
    m_message.SetVariable("set_msg_pos00", 0);
    m_message.SetVariable("coin_num00", 0);
    m_message.SetVariable("crdstatus_00", 0);
    m_card.SetVariable("set_card_mes", 0);
    m_card.SetVariable("set_msg_pos00", 0);
    if (IsEventMode()) {
        m_event.SetVariable("get_select_msg", 0);
    }
    if (m_niIconState >= 0) {
        m_icon.SetVariable("whole_1st_yh_sel00", m_niIconState);
    }
    return true;
}

// Publishes what the cabinet is doing: in a game once a start has been made, else holding credit
// if any coin credits are left, else in attract. It edits a copy of the place info, so the copy
// has to be set back at the end.
void AttractMovie::UpdatePlaceStatus() {
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    if (AttractInfo::Get().IsStart()) {
        place.mBatchSettingState = GID_BATCH_GAME;
    } else {
        place.mBatchSettingState = info.GetEventSetting().coinCredits > 0 ? GID_BATCH_CREDIT : GID_BATCH_ATTRACT;
    }
    info.SetPlaceInfo(place);
}

bool AttractMovie::RunSequence(bool in) {
    // subStep is kAsk only on the first call of the in-sequence, so the credit display changes its
    // kind once and not on each frame.
    if (in && m_sequence.subStep == OverlaySequence::kAsk) {
        m_credit.SetKind(MenuLayoutCredit::kGame);
    }
    return RunOverlaySequence(m_sequence, in, false, [this](const auto& each) { ForSequenceOverlays(each); });
}

void AttractMovie::UpdateOverlays() {
    GameInfo& info = GameInfo::GetInstance();
    AttractInfo& attract = AttractInfo::Get();
    const bool event = IsEventMode();

    // Number 3 is the fallback for card sale states without a case here. State 4 has a message for
    // the Japanese locale only, so other locales get 3 as well.
    int cardMessage = 3;
    switch (attract.GetCardSaleState()) {
    case 1:
        cardMessage = 0;
        break;
    case 3:
        cardMessage = 1;
        break;
    case 4:
        cardMessage = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP ? 2 : 3;
        break;
    default:
        break;
    }
    m_card.SetVariable("set_card_mes", cardMessage);
    m_card.Update();

    // Once a start has been made, the coin message is hidden at once, without waiting for the
    // out-sequence.
    if (attract.IsStart()) {
        m_message.SetDrawEnable(false);
    }
    m_message.Update();
    const CreditRecord& credits = info.GetEventSetting();
    const int coins = info.GetCoinsForGame();
    // In event mode set_msg00 keeps the 0 that wait() gave it.
    if (!event) {
        m_message.SetVariable("set_msg00", attract.GetMessageNumber());
    }
    m_message.SetVariable("coin_num00", coins);
    m_message.SetVariable("crdstatus_00", credits.freePlay || coins == 0 ? 1 : 0);
    if (event) {
        m_message.SetVariable("set_msg_pos00", 1);
    }

    m_credit.Update();
    // Only the shown numbers are capped; the record itself is left alone. A cost of 2 shows as
    // "02".
    const int shownCredits = std::min(credits.GetCredit(), kMaxShown);
    const int shownCost = std::min(credits.gameCost, kMaxShown);
    AddMenuLayoutText("credit_txt00", FormatCreditText());
    if (event) {
        AddMenuLayoutText("credit_txt_b00", common::FormatMessageText("%02d", {shownCost}));
        AddMenuLayoutText("credit_txt_b01", common::FormatMessageText("%02d", {shownCredits}));
    }

    if (m_niMessageWindow == 1) {
        m_notice.Update();
    }
    m_event.Update();
    if (m_niIconState >= 0) {
        // The phase is read again on each update, because the competition can move on while the
        // movie plays. Without a competition manager the picture is 2.
        int picture = 2;
        if (const GhostCompetitionTargetMgr* competition = GhostCompetitionTargetMgr::GetInstance()) {
            const GhostCompetitionPhase phase = competition->GetCompetitionStatesWithMargin();
            picture = phase == kCompetitionQualifying ? 0
                      : phase == kCompetitionFinal    ? (competition->IsIntervalTimeSoon() ? 2 : 1)
                                                      : 2;
        }
        // The variable is written only when the picture changes.
        if (m_icon.GetInt("whole_1st_yh_sel00") != picture) {
            m_icon.SetVariable("whole_1st_yh_sel00", picture);
        }
        // Going offline hides the icon and coming back shows it again. If the mode began offline,
        // the icon state is -1 and this block is not reached until the next init().
        m_icon.SetDrawEnable(!info.GetNetworkStatus().GetOfflineMode());
        m_icon.Update();
    }
}

// Answers kModeNone to stay in the mode. Test mode comes first, then the batch setting, then the
// overlay and movie steps. An event error hang-up stops both step machines, but the overlays are
// still updated.
ModeId AttractMovie::ctrl() {
    AttractInfo& attract = AttractInfo::Get();
    attract.CheckStart();
    // While a fade runs, neither the movie nor the overlays advance; only the start check above is
    // made.
    if (!Sys::Fade::IsEnd()) {
        return kModeNone;
    }
    m_pImpl->network.Step();
    UpdatePlaceStatus();

    ModeId answer = kModeNone;
    if (GameInfo::GetInstance().IsTestModeRequested()) {
        answer = kModeTest;
    } else if (ScriptHost::IsLinkBatchRequested()) {
        // The batch setting waits until the error message is gone, and the step machines stand
        // still meanwhile.
        answer = IsErrorMessageDisp() ? kModeNone : kModeBatchSetting;
    } else if (!attract.IsEventErrorHangUp()) {
        // Decided before the switch, so the movie also runs on the frame in which the step becomes
        // kLeave. The comparison relies on kLeave being ordered after the other steps.
        bool runMovie = m_niOverlayStep < kLeave;
        switch (m_niOverlayStep) {
        // The names in this switch are the overlay steps of AttractMovie, not the movie steps of
        // impl, which also has a kStart.
        case kStart:
            m_niOverlayStep = kComingIn;
            break;
        case kComingIn:
            if (RunSequence(true)) {
                m_niOverlayStep = kWaitPlayer;
            }
            break;
        case kWaitPlayer:
            if (attract.IsStart()) {
                m_message.PlaySE(kSoundStart);
                m_niOverlayStep = kGoingOut;
            }
            break;
        case kGoingOut:
            if (RunSequence(false)) {
                m_niOverlayStep = kGone;
            }
            break;
        case kGone:
            m_niOverlayStep = kLeave;
            break;
        default:
            // An error message keeps the mode here. The movie is then allowed to run on behind it,
            // although kLeave would normally stop it.
            if (IsErrorMessageDisp()) {
                runMovie = true;
            } else {
                LayoutScriptMgr::GetInstance().SetNextMode();
                answer = kModeDriveMenu;
            }
            break;
        }
        // Asked only if the overlays gave no answer, so a player going to the drive menu is not
        // overruled by a movie ending on the same frame.
        if (runMovie && answer == kModeNone && m_pImpl->Step()) {
            answer = kModeAttract;
        }
    }
    UpdateOverlays();
    // The network step is restarted for the modes that leave the attract. Going on to kModeAttract
    // lets it continue as it is.
    if (answer == kModeTest || answer == kModeBatchSetting || answer == kModeDriveMenu) {
        m_pImpl->network.Restart();
    }
    if (answer != kModeNone) {
        MenuScenePause(true);
    }
    return answer;
}

void AttractMovie::draw() {
    // The movie object exists only between init() and term(), so a draw outside them does nothing.
    if (m_pImpl == nullptr) {
        return;
    }
    const MoviePlayer& player = m_pImpl->player;
    DrawMovieFrame(player.GetTexture(), player.GetWidth(), player.GetHeight());
    m_message.DrawUpdateText();
    m_card.DrawUpdateText();
    m_credit.DrawUpdateText();
    if (m_niMessageWindow == 1) {
        m_notice.DrawUpdateText();
    }
    if (m_niIconState >= 0) {
        m_icon.DrawUpdateText();
    }
    // wait() switched the event overlay on with the others; from here on its drawing follows the
    // hang-up state on each frame.
    const bool hangUp = AttractInfo::Get().IsEventErrorHangUp();
    m_event.SetDrawEnable(hangUp);
    if (hangUp) {
        m_event.DrawUpdateText();
    }
    ScriptHost::InstallMenuTexts();
    ScriptHost::QueueLayerDraw(false);
}

void AttractMovie::term() {
    // The layer callbacks point into this object's overlays, so they are dropped before the
    // overlays are removed.
    LayoutLayerMgr::GetInstance().Clear();
    for (FlashCommonInOut* movie : {&m_message, &m_card, &m_notice, &m_event, &m_icon}) {
        movie->Remove();
        movie->Update();
    }
    m_credit.Remove();
    m_credit.Update();
    if (m_pImpl != nullptr) {
        EndAttractMovie(m_pImpl->player);
        delete m_pImpl;
        // Null tells draw() and GetMovieNumber() that the mode is closed, and leaves the
        // destructor nothing to delete.
        m_pImpl = nullptr;
    }
}

// ==== Mode 14 ========================================================================================================

namespace {

// Index of the turn that the next init() takes. It is kept outside the class because a mode object
// sees only its own turn.
int g_niTerminalRotation = 0;  ///< For the life of the process.

}  // namespace

// Plays the one movie whose number init() has stored. Unlike the drive cabinet's version, it opens
// the file in its first step and does no syncing with other cabinets.
class TerminalAttractMovie::impl {
public:
    virtual ~impl() = default;

    /// An error message holds up the end.
    enum Step : int { kOpen, kPlay, kPlayed };

    /// True once the movie has been played, or could not be.
    bool Step() {
        switch (step) {
        case kOpen:
            if (!player.Open(number)) {
                // A file that will not open is logged once, and counts as played.
                Sys::Printf(Sys::kLogError, "TerminalAttractMovie: movie %d does not open\n", number);
                step = kPlayed;
                return false;
            }
            player.Start();
            step = kPlay;
            return false;
        case kPlay:
            player.Update();
            if (!player.IsPlaying()) {
                player.Stop();
                step = kPlayed;
            }
            return false;
        default:
            // Holds the end back while an error message is shown. After that the step returns to
            // kOpen and true is answered once.
            if (IsErrorMessageDisp()) {
                return false;
            }
            step = kOpen;
            return true;
        }
    }

    int step = kOpen;
    int number = 0;
    MoviePlayer player{kMovieTexture, kMovieBank};
    AttractMenuNetwork network;
};

int TerminalAttractMovie::GetRotation() {
    return g_niTerminalRotation;
}

// The index is stored unchecked; init() clamps it to the table that it uses.
void TerminalAttractMovie::SetRotation(int index) {
    g_niTerminalRotation = index;
}

// The movie object is made with the mode and lives as long as it does, so the other methods use it
// without a null check.
TerminalAttractMovie::TerminalAttractMovie() : m_pImpl(std::make_unique<impl>()) {}

// Defined here, where impl is complete, because the unique pointer needs the full type to delete
// it.
TerminalAttractMovie::~TerminalAttractMovie() = default;

int TerminalAttractMovie::GetMovieNumber() const {
    return m_pImpl->number;
}

void TerminalAttractMovie::init() {
    GameInfo& info = GameInfo::GetInstance();
    AttractInfo::Get().Start(AttractInfo::kTerminal);
    AttractInfo::Get().SetModeState(pb::ModeState_Attract_Movie, kTerminalMovieState);

    Sys::Performance::SetLoadBudget(Sys::Performance::kBudgetUnpaced);
    // Coming from the terminal itself, the rotation starts over from the first movie.
    if (info.GetModeIds().previous == kModeTerminal) {
        g_niTerminalRotation = 0;
    }
    struct Turn {
        int movie;
        int next;
    };
    // Each turn names its movie and the index of the next turn in the same table. This one goes 0,
    // 1, 2, 3 and back to 0.
    static constexpr Turn kOpen[] = {
        {MoviePlayer::kTakeOver, 1}, {MoviePlayer::kTeam, 2}, {MoviePlayer::kTerminal, 3}, {MoviePlayer::kCard, 0}};
    static constexpr Turn kClosed[] = {{MoviePlayer::kTeam, 1}, {MoviePlayer::kCard, 0}};
    const std::span<const Turn> turns = info.IsSuccessionClosed() ? std::span<const Turn>(kClosed) : kOpen;
    // The tables differ in length, and succession can close between two turns. An index of 3 left
    // by the open table is clamped to 1 in the closed one, which plays the card movie and sets the
    // next index to 0.
    const Turn& turn = turns[std::clamp<int>(g_niTerminalRotation, 0, static_cast<int>(turns.size()) - 1)];
    m_pImpl->number = turn.movie;
    g_niTerminalRotation = turn.next;

    SetVolumeMode(kAttractVolume);
    Sys::Vantu::Manager::SetDownloadEnable(true);
    InitMenuLayoutText();
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Clear();
    layers.Regist([this] { m_touch.Draw(); }, LayoutLayerMgr::kUser1);
    layers.Regist([this] { m_card.Draw(); }, LayoutLayerMgr::kUser1);
    layers.Regist([this] { m_notice.Draw(); }, LayoutLayerMgr::kUser1);
    m_touch.Create();
    m_card.Create();
    m_notice.Create();
    if (AttractInfo::Get().IsUpdateWaiting()) {
        SetNoticeTexts();
        m_niMessageWindow = 1;
    }
}

bool TerminalAttractMovie::wait() {
    m_pImpl->network.Step();
    if (!IsLoaded(m_touch) || !IsLoaded(m_card) || !IsLoaded(m_notice)) {
        return false;
    }
    for (FlashCommonInOut* movie : {&m_touch, &m_card, &m_notice}) {
        SwitchOn(*movie);
    }
    m_touch.SetVariable("movieclip_event", 0);
    m_touch.SetVariable("set_msg_pos00", 0);
    m_touch.SetVariable("set_touch_mes", 0);
    m_card.SetVariable("set_card_mes", 0);
    m_card.SetVariable("set_msg_pos00", 0);
    return true;
}

// Passes `true` for the terminal, so the out-sequence ends right after its hold without the trail
// steps.
bool TerminalAttractMovie::RunSequence(bool in) {
    return RunOverlaySequence(m_sequence, in, true, [this](const auto& each) {
        each(m_touch);
        each(m_card);
        if (m_niMessageWindow == 1) {
            each(m_notice);
        }
    });
}

void TerminalAttractMovie::UpdateOverlays() {
    GameInfo& info = GameInfo::GetInstance();
    m_touch.Update();
    // After a touch the message variable is left as it is, so the prompt does not change while the
    // overlays go out.
    if (m_niTouched != 1) {
        m_touch.SetVariable("set_touch_mes", info.GetDeviceSettings().mTouchPanel ? 0 : 1);
    }
    const bool jp = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    // Number 5 is the fallback. State 2 depends on succession, giving 6 when closed and 3 when
    // open; states 4 and 5 have their own messages, 2 and 4, only in the Japanese locale.
    int cardMessage = 5;
    switch (AttractInfo::Get().GetCardSaleState()) {
    case 1:
        cardMessage = 0;
        break;
    case 2:
        cardMessage = info.IsSuccessionClosed() ? 6 : 3;
        break;
    case 3:
        cardMessage = 1;
        break;
    case 4:
        cardMessage = jp ? 2 : 5;
        break;
    case 5:
        cardMessage = jp ? 4 : 5;
        break;
    default:
        break;
    }
    m_card.SetVariable("set_card_mes", cardMessage);
    m_card.Update();
    if (m_niMessageWindow == 1) {
        m_notice.Update();
    }
}

// Steps like the drive cabinet's attract, but does not wait for a fade to end and has no batch
// setting or hang-up check.
ModeId TerminalAttractMovie::ctrl() {
    m_pImpl->network.Step();
    ModeId answer = kModeNone;
    if (GameInfo::GetInstance().IsTestModeRequested()) {
        // This branch returns before the common end of the method, so it updates the overlays,
        // restarts the network and pauses the scene itself.
        UpdateOverlays();
        m_pImpl->network.Restart();
        MenuScenePause(true);
        return kModeTest;
    }
    bool runMovie = m_niOverlayStep < AttractMovie::kLeave;
    switch (m_niOverlayStep) {
    case AttractMovie::kStart:
        m_niOverlayStep = AttractMovie::kComingIn;
        break;
    case AttractMovie::kComingIn:
        if (RunSequence(true)) {
            m_niOverlayStep = AttractMovie::kWaitPlayer;
        }
        break;
    case AttractMovie::kWaitPlayer:
        // Either a start or the touch overlay's own event sends the player on. Both are ignored
        // while an error message is shown.
        if ((AttractInfo::Get().IsStart() || m_touch.GetInt("movieclip_event") == 1) && !IsErrorMessageDisp()) {
            m_niTouched = 1;
            m_touch.PlaySE(kSoundTouch);
            m_niOverlayStep = AttractMovie::kGoingOut;
        }
        break;
    case AttractMovie::kGoingOut:
        if (RunSequence(false)) {
            m_niOverlayStep = AttractMovie::kGone;
        }
        break;
    case AttractMovie::kGone:
        m_niOverlayStep = AttractMovie::kLeave;
        break;
    default:
        // As on the drive cabinet, an error message delays the change of mode, and the movie may
        // run on in the meantime.
        if (IsErrorMessageDisp()) {
            runMovie = true;
        } else {
            answer = kModeTerminal;
        }
        break;
    }
    // When the movie ends with no player, the terminal attract is answered. init() has already
    // moved the rotation on to the next turn.
    if (runMovie && answer == kModeNone && m_pImpl->Step()) {
        answer = kModeTerminalAttract;
    }
    UpdateOverlays();
    // Only a move to the terminal restarts the network here; the test mode branch above did so for
    // itself.
    if (answer == kModeTerminal) {
        m_pImpl->network.Restart();
    }
    if (answer != kModeNone) {
        MenuScenePause(true);
    }
    return answer;
}

void TerminalAttractMovie::draw() {
    const MoviePlayer& player = m_pImpl->player;
    DrawMovieFrame(player.GetTexture(), player.GetWidth(), player.GetHeight());
    m_touch.DrawUpdateText();
    m_card.DrawUpdateText();
    if (m_niMessageWindow == 1) {
        m_notice.DrawUpdateText();
    }
    ScriptHost::InstallMenuTexts();
    ScriptHost::QueueLayerDraw(false);
}

void TerminalAttractMovie::term() {
    LayoutLayerMgr::GetInstance().Clear();
    for (FlashCommonInOut* movie : {&m_touch, &m_card, &m_notice}) {
        movie->Remove();
        movie->Update();
    }
    // The player is closed but the movie object stays until the mode is destroyed.
    EndAttractMovie(m_pImpl->player);
}

// ==== Mode 15 ========================================================================================================

class EndingMovie::impl {
public:
    virtual ~impl() = default;

    // Step 0 opens, 1 plays, 2 stops and 3 answers the drive menu, with one step a call. If the
    // file does not open, the first call goes to step 2, the second to step 3, and the third gives
    // the answer.
    ModeId Step() {
        switch (step) {
        case 0:
            // Lets go of whatever the player still holds, as step 3 returns to 0 and the sequence
            // may be run again on the same player.
            player.Term();
            if (!player.Open(MoviePlayer::kEnding)) {
                // Logged once, and counted as played, so that the play goes on.
                Sys::Printf(Sys::kLogError, "EndingMovie: the ending movie does not open\n");
                step = 2;
                return kModeNone;
            }
            player.Start();
            step = 1;
            return kModeNone;
        case 1:
            // The key is tested before the player's state, so it works on any frame of the movie.
            // Without an input object the movie cannot be skipped and runs to its end.
            if (input != nullptr && input->IsMenuKey(kSkipKey)) {
                player.Stop();
                step = 2;
            } else if (player.IsPlaying()) {
                player.Update();
            } else {
                step = 2;
            }
            return kModeNone;
        case 2:
            // Both the skip and the natural end come through here, so the player is stopped in
            // either case before the mode is left.
            player.Stop();
            step = 3;
            return kModeNone;
        default:
            step = 0;
            return kModeDriveMenu;
        }
    }

    int step = 0;
    MoviePlayer player{kMovieTexture, kMovieBank};
    std::shared_ptr<Sys::Device::GameInput> input = GameInfo::GetInstance().GetGameInput();
};

EndingMovie::EndingMovie() : m_pImpl(std::make_unique<impl>()) {}

EndingMovie::~EndingMovie() = default;

// Only the load budget is set here; the movie is opened by the first Step().
void EndingMovie::init() {
    Sys::Performance::SetLoadBudget(Sys::Performance::kBudgetUnpaced);
}

ModeId EndingMovie::ctrl() {
    // Test mode can break in at any step, and the player is left as it is for term() to close.
    if (GameInfo::GetInstance().IsTestModeRequested()) {
        return kModeTest;
    }
    return m_pImpl->Step();
}

void EndingMovie::draw() {
    // The screen is cleared on each frame, so the steps before and after the movie show a plain
    // background. The picture is added only in step 1, while the movie is open and playing.
    qoMatrixIdentity();
    qoDrawSetClearColor(0.2f, 0.2f, 0.2f, 0.0f);
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    qoDrawEnd();
    if (m_pImpl->step == 1) {
        const MoviePlayer& player = m_pImpl->player;
        DrawMovieFrame(player.GetTexture(), player.GetWidth(), player.GetHeight());
    }
}

// Also closes a movie that test mode cut short. Volume and downloads need nothing here, because
// init() did not change them.
void EndingMovie::term() {
    m_pImpl->player.Stop();
    m_pImpl->player.Term();
    Sys::Performance::SetLoadBudget(Sys::Performance::kBudgetPaceTextures);
}

}  // namespace Mode
