/*
 * Shows menu car 0 through the menus' scene and changes it from pad words. init starts the scene,
 * then the renders that need it, then the movie loads; wait holds the mode until the loads have
 * ended. After that Step poses or remakes the car and dresses it, and draw shows the render's
 * picture with the panel. The places in m_pairs are the mode's own account of the dress-up, which
 * DressUp copies into the car's record. term ends the scene and releases the backdrop's bank,
 * while the movies go with the object.
 */
#include "APP/Mode/Debug/Car/DebugMenuCar.h"

#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Game/Car/Tables/PlateTable.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Car/MenuCarScene.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Draw/Draw.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

constexpr const char* kName = "DebugMenuCar";
constexpr int kMenuCar = 0;
constexpr int kTuningMovie = 3;
constexpr int kTuningFrame = 60;  ///< The tuning screen's own view of its flight.
constexpr int kRenderWidth = 1024;
constexpr int kRenderHeight = 512;
constexpr float kRenderFov = 48.0f;
constexpr std::uint32_t kLoadNumbered = 1;
constexpr int kShownOffsetX = 168;  ///< Of the second render's picture.

struct PairKinds {
    int first;
    int last;
};
/// The kinds of each pair, and the last step of each kind from kDressUpSticker1 on.
constexpr std::array<PairKinds, DebugMenuCar::kSelectorCount> kPairKinds = {{
    {kDressUpNeon1, kDressUpNeon2},
    {kDressUpSticker1, kDressUpSpecialSticker},
    {kDressUpPlate1, kDressUpPlate3},
}};
// Last steps are inclusive, so an 8 means nine steps, 0 to 8. The table starts at kDressUpSticker1
// and has ten entries: a kind below that, or more than nine above it, would read outside it.
constexpr int LastStep(int kind) {
    constexpr int kLastSteps[] = {8, 8, 8, 7, 5, 6, 6, 6, 6, 3};
    return kLastSteps[kind - kDressUpSticker1];
}

// In the order of Selector, as kPairKinds and m_pairs are: one index serves the three.
constexpr const char* kPairNames[DebugMenuCar::kSelectorCount] = {"NEON", "STICKER", "PLATE"};

constexpr MenuCarLight kFirstMovieLight = {{-0.4f, 1.7f, 0.1f, 0.0f}, 0.45f};
constexpr MenuCarLight kOtherMovieLight = {{0.4f, 1.6f, -0.4f, 0.0f}, 0.55f};

}  // namespace

DebugMenuCar::DebugMenuCar() : DeveloperMode(kName) {}

// Works on a copy; the caller stores the result. At step 8 of the first sticker kind, up passes
// the last step and gives step 0 of the next kind; down from step 0 of the first kind gives the
// last kind at that kind's own last step. The kinds of a pair must be consecutive numbers, since
// the next one is found by adding 1.
DebugMenuCar::PairPlace DebugMenuCar::StepPair(int selector, PairPlace at, bool isUp) {
    const PairKinds kinds = kPairKinds[selector];
    if (isUp) {
        if (++at.step > LastStep(at.kind)) {
            at.kind = at.kind == kinds.last ? kinds.first : at.kind + 1;
            at.step = 0;
        }
    } else if (--at.step < 0) {
        at.kind = at.kind == kinds.first ? kinds.last : at.kind - 1;
        at.step = LastStep(at.kind);
    }
    return at;
}

void DebugMenuCar::init() {
    LogLifeCycle(LifeStep::Init, kName);
    GameInfo& game = GameInfo::GetInstance();
    constexpr int kSlotCars[] = {0, 19, 8, CAR_ID_NON};
    for (int slot = 0; slot < std::ssize(kSlotCars); ++slot) {
        game.SetCarID(slot, kSlotCars[slot], 0, false);
    }
    game.SetCourse(0);
    game.SetSceneFlags(8);
    Sys::Util::SysTextureLoadBankFile(kBackdropFile, kTextureBank, kTextureBase, kLoadNumbered);
    Game::MenuManager::Initialize();
    m_renders = CreateMenuCarRenders(kRenderFov);
    m_movies.StartLoads();
}

// Answers false while either the menus or the movies are loading. TakeLoaded has to wait for that,
// as it treats a handle without data as a failed movie.
bool DebugMenuCar::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    if (Game::MenuManager::IsLoading() != 0 || m_movies.IsLoading()) {
        return false;
    }
    // A movie that failed is logged and poses nothing; the others go on, and the chord still leaves.
    m_movies.TakeLoaded();
    return true;
}

void DebugMenuCar::term() {
    LogLifeCycle(LifeStep::Term, kName);
    Game::MenuManager::Finalize();
    Sys::Util::SysTextureReleaseBank(kTextureBank);
}

void DebugMenuCar::PoseFromMovie() {
    const int frame = (m_niMovie == kTuningMovie ? kTuningFrame : m_niPoseFrame) / m_niFrameDivisor;
    PoseMenuCarFromMovie(m_movies, m_niMovie, frame, m_renders[0],
                         m_niMovie == 0 ? kFirstMovieLight : kOtherMovieLight);
}

// The pair's place moves even when there is no car to dress, so the panel still follows the keys.
// The next call that gets a record writes the three pairs into it, not just the one stepped, and
// the car catches up then.
void DebugMenuCar::DressUp(bool isUp) {
    m_pairs[m_niSelector] = StepPair(m_niSelector, m_pairs[m_niSelector], isUp);
    CarDispManager* cars = CarDispManager::GetInstance();
    DressUpRecord record;
    if (cars == nullptr || !cars->GetMenuCarDressUp(kMenuCar, record)) {
        return;
    }
    record.stickerGroup = m_pairs[kStickerPair].kind;
    record.stickerItem = m_pairs[kStickerPair].step;
    record.neonGroup = m_pairs[kPairA].kind;
    record.neonItem = m_pairs[kPairA].step;
    record.plateGroup = m_pairs[kPlatePair].kind;
    record.plateItem = m_pairs[kPlatePair].step;
    const int design = getDressUpPlateFrame(record.plateGroup, record.plateItem);
    // The neon step doubles as the plate colour, held to the frame's last colour: step 5 with 3
    // colours gives 2, and a frame with none gives 0.
    record.plateColor = std::min(m_pairs[kPairA].step, std::max(0, getPlateFrameColorNum(design) - 1));
    cars->SetMenuCarDressUp(kMenuCar, &record);
}

// The movie keys and the pose come before the check of the car display, so they work while a car
// loads; the car, part and dress-up keys are dropped until the load ends.
ModeId DebugMenuCar::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    const std::uint32_t pressed = words.pressed;
    m_niShownRender = 0;
    if ((pressed & kKeyMovieMode) != 0) {
        m_bMovieMode = !m_bMovieMode;
    }
    if (m_bMovieMode) {
        if ((pressed & kKeyNextMovie) != 0) {
            m_niMovie = (m_niMovie + 1) % m_movies.GetCount();
        }
        PoseFromMovie();
    }
    Game::MenuManager::Update();
    CarDispManager* cars = CarDispManager::GetInstance();
    if (cars == nullptr || cars->IsLoading()) {
        return kModeNone;
    }
    if (!m_bMovieMode) {
        if ((pressed & kKeyRemoveCar) != 0 && cars->IsMenuCarNoDraw(kMenuCar)) {
            cars->MenuCar_Remove(kMenuCar);
        }
        if ((pressed & kKeyNextCar) != 0) {
            // The index moves before the car is made: from the start, the first press makes car 1,
            // and the 44th comes back to car 0.
            m_niCarIndex = (m_niCarIndex + 1) % std::ssize(kCars);
            CarDispManager::MenuCarCreateParam param;
            param.carType = kCars[m_niCarIndex];
            cars->MenuCar_Create(kMenuCar, &param);
        }
    }
    // At most one of these acts per step, in this order: with Right and Up together, only the part
    // changes. Parts run from 0 to 105 and wrap, so Left from 0 applies 105.
    if ((pressed & DeveloperInput::kPadRight) != 0) {
        m_niPart = m_niPart >= kPartMost ? 0 : m_niPart + 1;
        cars->applyCarParts(kMenuCar, m_niPart, true);
    } else if ((pressed & DeveloperInput::kPadLeft) != 0) {
        m_niPart = m_niPart <= 0 ? kPartMost : m_niPart - 1;
        cars->applyCarParts(kMenuCar, m_niPart, true);
    } else if ((pressed & kKeySelector) != 0) {
        m_niSelector = (m_niSelector + 1) % kSelectorCount;
    } else if ((pressed & DeveloperInput::kPadUp) != 0) {
        DressUp(true);
    } else if ((pressed & DeveloperInput::kPadDown) != 0) {
        DressUp(false);
    }
    return kModeNone;
}

void DebugMenuCar::draw() {
    qoDrawBegin();
    qoDrawClear(qoClearAll);
    const TextureRender* render = Game::MenuManager::GetTextureRender(m_renders[m_niShownRender]);
    std::uint32_t texture = render != nullptr ? render->GetTextureIfDrawn() : TextureRender::kNone;
    const int backdrops = qoTextureGetCount(kTextureBank);
    // Until the render has been drawn, a backdrop stands in for its picture. The count is tested
    // first because it is the divisor below.
    if (texture == TextureRender::kNone && backdrops > 0) {
        texture = qoTextureGetIndex(kTextureBank, m_niShownRender % backdrops);
    }
    int width = 0;
    int height = 0;
    if (texture != TextureRender::kNone && qoTextureGetSize(texture, &width, &height) != 0) {
        Sys::Util::SpriteParam picture;
        // Flipped about its top edge, so that it stands from y 10 down.
        picture.position = {m_niShownRender == 0 ? 0.0f : static_cast<float>(kShownOffsetX),
                            10.0f + static_cast<float>(height), 1.0f};
        picture.width = static_cast<float>(width);
        picture.height = static_cast<float>(height);
        picture.scaleY = -1.0f;  // A render is upside down.
        picture.texture = texture;
        Sys::Util::SysSpriteDraw(picture, Game::kSceneScreen);
    }
    // No backdrop, no sprite.
    if (backdrops > 0) {
        const std::uint32_t backdrop = qoTextureGetIndex(kTextureBank, 0);
        if (qoTextureGetSize(backdrop, &width, &height) != 0) {
            Sys::Util::SpriteParam wall;
            // The negative scale draws upwards from the position: 512 high from y 523, the wall
            // covers y 11 to 523. A backdrop of 512 by 256 would get scales of 2 and -2.
            wall.position = {0.0f, 11.0f + static_cast<float>(kRenderHeight), 64.0f};
            wall.width = static_cast<float>(width);
            wall.height = static_cast<float>(height);
            wall.scaleX = static_cast<float>(kRenderWidth) / static_cast<float>(width);
            wall.scaleY = -static_cast<float>(kRenderHeight) / static_cast<float>(height);
            wall.texture = backdrop;
            Sys::Util::SysSpriteDraw(wall, Game::kSceneScreen);
        }
    }
    if (!ToolPage::QueuePanel(DescribePage(), ToolPage::kRightColumn)) {
        ToolPage::DrawPanel(DescribePage(), ToolPage::kRightColumn);
    }
    qoDrawEnd();
}

std::string DebugMenuCar::DescribePage() const {
    ToolPage page("MENU CAR");
    if (m_bMovieMode) {
        const std::string file = kMovieFiles[m_niMovie];
        // The number is shown from 1 and the file without its folders, as in "2 of 4  B091_8.MED".
        // A path without a slash is shown whole, because npos + 1 is 0.
        page.AddRow("MOVIE",
                    std::to_string(m_niMovie + 1) + " of " + std::to_string(kMovieFiles.size()) + "  " +
                        file.substr(file.find_last_of('/') + 1),
                    false);
    } else {
        const int car = kCars[m_niCarIndex];
        const char* name = getCarIdName(car);
        page.AddRow("FREE CAR", std::to_string(car) + "  " + (name != nullptr ? name : ""), false);
    }
    page.AddRow("PART", std::to_string(m_niPart), false);
    for (int selector = 0; selector < kSelectorCount; ++selector) {
        const PairPlace& place = m_pairs[selector];
        page.AddRow(kPairNames[selector], "kind " + std::to_string(place.kind) + ", step " + std::to_string(place.step),
                    selector == m_niSelector);
    }
    return page.GetText();
}

}  // namespace Mode
