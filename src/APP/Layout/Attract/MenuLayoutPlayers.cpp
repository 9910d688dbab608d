/*
 * Shows the players of the cabinets on one attract panel, with their names, titles, ranks and
 * cars, over a background made per player. One pair of classes serves both the welcome and the
 * coin boast panel, and a PlayersStyle supplies the movies, log texts and switches that differ.
 * MenuLayoutPlayersBase fills the movies and takes its cars through the states none, creating,
 * shown and removing, with Go starting a change and IsCreateEnd or IsRemoveEnd polled to finish
 * it. MenuLayoutPlayersBGBase draws its movie once into a render texture and then shows that
 * picture. Both give listed players slots in cabinet order, so slot numbers agree between panel
 * and background.
 */
#include "APP/Layout/Attract/MenuLayoutPlayers.h"

#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Loading/CarLogoTexlManager.h"
#include "APP/Game/Car/Tables/LogoTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"
#include "engine/Target/RenderTexture.h"

namespace attract {

// The log texts that contain %d, %x or %s are used directly as format strings, so their
// placeholders must match the arguments at the call. Those without any are printed through "%s".
// With stars false, the background writes the player's coins into the number field and loads no
// picture files.
const PlayersStyle kCoinBoastStyle = {
    .name = "MenuLayoutCoinJiman",
    .logs =
        {
            .buildPlayerCount =
                "MenuLayoutCoinJiman::Build(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
            .createPlayerCount =
                "MenuLayoutCoinJiman::ModeCreate(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
            .createAlready = "MenuLayoutCoinJiman::ModeCreate(). allready Create Car.\n",
            .createRemoving = "MenuLayoutCoinJiman::ModeCreate(). call Remove Car.\n",
            .createShown = "MenuLayoutCoinJiman::ModeCreate(). Car Draw OK.\n",
            .createUnknown = "MenuLayoutCoinJiman::ModeCreate(). m_CarState[ %d ] is unknown...\n",
            .createEndNone = "MenuLayoutCoinJiman::IsCreateEnd(). None.\n",
            .createEndRemoving = "MenuLayoutCoinJiman::IsCreateEnd(). call Remove Car.\n",
            .createEndShown = "MenuLayoutCoinJiman::IsCreateEnd(). Car Draw OK.\n",
            .createEndUnknown = "MenuLayoutCoinJiman::IsCreateEnd(). m_CarState[ %d ] is unknown...\n",
            .createEndNoPlayer = "MenuLayoutCoinJiman::IsCreateEnd(). pcbID[ %d ], pPlayerInfo is NULL!!\n",
            .createEndNoLogo = "MenuLayoutCoinJiman::IsCreateEnd(). car Logo is not loaded...\n",
            .createEndNoPicture = "MenuLayoutCoinJiman::IsCreateEnd(). %s is not found...\n",
            .createEndPlayerCount =
                "MenuLayoutCoinJiman::IsCreateEnd(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
            .removeNone = "MenuLayoutCoinJiman::ModeRemove(). None.\n",
            .removeCreating = "MenuLayoutCoinJiman::ModeRemove(). call Create Car.\n",
            .removeAlready = "MenuLayoutCoinJiman::ModeRemove(). allready Remove Car.\n",
            .removeUnknown = "MenuLayoutCoinJiman::ModeRemove(). m_CarState[ %d ] is unknown...\n",
            .removeEndNone = "MenuLayoutCoinJiman::IsRemoveEnd(). None.\n",
            .removeEndCreating = "MenuLayoutCoinJiman::IsRemoveEnd(). call Create Car.\n",
            .removeEndUnknown = "MenuLayoutCoinJiman::IsRemoveEnd(). m_CarState[ %d ] is unknown...\n",
            .backgroundCreate = "MenuLayoutCoinJimanBG::Create(). CreateRenderTexture[ 0x%x ]\n",
            .backgroundRelease = "MenuLayoutCoinJimanBG::CallRelease().ReleaseRenderTexture[ 0x%x ]\n",
            .backgroundCreatePlayerCount =
                "MenuLayoutCoinJimanBG::Create(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
            .backgroundNoPlayer = "MenuLayoutCoinJimanBG::Build(). pcbID[ %d ], pPlayerInfo is NULL!!\n",
            .backgroundNoAura = "MenuLayoutCoinJimanBG::Build(). Car[ %d ] has not aura...\n",
            .backgroundPlayerCount =
                "MenuLayoutCoinJimanBG::Build(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
        },
    .playerKind = Mode::MenuAttractInfo::kCoinBoast,
    .movies = {"MENU_D/B041/B041_09_COIN_JIMAN00", "MENU_D/B041/B041_09_COIN_JIMAN01",
               "MENU_D/B041/B041_09_COIN_JIMAN02"},
    .modeName = 19008,
    .wins = false,
    .stars = false,
    .logsMissingPlayers = true,
};

// With wins true, the panel also fills the consecutive win fields. With stars true, the background
// shows the star count and loads a picture chosen by it.
const PlayersStyle kWelcomeStyle = {
    .name = "MenuLayoutWelcomIntrusion",
    .logs =
        {
            .buildPlayerCount =
                "MenuLayoutWelcomIntrusion::Build(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
            .createPlayerCount = "MenuLayoutWelcomIntrusion::ModeCreate(). not equal player num.... playerCount[ %d ], "
                                 "m_PlayNum[ %d ]\n",
            .createAlready = "MenuLayoutWelcomIntrusion::ModeCreate(). allready Create Car.\n",
            .createRemoving = "MenuLayoutWelcomIntrusion::ModeCreate(). call Remove Car.\n",
            .createShown = "MenuLayoutWelcomIntrusion::ModeCreate(). Car Draw OK.\n",
            .createUnknown = "MenuLayoutWelcomIntrusion::ModeCreate(). m_CarState[ %d ] is unknown...\n",
            .createEndNone = "MenuLayoutWelcomIntrusion::IsCreateEnd(). None.\n",
            .createEndRemoving = "MenuLayoutWelcomIntrusion::IsCreateEnd(). call Remove Car.\n",
            .createEndShown = "MenuLayoutWelcomIntrusion::IsCreateEnd(). Car Draw OK.\n",
            .createEndUnknown = "MenuLayoutWelcomIntrusion::IsCreateEnd(). m_CarState[ %d ] is unknown...\n",
            .createEndNoPlayer = "MenuLayoutWelcomIntrusion::IsCreateEnd(). pcbID[ %d ], pPlayerInfo is NULL!!\n",
            .createEndNoLogo = "MenuLayoutWelcomIntrusion::IsCreateEnd(). car Logo is not loaded...\n",
            .createEndNoPicture = "MenuLayoutWelcomIntrusion::IsCreateEnd(). %s is not found...\n",
            .createEndPlayerCount = "MenuLayoutWelcomIntrusion::IsCreateEnd(). not equal player num.... playerCount[ "
                                    "%d ], m_PlayNum[ %d ]\n",
            .removeNone = "MenuLayoutWelcomIntrusion::ModeRemove(). None.\n",
            .removeCreating = "MenuLayoutWelcomIntrusion::ModeRemove(). call Create Car.\n",
            .removeAlready = "MenuLayoutWelcomIntrusion::ModeRemove(). allready Remove Car.\n",
            .removeUnknown = "MenuLayoutWelcomIntrusion::ModeRemove(). m_CarState[ %d ] is unknown...\n",
            .removeEndNone = "MenuLayoutWelcomIntrusion::IsRemoveEnd(). None.\n",
            .removeEndCreating = "MenuLayoutWelcomIntrusion::IsRemoveEnd(). call Create Car.\n",
            .removeEndUnknown = "MenuLayoutWelcomIntrusion::IsRemoveEnd(). m_CarState[ %d ] is unknown...\n",
            .backgroundCreate = "MenuLayoutWelcomIntrusionBG::Create(). CreateRenderTexture[ 0x%x ]\n",
            .backgroundRelease = "MenuLayoutWelcomIntrusionBG::CallRelease().ReleaseRenderTexture[ 0x%x ]\n",
            .backgroundCreatePlayerCount =
                "MenuLayoutWelcomIntrusionBG::Create(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
            .backgroundNoPlayer = "MenuLayoutWelcomIntrusionBG::Build(). pcbID[ %d ], pPlayerInfo is NULL!!\n",
            .backgroundNoAura = "MenuLayoutWelcomIntrusionBG::Build(). Car[ %d ] has not aura...\n",
            .backgroundPlayerCount =
                "MenuLayoutWelcomIntrusionBG::Build(). not equal player num.... playerCount[ %d ], m_PlayNum[ %d ]\n",
        },
    .playerKind = Mode::MenuAttractInfo::kWelcome,
    .movies = {"MENU_D/B041/B041_08_RNY_WELCOME00", "MENU_D/B041/B041_08_RNY_WELCOME01",
               "MENU_D/B041/B041_08_RNY_WELCOME02"},
    .modeName = 19006,
    .wins = true,
    .stars = true,
    .logsMissingPlayers = false,
};

// The movies are laid out for one, two or three players. Two players take movies[1] and three take
// movies[2], while any other count, zero included, falls back to movies[0], so the index stays in
// range.
const char* PlayersMovie(const PlayersStyle& style, int players) {
    return players == 2 || players == 3 ? style.movies[players - 1] : style.movies[0];
}

// Picks the picture for a star count, or returns an empty string below 1000 stars, which the
// caller takes as nothing to load. The limits must stay in falling order, since the first one
// reached wins.
std::string WelcomeBackgroundFile(int stars) {
    static constexpr int kLowest[] = {60000, 50000, 45000, 30000, 20000, 15000, 10000, 7000, 4000, 2000, 1000};
    constexpr int kPictures = 11;
    for (int i = 0; i < kPictures; ++i) {
        if (stars >= kLowest[i]) {
            char name[96];
            // The limits fall while the picture numbers rise with the stars, so the index is
            // turned round. For 4500 stars the first limit reached is 4000 at i = 8, which gives
            // 11 - 1 - 8 = 2 and the file b091_08_bg_02.qot; 60000 and more gives 10.
            std::snprintf(name, sizeof(name), "sim:data/Common/Texture/AttractRnyBG/b091_08_bg_%02d.qot",
                          kPictures - 1 - i);
            return name;
        }
    }
    return {};
}

}  // namespace attract

namespace {

using Mode::MenuAttractInfo;
namespace pb = k529::protobuf;

constexpr int kPlaceholderName = 50017;
// Start value of the countdown between finished loading and showing, and between hiding and
// removing. The countdown runs through 0, so 5 makes six calls wait and the seventh act.
constexpr int kCarFrames = 5;
constexpr std::uint32_t kSeveralCarsAura = 6;
constexpr std::uint32_t kLoadNumbered = 1;

/// The background's picture: colour, and a depth buffer for the movie's masks.
constexpr std::uint32_t kPictureFormats = qoTargetRgba8 | qoTargetDepth24Stencil8;
constexpr float kPictureDepth = 100.0f;

/// A slot's name from a pattern with a "%02d" for the slot.
std::string Slotted(const char* pattern, int slot) {
    // A result longer than 47 characters would be cut off without notice. The patterns used here
    // are well below that.
    char name[48];
    std::snprintf(name, sizeof(name), pattern, slot);
    return name;
}

}  // namespace

// ---- The screen --------------------------------------------------------------------------------------------------

const MenuLayoutPlayersBase::Steps::Row MenuLayoutPlayersBase::kStepRows[] = {
    {attract::kModeStart, &MenuLayoutPlayersBase::ModeStart},
    {attract::kModeEnd, &MenuLayoutPlayersBase::ModeEnd},
    {attract::kModeIdle, &MenuLayoutPlayersBase::ModeIdle},
    {attract::kModeCreate, &MenuLayoutPlayersBase::ModeCreate},
    {attract::kModeRemove, &MenuLayoutPlayersBase::ModeRemove},
    {attract::kModeDisp, &MenuLayoutPlayersBase::ModeDisp},
};

// The movies are registered without names, because which ones are needed depends on the player
// count. Create sets the names before it loads them.
MenuLayoutPlayersBase::MenuLayoutPlayersBase(const attract::PlayersStyle& style)
    : m_style(style),
      m_steps(*this, style.name, kStepRows, attract::kModeStart),
      m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_main);
    AddMovie(m_front);
}

MenuLayoutPlayersBase::~MenuLayoutPlayersBase() = default;

// Packs the cabinets that have a player to the front, in rising order, and stops at kSlots. If
// only cabinets 0 and 2 have one, slot 0 is cabinet 0, slot 1 is cabinet 2 and count is 2. Entries
// from count on are just zeros and must not be read as cabinet 0.
std::array<int, MenuLayoutPlayersBase::kCabinets> MenuLayoutPlayersBase::ListedCabinets(int& count) const {
    std::array<int, kCabinets> cabinets{};
    count = 0;
    for (int pcb = 0; pcb < kCabinets && count < kSlots; ++pcb) {
        if (MenuAttractInfo::GetPlayerInfo(pcb, m_style.playerKind) != nullptr) {
            cabinets[count++] = pcb;
        }
    }
    return cabinets;
}

// Fixes the player count for the whole showing; later methods use m_PlayNum to choose picture
// names and to check what they find. The names must be set before LayoutScreen::Create. Two
// welcome players, for example, load B041_08_RNY_WELCOME01 and the same name with _FRONT.
void MenuLayoutPlayersBase::Create() {
    m_PlayNum = static_cast<std::uint8_t>(MenuAttractInfo::GetPlayerCount() & 0xFF);
    const std::string name = attract::PlayersMovie(m_style, m_PlayNum);
    m_main.SetNames(name);
    m_front.SetNames(name + "_FRONT");
    LayoutScreen::Create();
    m_bCreated = true;
}

void MenuLayoutPlayersBase::In() {
    if (m_bCreated) {
        m_main.In();
        m_front.In();
    }
}

void MenuLayoutPlayersBase::Out() {
    if (m_bCreated) {
        m_main.Out();
        m_front.Out();
    }
}

// Asking also drops m_bCreated, after which In and Out do nothing until the next Create.
bool MenuLayoutPlayersBase::IsRemoving() const {
    const bool removing = m_bCreated && LayoutScreen::IsRemoving();
    m_bCreated = false;
    return removing;
}

// Cars are updated here only while shown. During creation IsCreateEnd does it, and once removal
// has begun they are left alone. The mode step runs last, so a change of state made there affects
// the cars from the next update on.
void MenuLayoutPlayersBase::OnUpdate() {
    if (m_CarState == attract::kCarsShown) {
        for (int slot = 0; slot < std::min<int>(m_PlayNum, kSlots); ++slot) {
            m_cars[slot].ClearCameraSet();
            m_cars[slot].Update();
            SetCarTexture(slot);
        }
    }
    m_steps.Run();
}

void MenuLayoutPlayersBase::ModeEnd() {
    SetEnd(true);
    Go(attract::kModeIdle);
}

// Blanks every field that Build may fill, for all slots and not just those in use, so that nothing
// of an earlier showing remains where a player is missing or lacks data.
void MenuLayoutPlayersBase::Reset() {
    for (int slot = 0; slot < kSlots; ++slot) {
        menu::SetInt(m_front, Slotted("class_select00_%02d", slot).c_str(), 0);
        menu::SetInt(m_front, Slotted("class_select01_%02d", slot).c_str(), 0);
        menu::SetInt(m_front, Slotted("header_color%02d", slot).c_str(), 0);
        if (m_style.wins) {
            menu::SetInt(m_front, Slotted("get_win_num%02d", slot).c_str(), 0);
        }
        attract::SetText(Slotted("user_name%02d", slot), "");
        // All three title lines, so that a shorter title shows nothing of the one before.
        attract::SetText(Slotted("user_shogo%02d", slot), "");
        attract::SetText(Slotted("user_shogo%02d_00", slot), "");
        attract::SetText(Slotted("user_shogo%02d_01", slot), "");
        attract::SetText(Slotted("user_car_status%02d", slot), "");
    }
    SetEnd(false);
}

// Fills one slot per listed player and skips whatever the player's data does not contain, which
// leaves the value from Reset. The pointers need no null test, as ListedCabinets returns only
// cabinets that have a player.
void MenuLayoutPlayersBase::Build() {
    int count = 0;
    const std::array<int, kCabinets> cabinets = ListedCabinets(count);
    for (int slot = 0; slot < count; ++slot) {
        const MenuAttractInfo::PlayerInfo* player = MenuAttractInfo::GetPlayerInfo(cabinets[slot], m_style.playerKind);
        const pb::Car& car = player->car;
        if (car.has_level()) {
            const Mode::MenuStrUtil::RankClass rank = m_text.ClassifyRankCode(static_cast<int>(car.level()));
            menu::SetInt(m_front, Slotted("class_select00_%02d", slot).c_str(), rank.group);
            menu::SetInt(m_front, Slotted("class_select01_%02d", slot).c_str(), rank.index);
        }
        if (m_style.wins && player->information.has_vs_consecutive_wins()) {
            menu::SetInt(m_front, Slotted("get_win_num%02d", slot).c_str(),
                         static_cast<int>(player->information.vs_consecutive_wins()));
        }
        // A car without a name shows a fixed message in its place, so the name field is not left
        // empty for want of one.
        attract::SetText(Slotted("user_name%02d", slot), car.has_name() ? car.name() : menu::Message(kPlaceholderName));
        // The colour follows the cabinet and not the slot. A player of cabinet 2 shown in slot 1
        // gets the value 2.
        menu::SetInt(m_front, Slotted("header_color%02d", slot).c_str(), cabinets[slot]);
        if (car.has_title()) {
            const std::string lines[] = {Slotted("user_shogo%02d", slot), Slotted("user_shogo%02d_00", slot),
                                         Slotted("user_shogo%02d_01", slot)};
            SetMenuLayoutTextList(car.title(), lines[0].c_str(), lines[1].c_str(), lines[2].c_str());
        }
        // The horsepower text is worked out from all three values together, so one missing value
        // leaves the field blank.
        if (car.has_visual_model() && car.has_tune_power() && car.has_tune_handling()) {
            attract::SetText(
                Slotted("user_car_status%02d", slot),
                m_text.GetHorsePowerString(static_cast<int>(car.visual_model()), static_cast<int>(car.tune_power()),
                                           static_cast<int>(car.tune_handling())));
        }
    }
    // A difference is only logged. It arises, for instance, when more players are counted than
    // there are slots, because count stops at kSlots and m_PlayNum does not.
    if (count != m_PlayNum) {
        Sys::Printf(Sys::kLogWarningD, m_style.logs.buildPlayerCount, count, m_PlayNum);
    }
}

// Starts the cars only when there are none. In the other states it changes nothing and logs why,
// so a second request cannot create cars on top of existing ones.
void MenuLayoutPlayersBase::ModeCreate() {
    switch (m_CarState) {
    case attract::kNoCars: {
        m_niCarCountdown = kCarFrames;
        for (Mode::MenuCarUtilEx& cars : m_cars) {
            // All car works are reset, including those of slots that stay empty this time.
            cars.Reset();
        }
        int count = 0;
        const std::array<int, kCabinets> cabinets = ListedCabinets(count);
        for (int slot = 0; slot < count; ++slot) {
            const MenuAttractInfo::PlayerInfo* player =
                MenuAttractInfo::GetPlayerInfo(cabinets[slot], m_style.playerKind);
            Mode::MenuCarUtilEx& cars = m_cars[slot];
            cars.SetMotion(kMotion, Mode::MenuCarUtilEx::kFollowMode);
            cars.SetMotionFrame(-1);
            CarDispManager::MenuCarCreateParam param;
            param.setParamProCar(player->car, false, true);
            cars.SetCar(slot, slot, &param);
            cars.SetRenderIndex(slot);
        }
        if (count != m_PlayNum) {
            Sys::Printf(Sys::kLogWarningD, m_style.logs.createPlayerCount, count, m_PlayNum);
        }
        // IsCreateEnd treats kNoCars as already finished, so this step has to run between
        // Go(kModeCreate) and the first poll. Going to idle afterwards keeps the creation from
        // being run again.
        m_CarState = attract::kCarsCreating;
        Go(attract::kModeIdle);
        break;
    }
    case attract::kCarsCreating:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.createAlready);
        break;
    case attract::kCarsRemoving:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.createRemoving);
        break;
    case attract::kCarsShown:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.createShown);
        break;
    default:
        Sys::Printf(Sys::kLogWarning, m_style.logs.createUnknown, m_CarState);
        break;
    }
}

// Must be polled until it returns true, because it also updates the cars while they load, counts
// down the delay and finally shows them. Calls in the shown, removing or empty state return true
// at once and just log, which lets PlayersOut ask again without harm.
bool MenuLayoutPlayersBase::IsCreateEnd() {
    switch (m_CarState) {
    case attract::kNoCars:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.createEndNone);
        return true;
    case attract::kCarsCreating:
        break;
    case attract::kCarsRemoving:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.createEndRemoving);
        return true;
    case attract::kCarsShown:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.createEndShown);
        return true;
    default:
        Sys::Printf(Sys::kLogWarning, m_style.logs.createEndUnknown, m_CarState);
        return false;
    }
    // m_PlayNum comes from the player count and may exceed the slots, hence the limit. The first
    // car still loading ends the call, so the countdown below starts only when all of them are
    // ready.
    for (int slot = 0; slot < std::min<int>(m_PlayNum, kSlots); ++slot) {
        m_cars[slot].Update();
        if (attract::IsCarWorkLoading(m_cars[slot])) {
            return false;
        }
    }
    // From 5 the counter goes down to -1 over six calls, and the seventh goes on to show the cars.
    if (m_niCarCountdown >= 0) {
        --m_niCarCountdown;
        return false;
    }
    if (m_style.logsMissingPlayers) {
        for (int pcb = 0; pcb < kCabinets; ++pcb) {
            if (MenuAttractInfo::GetPlayerInfo(pcb, m_style.playerKind) == nullptr) {
                Sys::Printf(Sys::kLogWarning, m_style.logs.createEndNoPlayer, pcb);
            }
        }
    }
    // The pictures, auras and movies are set up before the state changes, since kCarsShown is what
    // lets OnUpdate put the car textures into the movie.
    ShowPlayerCars();
    m_CarState = attract::kCarsShown;
    return true;
}

// Gives each slot its car logo and aura, then turns both movies on. A logo that is not loaded or a
// picture that is not found is logged, and the slot still gets its aura.
void MenuLayoutPlayersBase::ShowPlayerCars() {
    int count = 0;
    const std::array<int, kCabinets> cabinets = ListedCabinets(count);
    const CarDispManager* display = CarDispManager::GetInstance();
    for (int slot = 0; slot < count; ++slot) {
        const MenuAttractInfo::PlayerInfo* player = MenuAttractInfo::GetPlayerInfo(cabinets[slot], m_style.playerKind);
        if (attract::HasPictures(m_front)) {
            // Without a display manager the logo counts as not loaded, just like a -1 from the
            // lookup.
            const int logo = display != nullptr ? display->GetCarLogoTex(static_cast<int>(player->car.visual_model()),
                                                                         static_cast<int>(player->car.default_color()),
                                                                         kLogoLarge, kRaceLogos)
                                                : -1;
            const std::string picture = Slotted("cmn_car_logo_l%02d.tga", slot);
            if (logo == -1) {
                Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.createEndNoLogo);
            } else if (!attract::SetPicture(m_front, picture, static_cast<std::uint32_t>(logo))) {
                Sys::Printf(Sys::kLogWarning, m_style.logs.createEndNoPicture, picture.c_str());
            }
        }
        // With fewer than two players the aura gets 0, otherwise kSeveralCarsAura. The choice
        // follows m_PlayNum, so it is the same for all slots of one showing.
        m_cars[slot].SetupAura(slot, &player->car, m_PlayNum < 2 ? 0 : kSeveralCarsAura);
    }
    if (count != m_PlayNum) {
        Sys::Printf(Sys::kLogWarningD, m_style.logs.createEndPlayerCount, count, m_PlayNum);
    }
    for (FlashCommonInOut* movie : {&m_main, &m_front}) {
        movie->SetUpdateEnable(true);
        movie->SetDrawEnable(true);
    }
}

// Puts the car's rendered texture in place of the movie's dummy picture, on each update while the
// cars are shown. While there is no drawn texture yet, the movie keeps what it has.
void MenuLayoutPlayersBase::SetCarTexture(int slot) {
    const int texture = attract::GetDrawnRenderTexture(m_cars[slot].GetTextureRenderID());
    if (texture != -1 && attract::SetPicture(m_main, CarPicture(slot), static_cast<std::uint32_t>(texture))) {
        m_main.SetUpdateEnable(true);
        m_main.SetDrawEnable(true);
    }
}

std::string MenuLayoutPlayersBase::CarPicture(int slot) const {
    // The movie for one player names its dummy picture differently from the others. With one
    // player the result is cmn_car_dummy00.tga, and with two or three, slot 1 gives
    // cmn_car_dummy13_01.tga.
    return m_PlayNum == 1 ? std::string("cmn_car_dummy00.tga") : Slotted("cmn_car_dummy13_%02d.tga", slot);
}

// Only hides the movies and starts the countdown; the cars themselves are removed later by
// IsRemoveEnd. They therefore outlive the last drawn picture that uses their textures by a few
// calls. Any state but kCarsShown is logged and left unchanged.
void MenuLayoutPlayersBase::ModeRemove() {
    switch (m_CarState) {
    case attract::kCarsShown:
        for (FlashCommonInOut* movie : {&m_main, &m_front}) {
            movie->SetUpdateEnable(true);
            movie->SetDrawEnable(false);
        }
        m_niCarCountdown = kCarFrames;
        m_CarState = attract::kCarsRemoving;
        Go(attract::kModeIdle);
        break;
    case attract::kNoCars:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.removeNone);
        break;
    case attract::kCarsCreating:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.removeCreating);
        break;
    case attract::kCarsRemoving:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.removeAlready);
        break;
    default:
        Sys::Printf(Sys::kLogWarning, m_style.logs.removeUnknown, m_CarState);
        break;
    }
}

// Does the actual removal once the countdown from ModeRemove has passed, so it too has to be
// polled. While the cars are still shown it returns false, because ModeRemove has not run yet.
// With no cars it returns true, so an exit before creation does not hang here.
bool MenuLayoutPlayersBase::IsRemoveEnd() {
    switch (m_CarState) {
    case attract::kNoCars:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.removeEndNone);
        return true;
    case attract::kCarsCreating:
        Sys::Printf(Sys::kLogWarning, "%s", m_style.logs.removeEndCreating);
        return false;
    case attract::kCarsRemoving:
        if (m_niCarCountdown >= 0) {
            --m_niCarCountdown;
            return false;
        }
        // Each work removes its own render with its cars.
        for (Mode::MenuCarUtilEx& cars : m_cars) {
            // Goes through all the works and not only the occupied slots, and also detaches each
            // aura from its player's car.
            cars.RemoveCars();
            cars.SetupAura(-1, nullptr, 0);
        }
        m_CarState = attract::kNoCars;
        return true;
    case attract::kCarsShown:
        return false;
    default:
        Sys::Printf(Sys::kLogWarning, m_style.logs.removeEndUnknown, m_CarState);
        return false;
    }
}

// ---- The background ----------------------------------------------------------------------------------------------

MenuLayoutPlayersBGBase::MenuLayoutPlayersBGBase(const attract::PlayersStyle& style)
    : m_style(style), m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    for (Sys::File::Handle& file : m_files) {
        // Gives each handle a defined start, as the destructor and CallRelease test data even for
        // slots that never loaded a file.
        Sys::File::InitHandle(file);
    }
}

// Covers destruction without an earlier CallRelease. A handle is freed both when its data has
// arrived and when its load is still marked as running.
MenuLayoutPlayersBGBase::~MenuLayoutPlayersBGBase() {
    for (int i = 0; i < MenuLayoutPlayersBase::kCabinets; ++i) {
        if (m_loading[i] || m_files[i].data != nullptr) {
            Sys::File::FreeData(m_files[i]);
        }
    }
    ReleaseRenderTexture();
}

// Sets m_niRenderTexture even if no texture can be made, and m_bHasPicture says whether there
// really is one. ReleaseRenderTexture and Draw depend on that difference.
void MenuLayoutPlayersBGBase::CreateRenderTexture() {
    m_niRenderTexture = static_cast<int>(kRenderTexture);
    Sys::Printf(Sys::kLogInfoD, m_style.logs.backgroundCreate, kRenderTexture);
    // The race scene's view, which covers the screen; before the menu scene has made it, the screen itself.
    const Game::SceneCamera& view = Game::SceneManager::GetCamera(Game::kSceneRace);
    const Sys::Render* render = Sys::Render::GetInstance();
    const bool hasView = view.width > 0 && view.height > 0;
    // The view counts only if both sides are above zero, so width and height always come from the
    // same source. Without a view or a renderer both are 0, and no texture is requested.
    m_niWidth = hasView ? view.width : render != nullptr ? render->GetWidth() : 0;
    m_niHeight = hasView ? view.height : render != nullptr ? render->GetHeight() : 0;
    m_bHasPicture = m_niWidth > 0 && m_niHeight > 0 &&
                    Sys::Util::SysRenderTextureCreate(kRenderTexture, m_niWidth, m_niHeight, kPictureFormats, 0);
}

// May be called repeatedly: after the first call the number is kNoRenderTexture and nothing more
// happens. The texture itself is released only if it was really created.
void MenuLayoutPlayersBGBase::ReleaseRenderTexture() {
    if (m_niRenderTexture == kNoRenderTexture) {
        return;
    }
    Sys::Printf(Sys::kLogInfoD, m_style.logs.backgroundRelease, kRenderTexture);
    if (m_bHasPicture) {
        Sys::Util::SysRenderTextureRelease(kRenderTexture);
    }
    m_niRenderTexture = kNoRenderTexture;
    m_bHasPicture = false;
}

// Draws the finished movie a single time into the texture, cleared to opaque black. The texts are
// updated just before, so the picture holds what Build set.
void MenuLayoutPlayersBGBase::RenderMovie() {
    if (m_bHasPicture && qoRenderTextureBegin(kRenderTexture)) {
        const qoMatrixScope matrix;
        qoMatrixIdentity();
        qoDrawBegin();
        qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        qoDrawClear(qoClearAll);
        m_movie.DrawUpdateText();
        m_movie.Draw();
        qoDrawEnd();
    }
    qoRenderTextureEnd();
}

// Starts the movie and the picture files loading and returns; IsLoading tells when they are done.
// The build step and the rendered flag are reset here, so each Create leads to a new Build and a
// new picture.
void MenuLayoutPlayersBGBase::Create() {
    m_niBuildStep = 0;
    m_bRendered = false;
    m_PlayNum = static_cast<std::uint8_t>(MenuAttractInfo::GetPlayerCount() & 0xFF);
    m_movie.SetNames(std::string(attract::PlayersMovie(m_style, m_PlayNum)) + "_BG");
    m_movie.Create();
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(false);
    // Releases a texture left from an earlier showing before the same number is created again.
    ReleaseRenderTexture();
    CreateRenderTexture();
    if (m_style.stars) {
        int slot = 0;
        for (int pcb = 0; pcb < MenuLayoutPlayersBase::kCabinets && slot < MenuLayoutPlayersBase::kSlots; ++pcb) {
            const MenuAttractInfo::PlayerInfo* player = MenuAttractInfo::GetPlayerInfo(pcb, m_style.playerKind);
            if (player == nullptr) {
                continue;
            }
            const std::string file = player->information.has_vs_star_count()
                                         ? attract::WelcomeBackgroundFile(player->information.vs_star_count())
                                         : std::string();
            // Below 1000 stars, or without a star count, no file is loaded. The slot still
            // advances, so that the files stay in step with the slots that Build counts.
            if (!file.empty()) {
                Sys::File::InitHandle(m_files[slot]);
                m_loading[slot] = Sys::File::Load(file, m_files[slot]);
            }
            ++slot;
        }
        if (slot != m_PlayNum) {
            Sys::Printf(Sys::kLogWarningD, m_style.logs.backgroundCreatePlayerCount, slot, m_PlayNum);
        }
    }
    m_bCreated = true;
}

bool MenuLayoutPlayersBGBase::IsLoading() {
    if (m_movie.IsLoading()) {
        return true;
    }
    for (int i = 0; i < MenuLayoutPlayersBase::kCabinets; ++i) {
        // m_loading stays true after a file has arrived, until Build has taken its data. Only
        // together with the file system's own answer does it mean that a load is still running.
        if (m_loading[i] && Sys::File::IsLoading(m_files[i])) {
            return true;
        }
    }
    return false;
}

// Blanks all slots first, then fills them in cabinet order. It counts slots in the same way as
// Create, which is why m_files[slot] belongs to the player at hand. It should run after IsLoading
// has turned false, since a file still loading is passed over.
void MenuLayoutPlayersBGBase::Build() {
    for (int slot = 0; slot < MenuLayoutPlayersBase::kSlots; ++slot) {
        for (const char* pattern :
             {"current_star_num%02d", "aura_display%02d", "aura_color_r%02d", "aura_color_g%02d", "aura_color_b%02d"}) {
            menu::SetInt(m_movie, Slotted(pattern, slot).c_str(), 0);
        }
        menu::SetInt(m_movie, Slotted("aura_alpha%02d", slot).c_str(), 100);
    }
    attract::SetText("mode_name00", "");
    attract::SetText("mode_name00", menu::Message(m_style.modeName));
    int slot = 0;
    for (int pcb = 0; pcb < MenuLayoutPlayersBase::kCabinets; ++pcb) {
        const MenuAttractInfo::PlayerInfo* player = MenuAttractInfo::GetPlayerInfo(pcb, m_style.playerKind);
        if (player == nullptr) {
            Sys::Printf(Sys::kLogWarning, m_style.logs.backgroundNoPlayer, pcb);
            continue;
        }
        // Tested only after a player has been found, so a listed player beyond the last slot ends
        // the loop, while empty cabinets are logged and skipped.
        if (slot >= MenuLayoutPlayersBase::kSlots) {
            break;
        }
        const pb::Information& information = player->information;
        if (m_style.stars) {
            if (information.has_vs_star_count()) {
                menu::SetInt(m_movie, Slotted("current_star_num%02d", slot).c_str(), information.vs_star_count());
            }
            Sys::File::Handle& file = m_files[slot];
            // Each slot owns two texture numbers in a row, one for each half of the picture. Slot
            // 0 uses kFirstBackground and the next number, and slot 1 uses kFirstBackground + 2
            // and + 3.
            const std::uint32_t first = kFirstBackground + 2 * slot;
            if (m_loading[slot] && !Sys::File::IsLoading(file)) {
                if (file.result == Sys::File::Handle::kSucceeded && file.data != nullptr) {
                    Sys::Util::SysTextureLoadBank(file.GetBytes(), first, kLoadNumbered, kBackgroundBank);
                }
                // The data is freed whether or not the load succeeded, and the flag is cleared
                // with it so that it is not freed again under that flag.
                Sys::File::FreeData(file);
                m_loading[slot] = false;
            }
            attract::SetPicture(m_movie, Slotted("b091_08_bg_l_%02d.tga", slot), first);
            attract::SetPicture(m_movie, Slotted("b091_08_bg_r_%02d.tga", slot), first + 1);
        } else if (information.has_zolt_coin()) {
            menu::SetInt(m_movie, Slotted("current_star_num%02d", slot).c_str(), information.zolt_coin());
        }
        if (player->car.has_aura()) {
            const qoColor color = MenuAuraEffect::GetAuraColor(player->car.aura(), MenuAuraEffect::kBackground);
            // A negative power means the aura is not displayed, and then the colour and display
            // fields are all set to 0. Otherwise aura_display receives the colour's alpha and not
            // a plain 1.
            const bool shown = MenuAuraEffect::GetAuraPower(player->car.aura()) >= 0;
            menu::SetInt(m_movie, Slotted("aura_display%02d", slot).c_str(), shown ? static_cast<int>(color.a) : 0);
            menu::SetInt(m_movie, Slotted("aura_color_r%02d", slot).c_str(), shown ? static_cast<int>(color.r) : 0);
            menu::SetInt(m_movie, Slotted("aura_color_g%02d", slot).c_str(), shown ? static_cast<int>(color.g) : 0);
            menu::SetInt(m_movie, Slotted("aura_color_b%02d", slot).c_str(), shown ? static_cast<int>(color.b) : 0);
        } else {
            Sys::Printf(Sys::kLogWarningD, m_style.logs.backgroundNoAura, pcb);
        }
        ++slot;
    }
    if (slot != m_PlayNum) {
        Sys::Printf(Sys::kLogWarningD, m_style.logs.backgroundPlayerCount, slot, m_PlayNum);
    }
}

// Moves the background on by one step per call: build, start the in movie, wait for its end,
// render, done. It needs at least five calls before it returns true, and Draw shows nothing until
// then.
bool MenuLayoutPlayersBGBase::IsBuildEnd() {
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    switch (m_niBuildStep) {
    case 0:
        Build();
        ++m_niBuildStep;
        return false;
    case 1:
        m_movie.In();
        ++m_niBuildStep;
        return false;
    case 2:
        if (m_movie.IsInEnd()) {
            ++m_niBuildStep;
        }
        return false;
    case 3:
        // Rendered after the in movie has ended, so the picture holds its final state. When the
        // texture exists, later changes to the movie no longer reach the screen.
        RenderMovie();
        ++m_niBuildStep;
        return false;
    default:
        m_bRendered = true;
        return true;
    }
}

// Takes effect at once and always returns true, so PlayersOut spends a single call on it. Clearing
// m_bRendered is what stops Draw.
bool MenuLayoutPlayersBGBase::Hide() {
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(false);
    m_bRendered = false;
    return true;
}

// Gives back the files, the texture bank, the render texture and the movie. The bank is released
// only in the style with stars, the one that loads pictures into it. Hide should come first, so
// that Draw no longer uses the render texture.
void MenuLayoutPlayersBGBase::CallRelease() {
    if (m_style.stars) {
        for (int i = 0; i < MenuLayoutPlayersBase::kCabinets; ++i) {
            if (m_loading[i] || m_files[i].data != nullptr) {
                Sys::File::FreeData(m_files[i]);
            }
            m_loading[i] = false;
        }
        Sys::Util::SysTextureReleaseBank(kBackgroundBank);
    }
    ReleaseRenderTexture();
    m_movie.Remove();
}

// Clears the created flag as it answers, in the same way as the panel's IsRemoving.
bool MenuLayoutPlayersBGBase::IsRemoving() {
    const bool removing = m_bCreated && m_movie.IsRemoving();
    m_bCreated = false;
    return removing;
}

void MenuLayoutPlayersBGBase::Draw() {
    if (!m_bRendered) {
        return;
    }
    // Without a render texture the movie itself is drawn on every call, so the background still
    // appears.
    if (!m_bHasPicture) {
        m_movie.Draw();
        return;
    }
    // A render texture stands upside down, so the picture is drawn flipped from its bottom left corner.
    qoSprite sprite;
    sprite.position = {0.0f, 0.0f, kPictureDepth};
    sprite.width = static_cast<float>(m_niWidth);
    sprite.height = static_cast<float>(m_niHeight);
    sprite.scaleY = -1.0f;
    sprite.pivot = qoPivotBottomLeft;
    sprite.flags = qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList;
    sprite.texture = kRenderTexture;
    // Keeps the matrix state around the sprite within this scope.
    const qoMatrixScope matrix;
    qoDrawSprite(&sprite);
}
