/*
 * Loads a layout movie, edits its script variables by key and, in the larger sample, poses cars in
 * texture renders and puts one of those renders into the movie. A sample's init() starts the
 * loads, wait() polls them and calls ShowLayout() once they have ended, and Step() hands each
 * frame's keys to StepKeys(), whose exit result ends the sample. The selected variable, the edit
 * value and the picture state are statics, so they carry over from one visit to the next, while
 * the layout, renders and movie belong to the single visit.
 */
#include "APP/Mode/Debug/Card/LayoutSamples.h"

#include <cstdint>

#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Support/Debug.h"

namespace Mode {
namespace {

constexpr char kTextKey[] = "text_tabbtn01";
constexpr char kNative[] = "cppFunc";
constexpr char kScrollVariable[] = "sel_select00";
constexpr char kProbedImage[] = "cmn_csci_000_00.tga";
constexpr char kCarPicture[] = "c051_05_carinfo_car_dummy00.tga";
// The scroll goes by right and left; the pad's own up and down belong to the probe that logs
// texture data.
constexpr std::uint32_t kScrollUp = DeveloperInput::kPadRight;
constexpr std::uint32_t kScrollDown = DeveloperInput::kPadLeft;
constexpr std::uint32_t kProbeKeys = DeveloperInput::kPadUp | DeveloperInput::kPadDown;
constexpr int kRenderWidth = 1360;
constexpr int kRenderHeight = 768;
constexpr float kRenderFov = 48.0f;
constexpr std::size_t kMovieAlignment = 16;

void Log(const char* format, auto... values) {
    Sys::Printf(Sys::kLogInfoT, format, values...);
}

}  // namespace

// ---- LayoutSample ---------------------------------------------------------------------------------------------------

LayoutSample::LayoutSample(const char* name, std::span<const char* const> variables, std::int16_t& selected,
                           std::int16_t& edit, ProbeLines probe)
    : m_name(name), m_variables(variables), m_rSelected(selected), m_rEdit(edit), m_probe(probe) {
    m_flash.DestroyContent();
}

void LayoutSample::CppFunc(ostrel::VM& vm) {
    const ostrel::Value value = ostrel::Context::get_argument(vm, 1);
    // Any other kind of value ends the call with a report and no pushed result. An integer 4
    // passes, is logged and returns 5.
    if (value.kind != ostrel::Value::Kind::Integer && value.kind != ostrel::Value::Kind::Float) {
        ostrel::report_argument_error(kNative, "int", "index", 1);
        return;
    }
    Log("...call cppFunc() %d", value.as_int());
    ostrel::Context::push_result(vm, ostrel::Value(static_cast<ostrel::si32>(value.as_int() + 1)));
}

void LayoutSample::StartLayout() {
    m_flash.SetNames(m_name);
    m_data.CreateFromFlash(&m_flash);
    m_data.Update();
}

void LayoutSample::ShowLayout() {
    m_flash.SetUpdateEnable(true);
    m_flash.SetDrawEnable(true);
    m_data.Update();
    AddMenuLayoutText(kTextKey, "bbbbb");
    // The native is registered on the content itself, so a movie without content goes without it.
    // Both wait() methods call this only after the layout has stopped loading.
    if (ostrel::Content* content = m_flash.GetContent()) {
        content->register_native(kNative, &LayoutSample::CppFunc, 1);
    }
}

void LayoutSample::ReleaseLayout() {
    m_data.Release();
    m_data.Update();
}

void LayoutSample::draw() {
    Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    Sys::Flash::Update();
    // The callback captures this, so the sample has to stay alive until the callback has run or
    // been dropped.
    Sys::Render::PushDrawCallback(Game::kSceneScreen, [this] { m_data.Draw(); });
}

int LayoutSample::ReadVariable(const char* name) const {
    return m_flash.GetVariable(name).as_int();
}

// Serves one action per frame: the branches exclude each other and the earlier one wins, so next
// beats raise and write beats text. The exit chord returns before the layout data is updated.
ModeId LayoutSample::StepKeys(const PadWords& words) {
    const int count = static_cast<int>(m_variables.size());
    const char* selected = m_variables[static_cast<std::size_t>(m_rSelected)];
    // The marker 99 is swapped for the variable's current value before any key is looked at, so a
    // write never sends the marker in place of that value.
    if (m_rEdit == kTakeValue) {
        m_rEdit = static_cast<std::int16_t>(ReadVariable(selected));
    }
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    const std::uint32_t pressed = words.pressed;
    if ((pressed & (kKeyNext | kKeyPrevious)) != 0) {
        // Previous adds count - 1 instead of subtracting, which keeps the remainder from going
        // negative: with 5 variables, index 0 becomes (0 + 4) % 5 = 4. Next wins when both are
        // pressed.
        const int step = (pressed & kKeyNext) != 0 ? 1 : count - 1;
        m_rSelected = static_cast<std::int16_t>((m_rSelected + step) % count);
        m_rEdit = static_cast<std::int16_t>(ReadVariable(m_variables[static_cast<std::size_t>(m_rSelected)]));
    } else if ((pressed & kKeyRaise) != 0) {
        // Raising 98 gives 99, which the next frame replaces by the variable's value; only an edit
        // value still at 99 or above wraps to 0.
        m_rEdit = static_cast<std::int16_t>(m_rEdit >= kTakeValue ? 0 : m_rEdit + 1);
    } else if ((pressed & kKeyLower) != 0) {
        // Lowering stops at 0, and a negative value taken from the movie jumps to 0 as well.
        m_rEdit = static_cast<std::int16_t>(m_rEdit > 0 ? m_rEdit - 1 : 0);
    } else if ((pressed & kKeyWrite) != 0) {
        m_flash.SetVariable(selected, ostrel::Value(static_cast<ostrel::si32>(m_rEdit)));
    } else if ((pressed & kKeyText) != 0) {
        AddMenuLayoutText(kTextKey, "aaaaaa");
    } else if ((pressed & (kScrollUp | kScrollDown)) != 0) {
        // Up moves only a scroll at the top or before it; down moves any other.
        const int scroll = ReadVariable(kScrollVariable);
        // From 0, right sets 1 and a second right does nothing because 1 is above 0; left then
        // brings 1 back to 0. From -1 both directions work, to 0 and to -2.
        if ((pressed & kScrollUp) != 0 && scroll <= 0) {
            m_flash.SetVariable(kScrollVariable, ostrel::Value(static_cast<ostrel::si32>(scroll + 1)));
        } else if ((pressed & kScrollDown) != 0 && scroll != 0) {
            m_flash.SetVariable(kScrollVariable, ostrel::Value(static_cast<ostrel::si32>(scroll - 1)));
        }
    } else if ((pressed & kProbeKeys) != 0) {
        const std::span<std::uint32_t> textures =
            m_flash.IsCreated() ? m_flash.GetTextureTable() : std::span<std::uint32_t>();
        // The table may hold fewer than two textures, or be empty for a movie not yet created; 0
        // is logged then. The 32-bit entry is widened to pointer size for the %p of the probe
        // line.
        const std::uintptr_t second = textures.size() > 1 ? textures[1] : 0;
        Log(m_probe.texture, reinterpret_cast<const void*>(second));
        Log(m_probe.imageIndex, m_flash.IsCreated() ? GetMovieImageIndex(m_flash.GetDocument(), kProbedImage) : -1);
    }
    m_data.Update();
    return kModeNone;
}

// ---- CModeSample2 ---------------------------------------------------------------------------------------------------

CModeSample2::CModeSample2()
    : LayoutSample("TERMINAL/C021_00_BG00", kVariables, s_nsSelected, s_nsEdit,
                   {"ModeSample2(1) %p", "ModeSample2(2) %d"}) {}

void CModeSample2::init() {
    StartLayout();
    MenuSceneInit();
    Sys::Font::Load(kFont);
}

bool CModeSample2::wait() {
    // The font advances only through this Update(), so it has to be called while the load runs.
    // Even the call that completes it returns false, and the other loads are looked at from the
    // next call on.
    if (Sys::Font::IsLoading(kFont)) {
        Sys::Font::Update();
        Log("MenuTTerminal::wait() %d", Sys::Font::IsLoaded(kFont) ? 1 : 0);
        return false;
    }
    if (IsMenuSceneLoading() || m_data.IsLoading()) {
        return false;
    }
    ShowLayout();
    m_flash.SetVariable("set_source_num", ostrel::Value(static_cast<ostrel::si32>(0)));
    m_flash.SetVariable("btn_states", ostrel::Value("1:3,2:4,3:4,4:4,5:3,6:1,7:1,8:1,9:1"));
    return true;
}

void CModeSample2::term() {
    Sys::Font::Unload(kFont);
    ReleaseLayout();
    MenuSceneTerm();
}

ModeId CModeSample2::Step(const PadWords& words) {
    MenuSceneUpdate();
    return StepKeys(words);
}

// ---- CModeSample2D --------------------------------------------------------------------------------------------------

CModeSample2D::CModeSample2D()
    : LayoutSample("TERMINAL/C051_05_CARSELECT00", kVariables, s_nsSelected, s_nsEdit,
                   {"ModeSample2D(1) %p", "ModeSample2D(2) %d"}) {}

void CModeSample2D::init() {
    StartLayout();
    for (EventSceneCarData& cars : m_cars) {
        releaseEventSceneCarData(cars);
    }
    GameInfo& info = GameInfo::GetInstance();
    for (int slot = 0; slot < kCars; ++slot) {
        info.SetCarID(slot, kCarIds[static_cast<std::size_t>(slot)]);
    }
    Game::MenuManager::Initialize();
    for (int car = 0; car < kCars; ++car) {
        TextureRender::Param param;
        TextureRender::InitParam(param);
        // Each render gets a texture number of its own, counted up from the first: car 3 uses
        // 0x51000003.
        param.texture = kFirstRenderTexture + static_cast<std::uint32_t>(car);
        param.width = kRenderWidth;
        param.height = kRenderHeight;
        param.fov = kRenderFov;
        m_renders[static_cast<std::size_t>(car)] = Game::MenuManager::CreateTextureRender(param);
    }
    Sys::File::Load(kMovieFile, m_movieFile, nullptr, kMovieAlignment);
}

bool CModeSample2D::wait() {
    if (Game::MenuManager::IsLoading() != 0 || m_data.IsLoading() || Sys::File::IsLoading(m_movieFile)) {
        return false;
    }
    // A missing file and unreadable data both end as m_bMovie == false. The mode still starts
    // then, with the layout shown and PoseCars() doing nothing.
    m_bMovie = m_movieFile.data != nullptr && loadMovieData(m_movie, m_movieFile.GetBytes());
    if (m_bMovie) {
        buildMovieCameraMatrices(m_cameras, m_movie);
        for (int car = 0; car < kCars; ++car) {
            setEventCarDataFromMovie(m_cars[static_cast<std::size_t>(car)], m_movie, car);
        }
    } else {
        Sys::Printf(Sys::kLogError, "ModeSample2D: %s cannot be read, the cars are not posed\n", kMovieFile);
    }
    // The file buffer is given back whether or not the movie could be read, so nothing after this
    // may read from it.
    Sys::File::FreeData(m_movieFile);
    ShowLayout();
    return true;
}

void CModeSample2D::term() {
    ReleaseLayout();
    releaseMovieCameraMatrices(m_cameras);
    for (EventSceneCarData& cars : m_cars) {
        releaseEventSceneCarData(cars);
    }
    releaseMovieData(m_movie);
    m_bMovie = false;
    Game::MenuManager::Finalize();
}

ModeId CModeSample2D::Step(const PadWords& words) {
    // These are rewritten before the keys are handled, so a value the developer writes into
    // "movieclip_event" lasts only until the next Step().
    m_flash.SetVariable("btn_states", ostrel::Value("0:0,1:0"));
    m_flash.SetVariable("movieclip_event", ostrel::Value("0"));
    m_flash.SetVariable("sel_select01", ostrel::Value(static_cast<ostrel::si32>(-1)));
    if (StepKeys(words) != kModeNone) {
        return kModeDebugMenu;
    }
    StepPicture();
    PoseCars();
    Game::MenuManager::Update();
    Game::MenuManager::Update();
    return kModeNone;
}

// Moves the picture state forward only: waiting until the first render is drawn and the picture is
// found, shown while the render stays drawn, then done. Nothing here leads back to waiting.
void CModeSample2D::StepPicture() {
    const TextureRender* render = Game::MenuManager::GetTextureRender(m_renders[0]);
    const int image = m_flash.IsCreated() ? GetMovieImageIndex(m_flash.GetDocument(), kCarPicture) : -1;
    const bool drawn = render != nullptr && render->GetState() == TextureRender::State::Drawn;
    if (s_niImageState == kImageWaiting && drawn && image >= 0) {
        const std::span<std::uint32_t> textures = m_flash.GetTextureTable();
        // The span refers to the movie's own table, so the assignment changes what the movie
        // draws. An index beyond the table leaves the state waiting and is tried again next frame.
        if (static_cast<std::size_t>(image) < textures.size()) {
            textures[static_cast<std::size_t>(image)] = render->GetTextureIfDrawn();
            s_niImageState = kImageShown;
        }
    } else if (s_niImageState == kImageShown) {
        Log("ModeSample2D(3) %d", image);
        if (!drawn) {
            s_niImageState = kImageDone;
        }
    }
}

void CModeSample2D::PoseCars() {
    Game::MenuManager::MenuManager* manager = Game::MenuManager::GetInstance();
    // Frame 31 must exist, so a flight of fewer than 32 camera frames poses no car.
    if (manager == nullptr || !m_bMovie || static_cast<int>(m_cameras.frames.size()) <= kPoseFrame) {
        return;
    }
    // The flight's own camera at the frame: the cars as the flight sees them.
    const qoMatrix& view = m_cameras.frames[kPoseFrame].matrix;
    for (int car = 0; car < kCars; ++car) {
        const EventSceneCarData& data = m_cars[static_cast<std::size_t>(car)];
        const int render = m_renders[static_cast<std::size_t>(car)];
        Game::MenuManager::SetCamera(*manager, render, view);
        if (static_cast<int>(data.disp.size()) > kPoseFrame && !data.effect.empty()) {
            const std::size_t frame = static_cast<std::size_t>(kPoseFrame);
            // The effect list may be shorter than the poses, and its last entry then serves: with
            // 10 effects, min(31, 9) picks entry 9. Both pointers lead into m_cars, which term()
            // releases.
            Game::MenuManager::SetCarPose(*manager, render, 0, car, &data.disp[frame],
                                          &data.effect[std::min(frame, data.effect.size() - 1)]);
        }
    }
}

}  // namespace Mode
