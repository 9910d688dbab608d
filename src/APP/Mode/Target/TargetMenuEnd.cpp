/*
 * Shows the player, one screen after another, what a race has brought: a braking mini-game, new
 * parts, a colour, a number plate, the region map, a crown, stars and a team sticker. The
 * constructor turns the stored target record into one flag a screen, and ctrl then moves from
 * set-up through the flagged screens to finishing. m_niMode holds that phase, m_s_mode the screen
 * and m_niStep the step within it, and Draw reads the first two to pick its movie. While
 * finishing, m_s_mode counts frames instead. The mini-game also writes its result back to the
 * game's data.
 */
#include "APP/Mode/Target/TargetMenuEnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Lamp/LampIO.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/DressUp/DressUpCamera.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Target/TargetModeParts.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using layout::SetSubState;
using layout::SubStateAs;

using namespace target;
namespace pb = k529::protobuf;
using Sys::Device::GameInput;

constexpr int kCrownAreas = 10;
constexpr float kRenderWidth = 1360.0f;
constexpr float kRenderHeight = 765.0f;
constexpr int kDisplayKind = 2;  ///< The menu car's kind on the result screens.
constexpr int kCoinHeader = 1;
constexpr int kStickerHeader = 3;
constexpr int kStickerTitle = 70;
constexpr int kHeaderColor = 2;
constexpr int kHiddenFooter = 0;
constexpr int kShownStarsForTen = 4;  ///< Ten stars won are shown as four.
constexpr int kStarLogo = 10;
constexpr int kPlateSpeed = 250;

// Message ids of the texts.
constexpr int kCoinModeName = 19008;
constexpr int kPlateInfo = 53001;
constexpr int kPlateName = 54002;
constexpr int kPlateNameFormat = 80658;
constexpr int kStickerWindow0 = 26083;
constexpr int kStickerWindow1 = 26084;
constexpr int kStickerFullWindow0 = 26085;
constexpr int kStickerFullWindow1 = 80598;
constexpr int kStickerFullWindow2 = 80599;
constexpr size_t kPlateNameLength = 63;

constexpr const char* kNameFrameLog = "mode_NameFrame";
constexpr const char* kStickerLog = "mode_TeamSticker";

/// The mini-game's pictures of award plates 0 to 3.
constexpr const char* kAwardPictures[TargetMenuEnd::kAwardPlates] = {
    "cmn_dressp_m_nameplate00_03_00.tga",
    "cmn_dressp_m_nameplate00_02_00.tga",
    "cmn_dressp_m_nameplate00_01_00.tga",
    "cmn_dressp_m_nameplate00_00_00.tga",
};
// Both award tables run backwards: award 0 has the picture with 03 and the state n_plate_st03.
// GetEarnedPlate turns the movie's plate number round in the same way, so the three must change
// together.
constexpr const char* kAwardStates[TargetMenuEnd::kAwardPlates] = {"n_plate_st03", "n_plate_st02", "n_plate_st01",
                                                                   "n_plate_st00"};
/// The crown screen's marks of areas 0 to 9.
constexpr const char* kAreaCrowns[] = {"screen_select00", "screen_select01", "screen_select02", "screen_select03",
                                       "screen_select04", "screen_select05", "screen_select06", "screen_select07",
                                       "screen_select08", "screen_select09"};
// ScreenCrown indexes the table up to kCrownAreas, so a shorter table would be read past its end.
static_assert(std::size(kAreaCrowns) == kCrownAreas);
/// The sticker list's counts and team names, by place.
constexpr const char* kStickerCounts[] = {"text_win_over00", "text_win_over01", "text_win_over02", "text_win_over03",
                                          "text_win_over04", "text_win_over05", "text_win_over06", "text_win_over07",
                                          "text_win_over08", "text_win_over09"};
constexpr const char* kStickerTeams[] = {"text_win_team00", "text_win_team01", "text_win_team02", "text_win_team03",
                                         "text_win_team04", "text_win_team05", "text_win_team06", "text_win_team07",
                                         "text_win_team08", "text_win_team09"};
// FillStickerMovie walks both tables with one index up to kStickerPlaces, so their lengths are
// tied to it here.
static_assert(std::size(kStickerCounts) == TargetMenuEnd::kStickerPlaces);
static_assert(std::size(kStickerTeams) == TargetMenuEnd::kStickerPlaces);

// Plates are numbered from 1. A 0 marks an empty award or no plate won, and fails this test.
bool IsValidPlate(int plate) {
    return plate >= 1 && plate <= TargetMenuEnd::kMaxPlate;
}

// Plate 1 has bit 0 and plate 5 has bit 4, the value 16. A number outside the range gives an empty
// mask, so testing it finds nothing and adding it to the owned plates changes nothing. The shift
// needs kMaxPlate to be at most 32.
std::uint32_t PlateBit(int plate) {
    return IsValidPlate(plate) ? 1u << (plate - 1) : 0u;
}

bool IsReady(FlashCommonInOut& movie) {
    return !movie.IsLoading() && movie.IsCreated();
}

void StopLoopingSounds() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopAllSeLoop();
    }
}

// Calls the lamp only when the state changes, so it can be used in each frame. The flag also tells
// the destructor whether the lamp was left blinking by this screen.
void SetViewBlink(bool& blinking, bool on) {
    if (blinking != on) {
        LedManager::SetViewLampBlink(on);
        blinking = on;
    }
}

// The host may be null. The screens then run without header and footer, and their steps test the
// pointer before use.
MenuLayoutCover* CoverOf(MenuDComMenu* host) {
    return host != nullptr ? &host->GetCover() : nullptr;
}

}  // namespace

// A pattern outside 0 to kPatterns - 1, such as -1, takes the zones of pattern 0 and so cannot
// index past the table.
TargetMenuEnd::PrizeZones TargetMenuEnd::GetPrizeZones(int pattern) {
    return kPrizeZones[static_cast<size_t>(pattern >= 0 && pattern < kPatterns ? pattern : 0)];
}

// Turns the movie's plate number into an index from the other end: with four awards, number 3
// gives award 0 and number 0 gives award 3. Number 4 would give -1 and is answered with 0, as is
// an award that holds no valid plate.
int TargetMenuEnd::GetEarnedPlate(const std::array<int, kAwardPlates>& awards, int plateNumber) {
    const int award = kAwardPlates - 1 - plateNumber;
    if (award < 0 || award >= kAwardPlates) {
        return 0;
    }
    const int plate = awards[static_cast<size_t>(award)];
    return IsValidPlate(plate) ? plate : 0;
}

// Finds the place in the sticker list that the new sticker belongs to, whether that place exists
// already, whether the list is full, and the string that tells the movie how to draw the ten
// places. The stored count is clamped first, since it bounds the reads from the array.
TargetMenuEnd::StickerPlaces TargetMenuEnd::FindStickerPlaces(const TargetInfo& target, std::uint32_t opponentTeam) {
    StickerPlaces places;
    const int count = std::clamp(target.stickerCount, 0, kStickerPlaces);
    const auto& stickers = target.stickers;
    if (opponentTeam != 0) {
        for (int n = 0; n < count; ++n) {
            Sys::Printf(Sys::kLogInfo, "TargetMenuEnd:%s StickerList_Id[%d]:%d\n", kStickerLog, n,
                        static_cast<int>(stickers[static_cast<size_t>(n)].teamId));
            if (stickers[static_cast<size_t>(n)].teamId == opponentTeam) {
                // The search runs on after a match, so with a team listed twice the later place
                // would be taken.
                places.entry = n;
            }
        }
        places.found = places.entry >= 0;
    } else {
        int teams = 0;
        for (int n = 0; n < count; ++n) {
            const TargetInfo::Sticker& sticker = stickers[static_cast<size_t>(n)];
            Sys::Printf(Sys::kLogInfo, "TargetMenuEnd:%s StickerList_Id[%d]:%d\n", kStickerLog, n,
                        static_cast<int>(sticker.teamId));
            // An opponent without a team has id 0, which an unused place could hold as well. The
            // count above 0 tells a real entry from such a place, and the first one found is kept.
            if (sticker.teamId == 0 && sticker.count > 0 && !places.found) {
                places.entry = n;
                places.found = true;
            }
            if (sticker.teamId != 0) {
                ++teams;
            }
        }
        if (!places.found) {
            places.entry = teams;  // The next free place; 10 when ten other teams fill the list.
        }
    }
    // A team already listed needs no new place, so the list counts as full at ten entries. A new
    // team takes one more, so nine are enough: with a count of 9, found gives false and not found
    // gives true.
    places.full = places.found ? count > 9 : count > 8;
    // Writes place, empty and mark for each of the ten places. With three entries and a new team,
    // the fourth place reads "4:1:1," and the fifth "5:1:0,". If the team stands second in the
    // list, that place reads "2:0:1,".
    for (int place = 1; place <= kStickerPlaces; ++place) {
        const int index = place - 1;
        const int empty = index >= count ? 1 : 0;
        int mark = 0;
        if (places.found) {
            mark = index == places.entry ? 1 : 0;
        } else if (count == kStickerPlaces) {
            // Ten other teams leave no free place for the mark, so the last place gets the mark 2
            // and reads "10:0:2,".
            mark = place == kStickerPlaces ? 2 : 0;
        } else {
            mark = index == count ? 1 : 0;
        }
        char state[48];
        std::snprintf(state, sizeof(state), "%d:%d:%d,", place, empty, mark);
        places.plateStates += state;
    }
    return places;
}

// Decides once which screens are due; the flags are not changed after this. Both host and script
// may be null, and the steps that use them allow for it.
TargetMenuEnd::TargetMenuEnd(MenuDComMenu* host, LayoutScript* script) : m_pHost(host), m_pScript(script) {
    GameInfo& game = GameInfo::GetInstance();
    m_pInput = game.GetGameInput();
    // Comes before the rest because SetUp builds the menu car from this id.
    if (game.GetCarID(0) == kNoCar) {
        game.SetCarID(0, kStandardCar, 0, false);
    }
    ClearMenuScene();
    m_niMode = kSetUp;
    m_s_mode = kNameFrame;
    m_niStep = 0;

    const UserData& user = game.GetUserData();
    const TargetRecord& record = user.target;
    const int phase = CompetitionPhase();
    const bool qualifying = phase == kCompetitionQualifying || phase == kCompetitionBeforeFinal;
    // The mini-game needs both a competition phase up to the final and a menu that was entered
    // through the ghost competition.
    m_flags[kNameFrame] = qualifying && TargetMenuMemory::Get().rootId == pb::GHOST_COMPETITION;
    Sys::Printf(Sys::kLogInfo, "Owned_Dressup_Parts:%d AddParts:%d\n", record.mOwnedDressupParts,
                record.mAddDressupParts);
    m_flags[kParts] = record.mAddDressupParts != 0;
    Sys::Printf(Sys::kLogInfo, "DressUpLv:%d AddLv:%d\n", user.DressUpLv, record.mAddDressupLevel);
    // Parts and colour exclude each other. One part and one level added show the parts alone; no
    // part and one level show the colour.
    m_flags[kCustomColor] = record.mAddDressupParts <= 0 && record.mAddDressupLevel != 0;
    // The number plate and the region map both need a recorded progress, and the plate needs its
    // own mark in the record as well. So the map can come without the plate, but not the plate
    // without the map, except that a special car drops the plate below.
    m_flags[kNumberPlate] = record.mRg_ResultProgress != TargetRecord::kNone && record.mNumberPlate;
    m_flags[kRegionMap] = record.mRg_ResultProgress != TargetRecord::kNone;
    m_flags[kCrown] = record.mGrabbedCrown;
    m_flags[kCoin] = record.mAddZolt_Coin != 0;
    m_flags[kTeamSticker] = record.mAcquiredTeamStickerOfOpponent;
    if (game.IsSpecialCar()) {
        // Such cars take neither parts nor colours.
        m_flags[kParts] = false;
        m_flags[kCustomColor] = false;
        m_flags[kNumberPlate] = false;
    }
    if (m_flags[kTeamSticker]) {
        for (int line = 0; line < 6; ++line) {
            Sys::Printf(Sys::kLogInfo, " ========================================= \n");
        }
        Sys::Printf(Sys::kLogInfo, " tr.mAcquiredTeamStickerOfOpponent == true \n");
        for (int line = 0; line < 6; ++line) {
            Sys::Printf(Sys::kLogInfo, " ========================================= \n");
        }
    }
    // With nothing to show, set-up and the loading movie are passed over. The value kNothing makes
    // IsEnd answer true at once.
    if (std::ranges::none_of(m_flags, [](bool flag) { return flag; })) {
        m_niMode = kFinishing;
        m_s_mode = kNothing;
    } else {
        m_loading.GetLoader().SetBank(kLoadingBank);
        m_loading.Create();
        m_loading.SetUpdateEnable(true);
        m_loading.SetDrawEnable(true);
    }
    // The callback holds this object's address, so the registration has to be undone before the
    // object goes. It is made even when no screen is due.
    LayoutLayerMgr::GetInstance().Regist([this] { Draw(); }, kDrawLayer, menu::kMarkTargetEnd);
    m_bEndRequest = false;
    m_bEndReady = false;
}

// Takes the drawing callback out first, as it would otherwise reach movies that are being removed.
// The movies and cars go before the texture banks are released.
TargetMenuEnd::~TargetMenuEnd() {
    LayoutLayerMgr::GetInstance().Unregist(menu::kMarkTargetEnd);
    for (FlashCommonInOut* movie : {&m_coin, &m_crown, &m_sticker, &m_loading, &m_miniGame, &m_plate}) {
        movie->Remove();
        movie->Update();
    }
    m_carUtil.RemoveCars();
    qoTextureReleaseBank(94);
    qoTextureReleaseBank(kMovieBank);
    // Switches the blinking off only if this object switched it on, which covers an end in the
    // middle of the mini-game.
    if (m_bViewBlinking) {
        LedManager::SetViewLampBlink(false);
    }
    m_pInput.reset();
}

// Runs one frame. The loading movie is updated in every phase, because SetUp waits for it and the
// dress-up screens bring it in and out again.
ModeId TargetMenuEnd::ctrl() {
    m_loading.Update();
    // An end request is granted once no data request, car display or resource is still loading.
    // The grant is made here and merely read in IsEnd, so ctrl has to go on running after the
    // request.
    if (m_bEndRequest && !TargetDataAccessor::IsRequesting() && !IsCarDisplayLoading() && !IsResourceLoading()) {
        m_bEndReady = true;
    }
    switch (m_niMode) {
    case kSetUp:
        SetUp();
        break;
    case kScreens:
        RunScreen();
        break;
    case kFinishing:
        Finish();
        break;
    default:
        break;
    }
    // In the finishing phase m_s_mode is a frame count, which is why the phase is tested along
    // with it. Without a script the answer stays kModeNone, and the end shows through IsEnd
    // instead.
    return m_pScript != nullptr && m_niMode == kFinishing && m_s_mode >= kFinishFrames ? kSubModeFinished : kModeNone;
}

// There are two ways to an end: m_s_mode has reached kNothing, or an end was requested and granted
// by ctrl and nothing here is loading any more. The caller can ask again in later frames until it
// is true.
bool TargetMenuEnd::IsEnd() {
    Sys::Printf(Sys::kLogInfo, "TargetMenuEnd::IsEnd %d \n", m_s_mode);
    if (m_s_mode >= kNothing) {
        return true;
    }
    if (!m_bEndReady || m_dressUp.IsLoading() || m_numberPlate.IsLoading() || m_regionMap.IsLoading() ||
        IsResourceLoading()) {
        return false;
    }
    for (FlashCommonInOut* movie : {&m_coin, &m_crown, &m_sticker, &m_loading, &m_miniGame, &m_plate}) {
        if (movie->IsLoading()) {
            return false;
        }
    }
    return true;
}

// Draws nothing once an end is requested, as the movies' resources may be on their way out.
void TargetMenuEnd::Draw() {
    if (m_bEndRequest) {
        return;
    }
    m_loading.Draw();
    // Outside the screens phase m_s_mode does not name a screen. While finishing it counts up from
    // 0 and would pick the mini-game's movies here.
    if (m_niMode != kScreens) {
        return;
    }
    switch (m_s_mode) {
    case kNameFrame:
        m_miniGame.Draw();
        m_plate.Draw();
        break;
    case kParts:
        m_dressUp.Draw();
        break;
    case kNumberPlate:
        m_numberPlate.Draw();
        break;
    case kRegionMap:
        m_regionMap.Draw();
        break;
    case kCrown:
        m_crown.Draw();
        break;
    case kCoin:
        m_coin.Draw();
        break;
    case kTeamSticker:
        m_sticker.Draw();
        break;
    default:
        break;
    }
}

// ---- Set-up and finishing -------------------------------------------------------------------------------------------

void TargetMenuEnd::SetUp() {
    // Tried again in each frame until the loading movie is ready, since the first dress-up screen
    // brings it in without a test of its own.
    if (!IsReady(m_loading)) {
        return;
    }
    m_niMode = kScreens;
    m_niStep = 0;
    m_s_mode = kNameFrame;
    GameInfo& game = GameInfo::GetInstance();
    // A copy, so the model set on the next line changes the menu car but not the race's record.
    // The model comes from the current car id, which the constructor has made sure of.
    k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    car.set_visual_model(static_cast<std::uint32_t>(game.GetCarID(0)));
    CarDispManager::MenuCarCreateParam param;
    param.setParamProCarIfAny(&car, false);
    m_carUtil.SetRenderSize(kRenderWidth, kRenderHeight);
    m_carUtil.SetHeightCorrection(1);
    m_carUtil.SetMotionFrame(kMotionFrame);
    m_carUtil.SetMotion(kCameraMotion, MenuCarUtilEx::kFollowMode);
    // The dress-up screens show and dress the player's car in their own menu car.
    m_carUtil.SetCar(0, dressup::kDressedMenuCar, &param);
    // Without a car display the results still run: IsCarScreenReady and IsCarPictureReady then do
    // not wait for a picture.
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        display->SetMenuCarKind(dressup::kDressedMenuCar, kDisplayKind);
    } else {
        Sys::Printf(Sys::kLogWarning, "TargetMenuEnd: no car display; the results are shown without the car\n");
    }
    m_carUtil.SetRenderIndex(0);
}

// Counts the finishing frames in m_s_mode, from 0 after the last screen or from kNothing when no
// screen was due. ctrl compares the count with kFinishFrames.
void TargetMenuEnd::Finish() {
    if (MenuLayoutCover* cover = CoverOf(m_pHost)) {
        cover->SetSubInfo(0, 0);
    }
    ++m_s_mode;
}

// Screen and step change together. The steps of each screen are numbered on their own, so a step
// kept from the last screen would start the next one in its middle.
void TargetMenuEnd::NextScreen(int screen) {
    m_s_mode = screen;
    m_niStep = 0;
}

// Goes to the first flagged screen in the order given, or to the fallback. After the crown, with a
// sticker but no stars won, {kCoin, kTeamSticker} leads straight to the sticker.
void TargetMenuEnd::FirstOf(std::initializer_list<int> screens, int otherwise) {
    for (const int screen : screens) {
        if (m_flags[static_cast<size_t>(screen)]) {
            NextScreen(screen);
            return;
        }
    }
    NextScreen(otherwise);
}

bool TargetMenuEnd::IsAccelPressed() const {
    return m_pInput != nullptr && m_pInput->IsMenuKey(GameInput::kCursorAccel);
}

/// The car's picture has been drawn into its render; without a car display there is none to wait for.
bool TargetMenuEnd::IsCarPictureReady() const {
    if (!HasCarPictures()) {
        return true;
    }
    // The id is negative as long as the car has no render. That counts as not ready, so the screen
    // asks again in the next frame.
    const int id = m_carUtil.GetTextureRenderID();
    const TextureRender* render = id >= 0 ? Game::MenuManager::GetTextureRender(id) : nullptr;
    return render != nullptr && render->GetState() == TextureRender::State::Drawn &&
           render->GetTexture() != TextureRender::kNone;
}

// Puts the car's render in place of the movie's dummy picture. If there is no render the dummy
// stays.
void TargetMenuEnd::SetCarPicture(FlashCommonInOut& movie) {
    const int id = m_carUtil.GetTextureRenderID();
    if (const TextureRender* render = id >= 0 ? Game::MenuManager::GetTextureRender(id) : nullptr) {
        movie.SetImage("cmn_car_dummy00.tga", render->GetTexture());
    }
}

void TargetMenuEnd::ShowAura(FlashCommonInOut& movie) {
    const k529::protobuf::Car car = GameInfo::GetInstance().GetRaceCarInfo(0).car;
    // The aura is set up from the player's race car before it is read, since the colour passed to
    // the movie comes from that set-up.
    m_carUtil.SetupAura(0, &car, 0);
    const qoColor aura = m_carUtil.GetAura(0);
    menu::SetFloat(movie, "aura_display00", aura.a);
    menu::SetFloat(movie, "aura_color_r00", aura.r);
    menu::SetFloat(movie, "aura_color_g00", aura.g);
    menu::SetFloat(movie, "aura_color_b00", aura.b);
    menu::SetInt(movie, "aura_alpha00", 100);
}

// Holds a screen back until its movie is ready, the car has a render and the car display has
// stopped loading. Without car pictures the render is not asked for, or the screen would wait for
// ever.
bool TargetMenuEnd::IsCarScreenReady(FlashCommonInOut& movie) const {
    const bool carReady = !HasCarPictures() || m_carUtil.GetTextureRenderID() >= 0;
    return IsReady(movie) && carReady && !IsCarDisplayLoading();
}

// Answers true once the movie has gone out, and then also starts the wait that CountWait runs down
// and takes the aura off the car. The caller must move to its next step on true, or the wait would
// be started again.
bool TargetMenuEnd::CloseCarScreen(FlashCommonInOut& movie) {
    if (!movie.IsOutEnd()) {
        return false;
    }
    m_niWait = kWaitFrames;
    m_carUtil.SetupAura(-1, nullptr, 0);
    movie.SetDrawEnable(false);
    return true;
}

// Answers false once for each frame left, then true: a wait of 2 gives false, false, true.
bool TargetMenuEnd::CountWait() {
    if (m_niWait > 0) {
        --m_niWait;
        return false;
    }
    return true;
}

// Leaves the movie's own picture when there is no car display or the car has no logo, which a
// negative index marks.
void TargetMenuEnd::SetCoinLogo() {
    const CarDispManager* display = CarDispManager::GetInstance();
    if (display == nullptr) {
        return;
    }
    const GameInfo& game = GameInfo::GetInstance();
    const int color = static_cast<int>(game.GetRaceCarInfo(0).car.default_color());
    const int logo = display->GetCarLogoTex(game.GetUserData().carId, color, 1, 2);
    if (logo >= 0) {
        m_coin.SetImage("cmn_car_logo_l00.tga", static_cast<std::uint32_t>(logo));
    }
}

void TargetMenuEnd::RunScreen() {
    // Set before the screen runs, in each frame, so that ScreenCoin can take it back for its own
    // frames.
    SetErrorMessageForceDisp();
    // A screen that is not due passes to the next in the same frame.
    for (int pass = 0; pass <= kFlagCount; ++pass) {
        const int screen = m_s_mode;
        switch (screen) {
        case kNameFrame:
            ScreenNameFrame();
            break;
        case kParts:
            ScreenDressUp(m_dressUp, DressUpStep::SecondSettle);
            break;
        case kCustomColor:
            ScreenCustomColor();
            break;
        case kNumberPlate:
            ScreenDressUp(m_numberPlate, DressUpStep::ThirdSettle);
            break;
        case kRegionMap:
            ScreenDressUp(m_regionMap, DressUpStep::ThirdSettle);
            break;
        case kCrown:
            ScreenCrown();
            break;
        case kCoin:
            ScreenCoin();
            break;
        case kTeamSticker:
            ScreenTeamSticker();
            break;
        case kLastFrame:
            Sys::Printf(Sys::kLogInfo, " TargetMenuEnd:: m_s_mode == 7 \n");
            NextScreen(kDone);
            return;
        case kDone:
            Sys::Printf(Sys::kLogInfo, " TargetMenuEnd:: m_s_mode == 9 \n");
            m_niMode = kFinishing;
            // Starts the frame count that Finish raises; until here the field held the screen's
            // number.
            m_s_mode = 0;
            return;
        default:
            return;
        }
        // Goes on in this frame only from a screen that was not due. After one that was shown, the
        // next starts a frame later. Screens past the region map are reached through FirstOf,
        // which has tested their flags already, and testing the range first keeps the index within
        // the flags.
        const bool passedOn = m_s_mode != screen && screen <= kRegionMap && !m_flags[static_cast<size_t>(screen)];
        if (!passedOn) {
            return;
        }
    }
}

// ---- Screen 0: the braking mini-game --------------------------------------------------------------------------------

std::array<int, TargetMenuEnd::kAwardPlates> TargetMenuEnd::AwardPlates() const {
    // Places without an award stay 0, which is no valid plate. A missing resource or competition
    // gives four such places.
    std::array<int, kAwardPlates> plates{};
    GhostCompetitionTargetResourceInterface* resource = Resource();
    const ConventionDispInfo* info = resource != nullptr ? resource->GetConventionDispInfo(CompetitionId()) : nullptr;
    if (info == nullptr) {
        return plates;
    }
    // The qualifying's name-plate awards, first to last.
    size_t next = 0;
    // The stated number of awards is not relied on: a negative one becomes 0, and the lengths of
    // both arrays limit it, since types and patterns are read side by side.
    const size_t qualifying = std::min(static_cast<size_t>(std::max(info->EliminationAwardMaxNum, 0)),
                                       std::min(info->awardTypes.size(), info->awardPatterns.size()));
    for (size_t n = 0; n < qualifying && next < plates.size(); ++n) {
        // Takes the awards of type 0 and closes the gaps. Types 0, 1, 0 with patterns 5, 9, 3 give
        // the plates 5, 3, 0, 0.
        if (info->awardTypes[n] == 0) {
            plates[next++] = info->awardPatterns[n];
        }
    }
    return plates;
}

// Loads the competition's pictures, plays the mini-game, shows the plate won and unloads again.
// The skip goes from Play to WaitOut and so passes over ShowPlate, the step that stores the
// result. Both paths meet in WaitOut and Release, so what has to happen after either belongs
// there.
void TargetMenuEnd::ScreenNameFrame() {
    if (!m_flags[kNameFrame]) {
        NextScreen(kParts);
        return;
    }
    m_miniGame.Update();
    m_plate.Update();
    const std::array<int, kAwardPlates> awards = AwardPlates();
    GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    GhostCompetitionTargetResourceInterface* resource = Resource();
    switch (SubStateAs<NameFrameStep>(m_niStep)) {
    case NameFrameStep::Load:
        if (resource != nullptr) {
            resource->LoadConventionResource(kCompetitionLoadMenu, CompetitionId());
        }
        CreateMovie(m_miniGame, false);
        CreateMovie(m_plate, false);
        SetSubState(m_niStep, NameFrameStep::Show);
        break;
    case NameFrameStep::Show: {
        // The plate pictures are looked up right below, so the competition's resources must be
        // loaded as well as both movies.
        if (IsResourceLoading() || !IsReady(m_miniGame) || !IsReady(m_plate)) {
            break;
        }
        ShowMovie(m_miniGame);
        const int braking = manager != nullptr ? manager->GetLGCIR_BrakingPoint() : 0;
        Sys::Printf(Sys::kLogInfo, "m_LGCIR_BrakingPoint  %d \n", braking);
        const std::uint32_t earned = manager != nullptr ? manager->GetEarnedNamePlateBits() : 0;
        for (int n = 0; n < kAwardPlates; ++n) {
            const int plate = awards[static_cast<size_t>(n)];
            if (resource != nullptr && IsValidPlate(plate)) {
                m_miniGame.SetImage(kAwardPictures[n], resource->GetNamePlateTextureIndex(kNamePlateMedium, plate, 0));
            }
            // Lights the plates that the player has already earned. An empty award has an empty
            // mask and stays dark.
            menu::SetInt(m_miniGame, kAwardStates[n], (earned & PlateBit(plate)) != 0 ? 1 : 0);
        }
        const int pattern = manager != nullptr ? manager->GetCompetitionSchedule().minigame_pattern_id : 0;
        const bool known = pattern >= 0 && pattern < kPatterns;
        if (!known) {
            Sys::Printf(Sys::kLogWarning, "TargetMenuEnd: course pattern %d is none; pattern 0 is played\n", pattern);
        }
        const PrizeZones zones = GetPrizeZones(pattern);
        menu::SetInt(m_miniGame, "car_stop00", 0);
        menu::SetInt(m_miniGame, "whole_1st_select00", 0);
        menu::SetInt(m_miniGame, "before_brake_point", braking);
        // The course falls back to 0 together with the zones from GetPrizeZones, so an unknown
        // pattern still plays a course with its own zones.
        menu::SetInt(m_miniGame, "select_course00", known ? pattern : 0);
        menu::SetInt(m_miniGame, "prize_zone03", zones.zone03);
        menu::SetInt(m_miniGame, "prize_zone02", zones.zone02);
        menu::SetInt(m_miniGame, "prize_zone01", zones.zone01);
        menu::SetInt(m_miniGame, "enable_skip", 0);
        SetSubState(m_niStep, NameFrameStep::Play);
        break;
    }
    case NameFrameStep::Play: {
        // The movie's variables are not acted on until it has come in.
        if (!m_miniGame.IsInEnd()) {
            break;
        }
        if (menu::GetInt(m_miniGame, "enable_skip") == 1) {
            if (!Sys::Device::LampIO::IsViewLampLit()) {
                SetViewBlink(m_bViewBlinking, true);
            }
            if (m_pInput != nullptr && m_pInput->IsCursorSwitch1Trigger()) {
                SetViewBlink(m_bViewBlinking, false);
                StopLoopingSounds();
                m_miniGame.Out();
                m_plate.Out();
                SetSubState(m_niStep, NameFrameStep::WaitOut);
                Sys::Printf(Sys::kLogInfo, "TargetMenuEnd::%s ViewButton Push \n", kNameFrameLog);
                Sys::Printf(Sys::kLogInfo, "-*-* TargetMenuEnd::%s MiniGame Skip End *-*- \n", kNameFrameLog);
                break;
            }
        } else if (m_bViewBlinking) {
            SetViewBlink(m_bViewBlinking, false);
        }
        // The movie says through enable_brake when braking counts. A press before that does
        // nothing, and one in time is handed back to it as car_stop00.
        if (menu::GetInt(m_miniGame, "enable_brake") == 1 && m_pInput != nullptr &&
            m_pInput->IsMenuKey(GameInput::kCursorBrake)) {
            menu::SetInt(m_miniGame, "car_stop00", 1);
        }
        // The movie reports by the value 2 that its run is over; the next step then reads the
        // plate number from it.
        if (menu::GetInt(m_miniGame, "flg_anime") == 2) {
            SetSubState(m_niStep, NameFrameStep::ShowPlate);
        }
        break;
    }
    case NameFrameStep::ShowPlate: {
        ShowMovie(m_plate);
        m_niTimer = kPlateFrames;
        // Set in the same frame, so this step runs once and the result below is stored once.
        SetSubState(m_niStep, NameFrameStep::Read);
        const int plateNumber = menu::GetInt(m_miniGame, "get_plate_num");
        const int plate = GetEarnedPlate(awards, plateNumber);
        StoreMiniGameResult();
        if (resource != nullptr && plate != 0) {
            m_plate.SetImage("digital_spbase_00d.tga", resource->GetNamePlateTextureIndex(kNamePlateSmall, plate, 0));
        }
        if (menu::HasContent(m_plate)) {
            FillPlateMovie(plateNumber, plate);
        }
        break;
    }
    case NameFrameStep::Read:
        --m_niTimer;
        // The plate must have come in before either the timer or the accelerator can end the step.
        // The timer runs from the start, so a slow entry can use up its frames.
        if (m_plate.IsInEnd() && (m_niTimer < 1 || IsAccelPressed())) {
            m_miniGame.Out();
            m_plate.Out();
            SetSubState(m_niStep, NameFrameStep::WaitOut);
        }
        break;
    case NameFrameStep::WaitOut:
        if (m_plate.IsOutEnd()) {
            m_miniGame.SetDrawEnable(false);
            m_plate.SetDrawEnable(false);
            SetSubState(m_niStep, NameFrameStep::Release);
        }
        break;
    case NameFrameStep::Release:
        // Repeated here for the way through Read, where neither the lamp nor the looping sounds
        // have been stopped yet.
        SetViewBlink(m_bViewBlinking, false);
        StopLoopingSounds();
        if (resource != nullptr) {
            resource->UnloadConventionResource(kCompetitionLoadMenu);
        }
        SetSubState(m_niStep, NameFrameStep::Leave);
        break;
    case NameFrameStep::Leave:
        NextScreen(kParts);
        break;
    default:
        break;
    }
}

// Takes the result from the movie, so it has to run while the mini-game still holds its variables.
// The braking point is stored in any case; the owned plates grow only when a plate was won.
void TargetMenuEnd::StoreMiniGameResult() {
    GameInfo& game = GameInfo::GetInstance();
    const int plateNumber = menu::GetInt(m_miniGame, "get_plate_num");
    // The movie's value is a float and loses its fraction: 12.9 is stored as 12.
    const int braking = static_cast<int>(m_miniGame.GetVariable("get_brake_point").as_float());
    const int plate = GetEarnedPlate(AwardPlates(), plateNumber);
    if (plate == 0) {
        Sys::Printf(Sys::kLogWarning, "TargetMenuEnd: plate number %d earns no plate\n", plateNumber);
    }
    TargetRecord record = game.GetUserData().target;
    record.mBrakingPoint = braking;
    record.mEarnedNamePlate = plate;
    game.SetTargetOpponentInfo(record);
    GhostCompetitionTargetMgr* manager = GhostCompetitionTargetMgr::GetInstance();
    if (plate != 0) {
        UserData user = game.GetUserData();
        // Plates are added as bits, so winning an owned one again changes nothing. Owned bits 0101
        // with plate 2 become 0111.
        user.ownedNameplates |= PlateBit(plate);
        game.SetUserData(user);
        if (manager != nullptr) {
            manager->AddEarnedNamePlate(plate);
        }
    }
    if (manager != nullptr) {
        manager->SetBrakingPoint(braking);
    }
}

// Fills in the plate with the player's car, class and name. The number picks the movie's picture
// and the plate picks the name, and a plate of 0 leaves that name empty.
void TargetMenuEnd::FillPlateMovie(int plateNumber, int plate) {
    const GameInfo& game = GameInfo::GetInstance();
    const k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    MenuStrUtil strings;
    const MenuStrUtil::RankClass rank = strings.ClassifyRankCode(static_cast<int>(car.level()));
    menu::SetInt(m_plate, "whole_1st_select00", 0);
    menu::SetInt(m_plate, "plete_select00", plateNumber);
    menu::SetInt(m_plate, "plate_speed_sel00", kPlateSpeed);
    menu::SetInt(m_plate, "plate_class_sel00", rank.group);
    menu::SetInt(m_plate, "plate_class_sel01", rank.index);
    SetText("_sc_user_00", car.name().c_str());
    SetText("_sc_car_status_00",
            strings
                .GetHorsePowerString(static_cast<int>(car.visual_model()), static_cast<int>(car.tune_power()),
                                     static_cast<int>(car.tune_handling()))
                .c_str());
    const bool japan = Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
    // The title is shown in the Japanese region; elsewhere a blank stands in its place.
    SetText("_sc_shogo00", japan ? HonorProc::GetHonorText(car.title(), 0) : " ");
    std::string text;
    SetText("plate_info00", TargetText::GetMessage(text, kPlateInfo));
    SetText("_sc_team_name00", TargetText::GetMessage(text, kPlateInfo));
    SetText("plate_name00", TargetText::GetMessage(text, kPlateName));
    GhostCompetitionTargetResourceInterface* resource = Resource();
    const NamePlateDispInfo* info = resource != nullptr && plate != 0 ? resource->GetNamePlateDispInfo(plate) : nullptr;
    const char* name = info != nullptr && info->nameText != nullptr ? info->nameText : "";
    std::string format;
    TargetText::GetMessage(format, kPlateNameFormat);
    const std::string filled = common::FormatMessageText(format, {std::string_view(name)});
    // Cut after the name has been put into the message, so the words around the name count towards
    // the limit too.
    SetText("plate_name01", std::string(common::CutUtf8(filled, kPlateNameLength)).c_str());
}

// ---- Screens 1 to 4: the dress-up screens and the colour ------------------------------------------------------------

template <typename DressUpScreen>
void TargetMenuEnd::ScreenDressUp(DressUpScreen& screen, DressUpStep lastStep) {
    // Takes one dress-up screen through creating, loading, running and removing, then lets some
    // frames pass before the next. Parts, number plate and region map share it and differ in their
    // screen object and last step. The screen's number is kept because it decides below where to
    // go next.
    const int current = m_s_mode;
    m_carUtil.Update();
    screen.Update();
    // A screen that is not due jumps to its last step. Nothing is created for it, yet the release
    // and the change of screen at the end still run, in this same call.
    if (!m_flags[static_cast<size_t>(current)]) {
        SetSubState(m_niStep, lastStep);
    }
    switch (SubStateAs<DressUpStep>(m_niStep)) {
    case DressUpStep::Start:
        screen.Create(m_pHost != nullptr ? &m_pHost->GetParts() : nullptr);
        screen.SetCarUtil(&m_carUtil);
        // The loading movie covers the time until the screen's own pictures are there, and goes
        // out as soon as they are.
        m_loading.In();
        SetSubState(m_niStep, DressUpStep::Load);
        return;
    case DressUpStep::Load:
        if (!screen.IsLoading()) {
            m_loading.Out();
            SetSubState(m_niStep, DressUpStep::Run);
        }
        return;
    case DressUpStep::Run:
        screen.Start();
        SetSubState(m_niStep, DressUpStep::Wait);
        return;
    case DressUpStep::Wait:
        if (screen.IsFinished()) {
            screen.Remove();
            SetSubState(m_niStep, DressUpStep::Settle);
        }
        return;
    default:
        break;
    }
    // From Settle on, a frame a step, until the last.
    if (SubStateAs<DressUpStep>(m_niStep) < lastStep) {
        SetSubState(m_niStep, static_cast<DressUpStep>(m_niStep + 1));
        return;
    }
    qoTextureReleaseBank(kMovieBank);
    // Up to the region map the screens follow each other by number and test their own flags. From
    // here on the next one is chosen by flag, and kLastFrame is taken when none of the three is
    // due.
    if (current == kRegionMap) {
        FirstOf({kCrown, kCoin, kTeamSticker}, kLastFrame);
    } else {
        NextScreen(current + 1);
    }
}

// Hands the colour over to a script and waits for its end. Without the flag or without a script it
// goes on to the number plate in the same call, and the clean-up below runs in that case as well.
void TargetMenuEnd::ScreenCustomColor() {
    SetText("sub_txt00", "");
    if (m_flags[kCustomColor] && m_pScript != nullptr) {
        switch (SubStateAs<CustomColorStep>(m_niStep)) {
        case CustomColorStep::Load:
            m_pScript->LoadScript(kCustomColorScript);
            SetSubState(m_niStep, CustomColorStep::Wait);
            return;
        case CustomColorStep::Wait:
            if (m_pScript->IsEnd()) {
                SetSubState(m_niStep, CustomColorStep::Done);
            }
            return;
        default:
            break;
        }
    }
    NextScreen(kNumberPlate);
    if (Game::MenuManager::Exists()) {
        // Render 0 is kept, since SetUp gave it to the car that the later screens show.
        for (int render = 1; render <= 4; ++render) {
            Game::MenuManager::RemoveTextureRender(render);
        }
        Game::MenuManager::Update();
    }
    Sys::Printf(Sys::kLogInfo, " TargetMenuEnd:: m_s_mode == 1 \n");
}

// ---- Screens 5 and 6: the crown and the stars -----------------------------------------------------------------------

void TargetMenuEnd::ScreenCrown() {
    m_crown.Update();
    m_carUtil.Update();
    std::string text;
    SetText("user_name00", TargetText::MakePlayerNameText(text));
    GameInfo& game = GameInfo::GetInstance();
    switch (SubStateAs<CrownStep>(m_niStep)) {
    case CrownStep::Create:
        CreateMovie(m_crown, false);
        SetSubState(m_niStep, CrownStep::Show);
        break;
    case CrownStep::Show: {
        if (!IsCarScreenReady(m_crown)) {
            break;
        }
        m_carUtil.SetMotionFrame(kMotionFrame);
        m_carUtil.ClearCameraSet();
        ShowAura(m_crown);
        ShowMovie(m_crown);
        menu::SetInt(m_crown, "update_select00", TargetText::GetCappedContentLevelKind());
        const std::uint32_t carId = game.GetRaceCarInfo(0).car.car_id();
        const int raced = game.GetUserData().target.mArea;
        Sys::Printf(Sys::kLogInfo, "====================hasCrown info Get Area %d \n", raced);
        const std::shared_ptr<NetService> net = NetService::GetInstance();
        for (int area = 0; area < kCrownAreas; ++area) {
            const bool holds = net->IsCrownCar(carId, area);
            Sys::Printf(Sys::kLogInfo, holds ? "hasCrown true  %d  %d \n" : "hasCrown false %d  %d \n",
                        static_cast<int>(carId), area);
            menu::SetInt(m_crown, kAreaCrowns[area], holds ? 1 : 0);
        }
        if (raced >= 0 && raced < kCrownAreas) {
            // Written after the loop so that it replaces the mark set there: for area 3 the value
            // 2 stands, whether the crown check gave 0 or 1. The range test keeps an unknown area
            // from indexing the table.
            menu::SetInt(m_crown, kAreaCrowns[raced], 2);
        }
        SetSubState(m_niStep, CrownStep::Pause);
        break;
    }
    case CrownStep::Pause:
        // Lets one frame pass, with the car updated in it, between the change of camera and the
        // first look at the car's picture.
        SetSubState(m_niStep, CrownStep::Picture);
        break;
    case CrownStep::Picture:
        if (!IsCarPictureReady()) {
            break;
        }
        // Set again in each frame of this step, until the movie has gone out and the wait begins.
        SetCarPicture(m_crown);
        if (CloseCarScreen(m_crown)) {
            SetSubState(m_niStep, CrownStep::Wait);
        }
        break;
    case CrownStep::Wait:
        if (CountWait()) {
            SetSubState(m_niStep, CrownStep::Leave);
        }
        break;
    case CrownStep::Leave:
        qoTextureReleaseBank(kMovieBank);
        FirstOf({kCoin, kTeamSticker}, kDone);
        break;
    default:
        break;
    }
}

void TargetMenuEnd::ScreenCoin() {
    // Takes back what RunScreen set earlier in the same frame, so the forced display is off while
    // this screen runs.
    ResetErrorMessageForceDisp();
    std::string text;
    SetText("mode_name00", TargetText::GetMessage(text, kCoinModeName));
    m_coin.Update();
    m_carUtil.Update();
    GameInfo& game = GameInfo::GetInstance();
    MenuLayoutCover* cover = CoverOf(m_pHost);
    switch (SubStateAs<CoinStep>(m_niStep)) {
    case CoinStep::Create:
        CreateMovie(m_coin, false);
        SetSubState(m_niStep, CoinStep::Show);
        break;
    case CoinStep::Show: {
        // The car's aura and logo go into the movie below, so both the movie and the car have to
        // be there first.
        if (!IsCarScreenReady(m_coin)) {
            break;
        }
        const UserData& user = game.GetUserData();
        MenuStrUtil strings;
        const MenuStrUtil::RankClass rank = strings.ClassifyRankCode(user.classInfo.mClassID);
        if (cover != nullptr) {
            // A locked header keeps its type, but its colour and class are still set below.
            if (!cover->IsHeaderLock()) {
                cover->SetHeaderType(kCoinHeader);
            }
            cover->In();
            cover->SetFooterKey(kHiddenFooter, menu::GetGameModeColor());
            cover->SetHeaderColor(kHeaderColor);
            FlashCommonCmnLayout& header = cover->GetHeader(kCoinHeader);
            menu::SetInt(header, "header_color00", kHeaderColor);
            menu::SetInt(header, "class_select00", rank.group);
            menu::SetInt(header, "class_select01", rank.index);
        }
        ShowMovie(m_coin);
        m_carUtil.SetMotionFrame(kMotionFrame);
        m_carUtil.ClearCameraSet();
        m_carUtil.SetVsStar(1);
        SetText("user_name00", TargetText::MakePlayerNameText(text));
        SetMenuLayoutTextList(user.titles.current.code, "user_shogo00", "user_shogo00_00", "user_shogo00_01");
        SetText("user_spec00",
                strings.GetHorsePowerString(user.carId, user.tuning.power, user.tuning.handling).c_str());
        const TargetRecord& record = user.target;
        Sys::Printf(Sys::kLogInfo, " tr.mZolt_Coin == %d \n", record.mZolt_Coin);
        Sys::Printf(Sys::kLogInfo, " tr.madd_Coin == %d \n", record.mAddZolt_Coin);
        menu::SetInt(m_coin, "get_star_num", record.mAddZolt_Coin == 10 ? kShownStarsForTen : record.mAddZolt_Coin);
        menu::SetInt(m_coin, "current_star_num", record.mZolt_Coin);
        menu::SetInt(m_coin, "logo_select00", kStarLogo);
        ShowAura(m_coin);
        SetCoinLogo();
        SetSubState(m_niStep, CoinStep::Picture);
        break;
    }
    case CoinStep::Picture:
        if (!IsCarPictureReady()) {
            break;
        }
        SetCarPicture(m_coin);
        SetCoinLogo();
        // The picture and logo are refreshed until the movie has come in. Then movie and cover
        // leave together, and Close waits for the movie while WaitCover waits for the cover.
        if (m_coin.IsInEnd()) {
            m_coin.Out();
            if (cover != nullptr) {
                cover->Out();
            }
            SetSubState(m_niStep, CoinStep::Close);
        }
        break;
    case CoinStep::Close:
        if (CloseCarScreen(m_coin)) {
            SetSubState(m_niStep, CoinStep::Wait);
        }
        break;
    case CoinStep::Wait:
        if (CountWait()) {
            SetSubState(m_niStep, CoinStep::CoverOut);
        }
        break;
    case CoinStep::CoverOut:
        qoTextureReleaseBank(kMovieBank);
        if (cover != nullptr) {
            cover->Out();
        }
        SetSubState(m_niStep, CoinStep::WaitCover);
        break;
    case CoinStep::WaitCover:
        // Without a host there is no cover to wait for. The sticker is the one screen left, so
        // without it the run is done.
        if (cover == nullptr || cover->IsOutEnd()) {
            FirstOf({kTeamSticker}, kDone);
        }
        break;
    default:
        break;
    }
}

// ---- Screen 7: the team sticker -------------------------------------------------------------------------------------

void TargetMenuEnd::FillStickerMovie() {
    // Lists the stickers held so far and announces the new one. The places found here decide the
    // count shown, the window's words and the marks in the list.
    const GameInfo& game = GameInfo::GetInstance();
    const TargetInfo& target = game.GetTargetInfo();
    // Car 1 is the opponent's, whose team gives the sticker; the player's own car is number 0.
    const std::string team = game.GetRaceCarInfo(1).car.team_name();
    const int count = std::clamp(target.stickerCount, 0, kStickerPlaces);
    std::string text;
    for (int n = 0; n < kStickerPlaces; ++n) {
        const TargetInfo::Sticker& sticker = target.stickers[static_cast<size_t>(n)];
        const bool listed = n < count;
        // Places past the count are written as empty, so nothing is left standing in the movie's
        // unused lines.
        SetText(kStickerCounts[n],
                listed ? TargetText::MakeStickerCountText(text, static_cast<int>(sticker.count)) : "");
        SetText(kStickerTeams[n], listed ? sticker.teamName.c_str() : "");
    }
    SetText("team_name00", team.c_str());
    SetText("text_get_sticker00", team.c_str());
    SetText("text_get_team00", team.c_str());
    // Stands when the opponent has no usable place in the list, as when ten other teams fill it.
    SetText("text_get_over00", TargetText::MakeStickerCountText(text, 1));

    const StickerPlaces places = FindStickerPlaces(target, game.GetUserData().target.mTeamIDOfOpponent);
    if (places.entry >= 0 && places.entry < kStickerPlaces) {
        // The list still holds the count from before this race, so one is added below: a team with
        // 4 shows 5. A new team's place lies just past the list, is not read, and shows 1.
        const int had =
            places.entry < count ? static_cast<int>(target.stickers[static_cast<size_t>(places.entry)].count) : 0;
        Sys::Printf(Sys::kLogInfo, "TargetMenuEnd:%s StickerList_Count[%d]:%d\n", kStickerLog, places.entry, had);
        SetText("text_get_over00", TargetText::MakeStickerCountText(text, had + 1));
    }
    Sys::Printf(Sys::kLogInfo, "TargetMenuEnd:%s StickerList_Max:%d\n", kStickerLog, count);
    menu::SetInt(m_sticker, "mes_select", places.full ? 1 : 0);
    SetText("text_window00", TargetText::GetMessage(text, places.full ? kStickerFullWindow0 : kStickerWindow0));
    SetText("text_window01", TargetText::GetMessage(text, places.full ? kStickerFullWindow1 : kStickerWindow1));
    SetText("text_window02", places.full ? TargetText::GetMessage(text, kStickerFullWindow2) : "");
    Sys::Printf(Sys::kLogInfo, "TargetMenuEnd:%s plate_status:%s\n", kStickerLog, places.plateStates.c_str());
    menu::SetString(m_sticker, "win_plate_states", places.plateStates);
}

// Shows the sticker won and the list it joins. The font loaded in Create is given back in Leave,
// so a new way out of this screen has to pass through that step.
void TargetMenuEnd::ScreenTeamSticker() {
    m_sticker.Update();
    SetText("sub_text00", "");
    SetText("text sub_txt00", "");
    SetText("sub_txt00", "");
    MenuLayoutCover* cover = CoverOf(m_pHost);
    switch (SubStateAs<StickerStep>(m_niStep)) {
    case StickerStep::Create:
        CreateMovie(m_sticker, false);
        Sys::Font::Load(kStickerFont);
        SetSubState(m_niStep, StickerStep::Show);
        break;
    case StickerStep::Show:
        if (Sys::Font::IsLoading(kStickerFont) || !IsReady(m_sticker)) {
            break;
        }
        if (cover != nullptr) {
            cover->Reset();
            // Unlike the coin screen, which respects a locked header, this one lifts the lock and
            // sets a header of its own.
            cover->SetHeaderLock(false);
            cover->SetHeaderType(kStickerHeader);
            cover->SetFooterKey(kHiddenFooter, menu::GetGameModeColor());
            cover->SetTitle(kStickerTitle);
            cover->SetHeaderColor(kHeaderColor);
            cover->In();
        }
        ShowMovie(m_sticker);
        if (menu::HasContent(m_sticker)) {
            FillStickerMovie();
        }
        m_niTimer = kStickerFrames;
        SetSubState(m_niStep, StickerStep::Watch);
        break;
    case StickerStep::Watch: {
        --m_niTimer;
        const bool pressed = IsAccelPressed();
        if (pressed) {
            StopLoopingSounds();
            Sys::Printf(Sys::kLogInfo, "TargetMenuEnd::%s AccellButton Push \n", kStickerLog);
            Sys::Printf(Sys::kLogInfo, "-*-* TargetMenuEnd::%s GetSticker Skip End *-*- \n", kStickerLog);
        }
        // The accelerator ends the screen at once, even while the movie is still coming in.
        // Otherwise the timer must have run out and the movie must have come in.
        if (pressed || (m_niTimer < 1 && m_sticker.IsInEnd())) {
            m_sticker.Out();
            if (cover != nullptr) {
                cover->SetHeaderLock(false);
                cover->Out();
            }
            SetSubState(m_niStep, StickerStep::Close);
        }
        break;
    }
    case StickerStep::Close:
        if (m_sticker.IsOutEnd()) {
            // The same wait as in CloseCarScreen, but without touching the aura, as this screen
            // shows no car.
            m_niWait = kWaitFrames;
            m_sticker.SetDrawEnable(false);
            SetSubState(m_niStep, StickerStep::Wait);
        }
        break;
    case StickerStep::Wait:
        // The wait does not begin to count until the cover is out, so its frames come on top of
        // the cover's exit.
        if (cover != nullptr && !cover->IsOutEnd()) {
            break;
        }
        if (cover != nullptr) {
            cover->SetHeaderColor(0);
        }
        Sys::Printf(Sys::kLogInfo, " TargetMenuEnd:: mode_TeamSticker mode4 \n");
        if (CountWait()) {
            SetSubState(m_niStep, StickerStep::Leave);
        }
        break;
    case StickerStep::Leave:
        // Changes the screen and step at once, but the font and the movie bank are still released
        // in this call.
        NextScreen(kDone);
        Sys::Font::Unload(kStickerFont);
        qoTextureReleaseBank(kMovieBank);
        break;
    default:
        break;
    }
}

}  // namespace Mode
