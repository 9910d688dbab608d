/*
 * Runs a developer mode in which layout scripts load movies into stacked layers and play them. The
 * constructor prepares the game data, the script list and the draw hook, while init, wait and term
 * handle the fonts. Each Step moves the phase on and, while running, steps the script, updates the
 * layers and reads the keys, in that order, so a script chosen with Enter runs its first line in
 * the next frame. Script and viewer work on the same layer sets. After the exit chord one frame
 * releases everything and the next one names the following mode.
 */
#include "APP/Mode/Debug/LayoutViewer/DebugLayoutViewer.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/Mode/Menu/Common/ScriptHost.h"
#include "APP/Shader/Shader.h"
#include "APP/System/File/Listing.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

// The log spells the viewer's name so.
constexpr const char* kName = "DebugLayoutViewr";
constexpr int kFonts[] = {3, 13, 14, 15, 16, 17};
// The same ids as kFonts, with 3 last; a font added to one list has to go into the other, or term
// leaves it loaded.
constexpr int kUnloadOrder[] = {13, 14, 15, 16, 17, 3};
constexpr int kMenuTextureBanks[] = {90, 91, 92};
constexpr std::size_t kMaxScriptName = 255;  ///< Bytes.
/// The tuning that the movies' car pages show.
constexpr int kViewerPower = 22;
constexpr int kViewerHandling = 10;

/// Decide ends a select, cancel cuts an out short; the viewer leaves these alone.
constexpr std::uint32_t kKeysOfScripts = DeveloperInput::kPadChordHold | DeveloperInput::kPadCancel | 0x0008;

bool Pressed(const PadWords& words, std::uint32_t key) {
    return (words.pressed & key) != 0;
}

bool Repeated(const PadWords& words, std::uint32_t key) {
    return (words.repeat & key) != 0;
}

}  // namespace

DebugLayoutViewer::DebugLayoutViewer() {
    for (const int bank : kMenuTextureBanks) {
        qoTextureReleaseBank(bank);
    }
    GameInfo& game = GameInfo::GetInstance();
    game.SetDefault();
    game.SetSceneFlags(0);
    SettingInfo tuning = game.GetUserData().tuning;
    tuning.power = kViewerPower;
    tuning.handling = kViewerHandling;
    game.SetClassInfo(tuning);
    // Read only after SetClassInfo, so writing the whole record back keeps whatever that call
    // changed in it.
    UserData user = game.GetUserData();
    user.cardPlay = true;
    game.SetUserData(user);
    ResetMenuLayoutText();
    ReadScriptList();
    // The page shows only while no script runs. The hook looks at the state at each draw, so the
    // list comes back by itself when a script ends.
    m_layers.SetHook([this] {
        if (m_script.GetState() == LayoutViewerScript::kStateNone) {
            ToolPage::DrawPanel(DescribePage());
        }
    });
    m_layers.RegistHookOnly();
}

DebugLayoutViewer::~DebugLayoutViewer() {
    // The layer manager may still hold draws that point to this viewer and its movies; they have
    // to go before the members are destroyed.
    LayoutLayerMgr::GetInstance().Clear();
}

void DebugLayoutViewer::init() {
    LogLifeCycle(LifeStep::Init, kName);
    for (const int font : kFonts) {
        Sys::Font::Load(font);
    }
}

bool DebugLayoutViewer::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    const auto anyLoading = [] {
        for (const int font : kFonts) {
            if (Sys::Font::IsLoading(font)) {
                return true;
            }
        }
        return false;
    };
    if (!anyLoading()) {
        return true;
    }
    Sys::Font::Update();
    return !anyLoading();
}

void DebugLayoutViewer::term() {
    LogLifeCycle(LifeStep::Term, kName);
    for (const int font : kUnloadOrder) {
        Sys::Font::Unload(font);
    }
}

// A name is cut at its last dot, so "a.b.txt" becomes "a.b"; LayoutViewerScript::Load puts the
// folder and ".txt" back around it. The cursor is left alone and may lie past the end of a shorter
// list.
void DebugLayoutViewer::ReadScriptList() {
    m_scripts.clear();
    for (const std::string& file : Sys::File::List(std::string(LayoutViewerScript::kFolder) + "*.txt")) {
        std::string name = file.substr(0, file.rfind('.'));
        name.resize(std::min(name.size(), kMaxScriptName));
        Sys::Printf(Sys::kLogInfo, "find %s\n", name.c_str());
        m_scripts.push_back(std::move(name));
    }
    std::ranges::sort(m_scripts);
}

ModeId DebugLayoutViewer::Step(const PadWords& words) {
    switch (m_ePhase) {
    case kPhaseStart:
        MenuSceneInit();
        m_bScene = true;
        m_ePhase = kPhaseReady;
        break;
    case kPhaseReady:
        // The check below the switch sees the new phase, so the first running step falls in this
        // same frame.
        m_ePhase = kPhaseRunning;
        break;
    case kPhaseReleasing:
        m_layers.ReleaseAll();
        MenuSceneTerm();
        m_bScene = false;
        m_ePhase = kPhaseLeaving;
        break;
    case kPhaseLeaving:
        m_niNext = kModeDebugMenu;
        break;
    default:
        break;
    }
    // While shaders load, the script, the movies and the keys all stand still, the exit chord
    // included.
    if (m_ePhase == kPhaseRunning && !Sys::Shader::IsLoading()) {
        m_script.Step(words);
        // Pausing holds only the movies' update here; the script goes on stepping.
        m_layers.Update(m_bPaused);
        HandleKeys(words);
    }
    return m_niNext;
}

void DebugLayoutViewer::HandleKeys(const PadWords& words) {
    const int rows = static_cast<int>(m_scripts.size());
    const auto everyLayer = [this](auto&& action) {
        m_layers.ForEachLoaded([&action](int, ViewerLayers::Layer& layer) { action(*layer.movie); });
    };
    if (DeveloperInput::IsExitChord(words)) {
        m_ePhase = kPhaseReleasing;
    } else if (Pressed(words, kKeyPause)) {
        m_bPaused = !m_bPaused;
    } else if (Repeated(words, DeveloperInput::kPadRight | DeveloperInput::kPadLeft)) {
        // Left and right belong to the scripts' select.
    } else if (Repeated(words, DeveloperInput::kPadUp)) {
        // Both directions wrap: with three scripts, Up from 0 goes to 2 and Down from 2 to 0. On
        // an empty list Up gives -1, which Down turns back into 0.
        m_niCursor = m_niCursor <= 0 ? rows - 1 : m_niCursor > rows ? 0 : m_niCursor - 1;
    } else if (Repeated(words, DeveloperInput::kPadDown)) {
        m_niCursor = m_niCursor >= rows - 1 ? 0 : m_niCursor < -1 ? rows - 1 : m_niCursor + 1;
    } else if (Pressed(words, kKeyStart)) {
        // A running script has to end first, and the bounds keep an empty list or a stale cursor
        // from indexing m_scripts.
        if (m_script.GetState() == LayoutViewerScript::kStateNone && m_niCursor >= 0 && m_niCursor < rows) {
            m_script.Load(m_scripts[m_niCursor]);
        }
    } else if (Pressed(words, kKeyReadList)) {
        ReadScriptList();
    } else if (Pressed(words, kKeysOfScripts)) {
        // The scripts' own keys.
    } else if (Pressed(words, kKeyHideAndOut)) {
        everyLayer([](FlashCommonInOut& movie) {
            movie.SetDrawEnable(false);
            movie.Out();
        });
    } else if (Pressed(words, kKeyOut)) {
        everyLayer([](FlashCommonInOut& movie) { movie.Out(); });
    } else if (Pressed(words, kKeyShowAndIn)) {
        everyLayer([](FlashCommonInOut& movie) {
            movie.SetDrawEnable(true);
            movie.In();
        });
    }
}

void DebugLayoutViewer::draw() {
    ScriptHost::InstallMenuTexts();
    Sys::Flash::Update();
    if (m_bScene && IsMenuScene()) {
        ScriptHost::QueueLayerDraw(true);
    }
}

std::string DebugLayoutViewer::DescribePage() const {
    ToolPage page("LAYOUT SCRIPTS");
    if (m_scripts.empty()) {
        page.AddLine("none in the folder");
    }
    // A cursor outside the list marks no row.
    for (int row = 0; row < static_cast<int>(m_scripts.size()); ++row) {
        page.AddRow(m_scripts[row], "", row == m_niCursor);
    }
    page.AddLine("");
    page.AddLine("UP/DOWN choose  ENTER play  Q pause");
    return page.GetText();
}

}  // namespace Mode
