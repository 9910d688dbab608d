/*
 * Renders cars into textures and pastes the pictures into the movies of registered layouts.
 * startLoad() starts reading the motion files, and once isLoading() is false setData() turns them
 * into cameras and car poses. Pages then create a render target and a menu car, register their
 * layout and pick a motion, which clears m_bDrawn. service() drives draw(), which sets up the
 * scene in one pass and pastes the texture in that pass or a later one, when it has been drawn.
 * The last functions turn a card image into such a car.
 */
#include "APP/Terminal/Framework/Car2D.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "APP/Game/Menu/CarListManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/MgCardWrapper.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/Widgets.h"
#include "engine/qo.h"

namespace tlayout {
namespace {

// The position in this table is the motion number. poseSlot() adds a slot's offset to the chosen
// motion, so neighbouring entries belong together and their order must not change.
constexpr const char* kMotionFiles[kMotionCount] = {
    "sim:/data/Flash/MOTION/TuningRotationHeight01.MED",
    "sim:/data/Flash/MOTION/TuningRotationHeight02.MED",
    "sim:/data/Flash/MOTION/TuningRotationHeight03.MED",
    "sim:/data/Flash/MOTION/TuningRotationHeight04.MED",
    "sim:/data/Flash/MOTION/DressUpRotationHeight01.MED",
    "sim:/data/Flash/MOTION/DressUpRotationHeight02.MED",
    "sim:/data/Flash/MOTION/DressUpRotationHeight03.MED",
    "sim:/data/Flash/MOTION/DressUpRotationHeight04.MED",
    "sim:/data/Flash/MOTION/ca_mot_etc.MED",
    "sim:/data/Flash/MOTION/CamaroParts.MED",
    "sim:/data/Flash/MOTION/ca_mot_bonnet.MED",
    "sim:/data/Flash/MOTION/ca_mot_bonnet.MED",
};

// The car list's view: frame 25 of the fourth dress-up flight.
constexpr int kCarListMotion = 7;
constexpr int kCarListFrame = 25;
// Used when neither the frame nor its camera set has a focal length.
constexpr float kDefaultFov = 48.0f;

// Models that stand too high in the flights' frame and are lowered while a page asks for it.
struct HeightRow {
    int model;
    float lower;
};
constexpr HeightRow kHeightRows[] = {{39, 1.5f}, {59, 5.0f}, {60, 5.0f}};

}  // namespace

bool isCarDispReady() {
    CarDispManager* cars = CarDispManager::GetInstance();
    // A missing manager counts as ready, so a page that polls this goes on instead of waiting
    // without end.
    const bool loading = cars != nullptr && cars->IsLoading();
    Sys::Printf(Sys::kLogInfoT, "CarDispManager::IsLoading() ret %d\n", loading ? 1 : 0);
    return !loading;
}

CCar2D::CCar2D() {
    for (Sys::File::Handle& handle : m_handles) {
        Sys::File::InitHandle(handle);
    }
    clearWork();
}

CCar2D::~CCar2D() {
    for (Sys::File::Handle& handle : m_handles) {
        // The loads were started on handles that this object owns, so each one has to finish
        // before its data is freed and the handles go away.
        while (Sys::File::IsLoading(handle)) {
            std::this_thread::yield();
        }
        Sys::File::FreeData(handle);
    }
}

// Drops what was parsed from the files and rewinds to frame 0. The file handles are left alone.
void CCar2D::clearWork() {
    for (int motion = 0; motion < kMotionCount; ++motion) {
        releaseEventSceneCarData(m_carData[motion]);
        releaseMovieData(m_movieData[motion]);
        releaseMovieCameraMatrices(m_cameras[motion]);
        m_loaded[motion] = false;
    }
    m_sFrame = 0;
}

void CCar2D::startLoad() {
    Sys::Printf(Sys::kLogInfoT, "CCar2D::startLoad())\n");
    clearWork();
    for (int motion = 0; motion < kMotionCount; ++motion) {
        Sys::File::Load(kMotionFiles[motion], m_handles[motion], nullptr, 16);
    }
}

bool CCar2D::isLoading() const {
    return std::any_of(m_handles.begin(), m_handles.end(),
                       [](const Sys::File::Handle& handle) { return Sys::File::IsLoading(handle); });
}

// Call this after startLoad(), once isLoading() is false. A file that is absent or cannot be
// parsed costs just its own motion: hasMotion() then reports it as unusable, and the loop goes on
// with the others.
void CCar2D::setData() {
    Sys::Printf(Sys::kLogInfoT, "CCar2D::setData()\n");
    for (int motion = 0; motion < kMotionCount; ++motion) {
        Sys::File::Handle& handle = m_handles[motion];
        m_loaded[motion] = handle.data != nullptr && loadMovieData(m_movieData[motion], handle.GetBytes());
        // The raw bytes are released whether or not parsing worked, since what follows reads the
        // parsed movie data.
        Sys::File::FreeData(handle);
        if (!m_loaded[motion]) {
            Sys::Printf(Sys::kLogErrorT, "CCar2D::setData() %s cannot be read: its pictures stay empty\n",
                        kMotionFiles[motion]);
            continue;
        }
        buildMovieCameraMatrices(m_cameras[motion], m_movieData[motion]);
        setEventCarDataFromMovie(m_carData[motion], m_movieData[motion], 0);
    }
    const SceneMovieCameraSet& cameras = m_cameras[kCarListMotion];
    const EventSceneCarData& cars = m_carData[kCarListMotion];
    // Frame 25 is indexed directly, so both lists need at least 26 entries. Otherwise the car
    // list's camera and pose are not set.
    if (m_loaded[kCarListMotion] && static_cast<int>(cameras.frames.size()) > kCarListFrame &&
        static_cast<int>(cars.disp.size()) > kCarListFrame && !cars.effect.empty()) {
        Game::CarListManager::SetCamera(cameras.frames[kCarListFrame].matrix);
        Game::CarListManager::SetPose(cars.disp[kCarListFrame], cars.effect[0]);
    }
}

void CCar2D::mkTexRender() {
    TextureRender::Param param;
    TextureRender::InitParam(param);
    param.texture = kCarPictureTexture;
    param.width = 1360;
    param.height = 768;
    param.referenceWidth = 2720;
    param.referenceHeight = 1530;
    param.fov = kDefaultFov;
    param.clearColor = {0.8f, 0.8f, 0.8f, 0.0f};
    // release() uses this index to remove the target again; a negative value means that there is
    // none.
    m_niRender = Game::MenuManager::CreateTextureRender(param);
    Sys::Printf(Sys::kLogInfoT, "mkTexRender() %d\n", m_niRender);
}

void CCar2D::removeTexRender(int slot) {
    // Render targets are numbered from 0 and car slots from kFirstViewMenuCar, so the difference
    // turns one into the other, as it does in draw().
    Game::MenuManager::RemoveTextureRender(slot - kFirstViewMenuCar);
}

void CCar2D::mkMenuCar(std::uint16_t slot, const CarDispManager::MenuCarCreateParam& param, int heightFlag) {
    Sys::Printf(Sys::kLogInfoT, "CCar2D::mkMenuCar [%d][%d]\n", slot, 1);
    if (CarDispManager* cars = CarDispManager::GetInstance(); cars != nullptr) {
        // The slot is emptied first so that the new car replaces the old one. The height flag is
        // one value for the whole view, so the last call decides it for all slots.
        cars->MenuCar_Remove(slot);
        cars->MenuCar_Create(slot, &param);
    }
    m_niHeightFlag = heightFlag;
}

void CCar2D::mkMenuCars(const std::vector<MenuCarEntry>& entries, int heightFlag) {
    Sys::Printf(Sys::kLogInfoT, "CCar2D::mkMenuCars()\n");
    for (const MenuCarEntry& entry : entries) {
        mkMenuCar(entry.slot, entry.param, heightFlag);
    }
}

void CCar2D::removeMenuCar(std::uint16_t slot) {
    if (CarDispManager* cars = CarDispManager::GetInstance(); cars != nullptr) {
        cars->MenuCar_Remove(slot);
    }
}

void CCar2D::regist(CTLayoutBasic* layout, std::vector<TexNameId> pictures) {
    // The layout is kept as a plain pointer and has to be unregistered before it is destroyed.
    // Duplicates are not merged, and unregist() removes the first match.
    m_vecIdentifiers.push_back({layout, std::move(pictures)});
    Sys::Printf(Sys::kLogInfoT, "car2D::regist() m_vecIdentifiers size() [%zu]\n", m_vecIdentifiers.size());
}

void CCar2D::unregist(const CTLayoutBasic* layout) {
    const auto found = std::find_if(m_vecIdentifiers.begin(), m_vecIdentifiers.end(),
                                    [layout](const Registration& entry) { return entry.layout == layout; });
    if (found != m_vecIdentifiers.end()) {
        m_vecIdentifiers.erase(found);
    }
}

void CCar2D::eraseIdentifier(std::size_t position) {
    if (position < m_vecIdentifiers.size()) {
        m_vecIdentifiers.erase(m_vecIdentifiers.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

bool CCar2D::isRegistered(const CTLayoutBasic* layout) const {
    return std::any_of(m_vecIdentifiers.begin(), m_vecIdentifiers.end(),
                       [layout](const Registration& entry) { return entry.layout == layout; });
}

bool CCar2D::hasMotion(int motion) const {
    // The range test comes first because the arrays are indexed with the motion. The frame count
    // above 0 is what lets addFrame() divide by it.
    return motion >= 0 && motion < kMotionCount && m_loaded[motion] && m_cameras[motion].frameCount > 0;
}

void CCar2D::setMotion(int motion) {
    m_niMotion = motion;
    // Clearing the flag asks draw() for a new picture.
    m_bDrawn = 0;
}

void CCar2D::setDrawSlots(int motion, const std::vector<std::uint16_t>& slots) {
    // New slots go in front of those still waiting, so two requests before a paste are served
    // together. The list is emptied when a picture has been pasted.
    m_drawSlots.insert(m_drawSlots.begin(), slots.begin(), slots.end());
    m_bDrawn = 0;
    m_niMotion = motion;
}

// Moves the frame in a ring but does not ask for a new picture; that takes setMotion() or
// setDrawSlots().
void CCar2D::addFrame(std::int16_t step) {
    if (!hasMotion(m_niMotion)) {
        return;
    }
    const int count = m_cameras[m_niMotion].frameCount;
    int frame = (m_sFrame + step) % count;
    // The remainder keeps the sign in C++: from frame 2 a step of -5 over 10 frames gives -3,
    // which becomes frame 7.
    if (frame < 0) {
        frame += count;
    }
    m_sFrame = static_cast<std::int16_t>(frame);
}

int CCar2D::getFrameSize() const {
    // This is the last frame's index, not the count: 60 frames give 59, and an unusable motion
    // gives 0.
    const int size = hasMotion(m_niMotion) ? m_cameras[m_niMotion].frameCount - 1 : 0;
    Sys::Printf(Sys::kLogInfoT, "CCar2D::getFrameSize() [%d]\n", size);
    return size;
}

void CCar2D::poseSlot(int slot) {
    Game::MenuManager::MenuManager* manager = Game::MenuManager::GetInstance();
    // Each further slot takes the next motion: with motion 4 chosen, the slot after
    // kFirstViewMenuCar is posed from motion 5, while the camera stays that of motion 4.
    const int motion = slot - kFirstViewMenuCar + m_niMotion;
    if (manager == nullptr || !hasMotion(motion)) {
        return;
    }
    const EventSceneCarData& cars = m_carData[motion];
    if (cars.disp.empty() || cars.effect.empty()) {
        return;
    }
    const std::size_t frame = std::min<std::size_t>(static_cast<std::size_t>(m_sFrame), cars.disp.size() - 1);
    // A copy, so that lowering the body does not change the stored pose and add up over repeated
    // draws.
    rk::SInfoCarDisp pose = cars.disp[frame];
    if (m_niHeightFlag != 0) {
        for (const HeightRow& row : kHeightRows) {
            if (row.model == m_niCarModel) {
                pose.body.t.y -= row.lower;
            }
        }
    }
    const rk::SInfoCarEffect& effect = cars.effect[std::min(frame, cars.effect.size() - 1)];
    Game::MenuManager::SetCarPose(*manager, slot - kFirstViewMenuCar, 0, slot, &pose, &effect);
}

// Works in two stages that may fall into different calls. A cleared m_bDrawn sets camera, light
// and pose and raises m_bPasting; from then on each call tries to paste until a picture is there.
void CCar2D::draw() {
    Game::MenuManager::MenuManager* manager = Game::MenuManager::GetInstance();
    if (m_bDrawn == 0 && manager != nullptr && hasMotion(m_niMotion)) {
        const SceneMovieCameraSet& cameras = m_cameras[m_niMotion];
        const SceneMovieCameraFrame& frame =
            cameras.frames[std::min<std::size_t>(static_cast<std::size_t>(m_sFrame), cameras.frames.size() - 1)];
        const float focal = frame.focalLength != 0.0f ? frame.focalLength : cameras.GetDefaultFocalLength();
        // The angle of view in degrees: an aperture of 1 and a focal length of 25.4 give 2 *
        // atan(0.5), about 53.1. The test for 0 prevents a division by zero.
        const float fov =
            focal != 0.0f ? 2.0f * std::atan(25.4f * cameras.GetFilmAperture() / (2.0f * focal)) * 180.0f / 3.1415927f
                          : kDefaultFov;
        Game::MenuManager::Light light = Game::MenuManager::DefaultLight();
        // The x part follows the camera matrix, so the light shifts with the view while y and z
        // stay fixed.
        light.direction = {frame.matrix.m[2][0] * 0.4004f, 1.6f, -0.4f, 0.0f};
        // The scene takes a light's direction and its ambient colour.
        light.ambient = {0.45f, 0.45f, 0.45f, light.ambient.w};
        // Works on a copy, so the default slot does not enter m_drawSlots. That list stays empty,
        // and the paste below then accepts pictures of any slot.
        std::vector<std::uint16_t> slots = m_drawSlots;
        if (slots.empty()) {
            slots.push_back(kFirstViewMenuCar);
        }
        for (const std::uint16_t slot : slots) {
            const int render = slot - kFirstViewMenuCar;
            Game::MenuManager::SetCamera(*manager, render, frame.matrix);
            Game::MenuManager::SetFov(*manager, render, fov);
            Game::MenuManager::SetLight(*manager, render, light);
        }
        for (const std::uint16_t slot : slots) {
            poseSlot(slot);
        }
        m_bPasting = true;
    }
    // Set even when nothing could be drawn: a request without a usable motion is dropped and not
    // tried again on the next call.
    if (m_bDrawn == 0) {
        m_bDrawn = 1;
    }
    if (!m_bPasting) {
        return;
    }
    // The render is drawn a frame or more later: paste once it has been.
    bool pasted = false;
    for (Registration& entry : m_vecIdentifiers) {
        for (const TexNameId& picture : entry.pictures) {
            if (!m_drawSlots.empty() &&
                std::find(m_drawSlots.begin(), m_drawSlots.end(), picture.slot) == m_drawSlots.end()) {
                continue;
            }
            TextureRender* render = Game::MenuManager::GetTextureRender(picture.slot - kFirstViewMenuCar);
            const std::uint32_t texture = render != nullptr ? render->GetTextureIfDrawn() : TextureRender::kNone;
            // This picture is not drawn yet, so the rest of this layout's pictures are left and
            // the next layout is tried.
            if (texture == TextureRender::kNone) {
                break;
            }
            entry.layout->getMovie().SetImage(picture.image, texture);
            pasted = true;
        }
    }
    // If nothing was pasted, m_bPasting and the slots stay as they are and the next call tries
    // again.
    if (pasted) {
        m_bPasting = false;
        m_drawSlots.clear();
    }
}

void CCar2D::service() {
    // Without a registered layout there is nowhere to paste, so a request waits until one is
    // registered.
    if (!m_vecIdentifiers.empty()) {
        draw();
    }
}

// Ends the view's work. m_bDrawn is set to 1 so that draw() stays idle until a motion is chosen
// again, and m_niRender goes to -1 so that a second call does not remove the target twice.
void CCar2D::release() {
    m_drawSlots.clear();
    m_vecIdentifiers.clear();
    Sys::Printf(Sys::kLogInfoT, "CCar2D::release() m_vecIdentifiers size [%zu]\n", m_vecIdentifiers.size());
    if (CarDispManager* cars = CarDispManager::GetInstance();
        cars != nullptr && cars->IsMenuCarNoDraw(kFirstViewMenuCar)) {
        cars->MenuCar_Remove(kFirstViewMenuCar);
    }
    clearWork();
    if (m_niRender >= 0) {
        Game::MenuManager::RemoveTextureRender(m_niRender);
        m_niRender = -1;
    }
    m_bDrawn = 1;
    m_bPasting = false;
}

void makeMCardCar(k529::protobuf::Car& car, std::span<const std::uint8_t> image, Q7pCarRecord& record,
                  const k529::protobuf::LoadUserResponse& user, bool withTeam) {
    // Team data is used when the caller wants it and the user has a team name; this one flag
    // controls both the conversion and the fields set at the end.
    const bool team = withTeam && user.has_team_name();
    Q7p2Q8CarRecord converted;
    readQ7pCarRecord(image, record);
    // The take-over gives the sticker to the cars that may wear it; the picture shows the car as it will be.
    convertQ7pCar(record, converted, record.name, team);
    car.Clear();
    makeSuccessionCar(car, converted);
    if (team) {
        constexpr std::uint32_t kFirstModelWithoutSticker = 6;
        constexpr std::uint32_t kLastModelWithoutSticker = 7;
        // Reads the model that makeSuccessionCar() has filled in, so it has to come after that
        // call. Models 6 and 7 get no sticker, 5 and 8 can have one; the team's id, name and font
        // are set either way.
        const bool hasPlace = car.model() < kFirstModelWithoutSticker || car.model() > kLastModelWithoutSticker;
        car.set_team_sticker(converted.teamSticker && hasPlace);
        car.set_team_id(user.team_id());
        car.set_team_name(user.team_name());
        car.set_team_sticker_font(user.team_sticker_font());
    }
}

// Reads the card image into the caller's record, builds a car from it and puts that into the given
// slot with the height correction off.
bool mkMenuCarAtMCard(std::span<const std::uint8_t> image, CCar2D& view, std::uint16_t slot, Q7pCarRecord& record,
                      const k529::protobuf::LoadUserResponse& user, bool withTeam) {
    k529::protobuf::Car car;
    makeMCardCar(car, image, record, user, withTeam);
    MenuCarEntry entry;
    entry.slot = slot;
    entry.param.setParamProCar(car, true, true);
    view.mkMenuCars({entry}, 0);
    return true;
}

}  // namespace tlayout
