/*
 * Runs a developer mode that tries out the ghost competition's target resource and shows its two
 * textures, next to a layout template. Once init has requested the fonts, the layouts and a race,
 * wait is polled until menu scene, fonts and messages are ready. From then on Step calls whatever
 * m_pStep points to: first LoadContents, until the template is loaded, then TestResource for the
 * rest of the mode. The draw method follows m_pDraw, which is set in that same change. The term
 * method gives back what init and the bench took, using flags to know what there is to return.
 */
#include "APP/Mode/Debug/SelkT/DebugSelkT.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Hud/Screens/RaceLayoutAdvantage.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Mode/Menu/Common/MenuScene.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Render/Sprite.h"
#include "Vorna/vorna.h"
#include "engine/Draw/Draw.h"
#include "engine/Math/Matrix.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

constexpr const char* kName = "DebugSelkT";
constexpr int kTextFont = 4;
constexpr int kMenuFont = 3;
// Loading, waiting and unloading all go through this array, so a font added here is covered in all
// three.
constexpr int kRaceFonts[] = {13, 14, 15, 16, 17};
constexpr int kUtf8 = 1;
constexpr std::uint32_t kTextDrawMode = 1;
constexpr int kOverlayScene = Game::kSceneText;
constexpr std::uint32_t kSpriteFlags = 1057;
constexpr float kPlainSprite = 100.0f;  ///< Pixels of a sprite without texture.
// Pairs of text key and UTF-8 text; LoadContents registers them for the layouts to look up.
constexpr std::pair<const char*, const char*> kStickerTexts[] = {{"text_sticker00_00", "テスト１"},
                                                                 {"text_sticker00_01", "テスト２"},
                                                                 {"text_sticker00_02", "テスト３"},
                                                                 {"text_sticker00_03", "テスト４"},
                                                                 {"text_sticker00_04", "テスト５"}};

bool AnyFontLoading() {
    if (Sys::Font::IsLoading(kMenuFont)) {
        return true;
    }
    return std::ranges::any_of(kRaceFonts, [](int font) { return Sys::Font::IsLoading(font); });
}

}  // namespace

DebugSelkT::DebugSelkT() : DeveloperMode(kName) {}

DebugSelkT::~DebugSelkT() = default;

void DebugSelkT::init() {
    LogLifeCycle(LifeStep::Init, kName);
    MenuSceneInit();
    GameInfo& game = GameInfo::GetInstance();
    // A copy is changed, so the stored race setting does not take over the Target mode set here
    // for the sequence.
    rk::SConfig race = game.GetRaceSetting();
    race.GameMode = rk::EGameMode::Target;
    rkSeqInit(&race);
    m_bRaceStarted = true;
    game.SetDefault();
    m_pTemplate = std::make_unique<LayoutTemplate<RaceLayoutAdvantage>>(kMovie);
    m_pTemplate->Create();
    Sys::Font::Load(kMenuFont);
    for (const int font : kRaceFonts) {
        Sys::Font::Load(font);
    }
    m_pConfirm = std::make_unique<ConfirmCarInfo>();
    m_pConfirm->Create();
    m_pConfirm->ChangeState(ConfirmCarInfo::kTimeAttack);
    // This push stays open for the life of the mode. The flag lets term pop exactly once, and not
    // at all if init never got here.
    qoMatrixPush();
    m_bMatrixPushed = true;
    qoMatrixIdentity();
    qoMatrix matrix;
    // Reads back the identity that was just set, which then becomes the font's matrix.
    qoMatrixGet(&matrix);
    Sys::Font::SetFont(kTextFont);
    Sys::Font::SetDrawMode(kTextDrawMode);
    Sys::Font::SetCharCode(kUtf8);
    Sys::Font::SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    Sys::Font::SetMatrix(matrix);
    // Set before any layout text is needed: keys that IsMenuLayoutTextKey accepts are answered by
    // GetMenuLayoutText, with the texts added later in LoadContents.
    Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    Game::SceneManager::SetSceneActive(kOverlayScene, true);
}

// Each call goes through the checks from the top and returns at the first part that is not ready,
// so the fonts are not updated while the menu scene still loads.
bool DebugSelkT::wait() {
    Sys::Printf(Sys::kLogInfo, "MODE WAIT   :: [ %s ] %d\n", kName, 1);
    if (IsMenuScene()) {
        MenuSceneUpdate();
        if (IsMenuSceneLoading()) {
            return false;
        }
    }
    if (AnyFontLoading()) {
        Sys::Font::Update();
        // Asked again after the update, so fonts that finish in this very call do not cost another
        // round.
        if (AnyFontLoading()) {
            return false;
        }
    }
    Sys::MessageDBManager& messages = Sys::MessageDBManager::GetInstance();
    if (!messages.IsReady()) {
        messages.Update();
        // Returns false even if this update made the messages ready; the next call finds that out.
        return false;
    }
    m_phase.Set(kPhaseContents, 0.0f, 0.0f);
    // Set only when everything is ready, so Step has nothing to run before that.
    m_pStep = &DebugSelkT::LoadContents;
    return true;
}

void DebugSelkT::term() {
    LogLifeCycle(LifeStep::Term, kName);
    // Has to come before the bench is reset below, since the resource is reached through it. If
    // the test phase never began there is no bench, and nothing is finalized.
    if (GhostCompetitionTargetResourceInterface* resource = m_pBench ? m_pBench->GetResource() : nullptr) {
        resource->Finalize();
        // True if the competition manager held no resource when the bench asked for one; the
        // resource then belongs to this mode and goes with it.
        if (m_bOwnResource) {
            DestroyGhostCompetitionTargetResource();
        } else {
            // The competition manager holds the one resource: it gets it back empty, not destroyed under it.
            resource->Initialize();
        }
    }
    m_pStep = nullptr;
    m_pDraw = nullptr;
    if (m_pTemplate) {
        m_pTemplate->Remove();
        m_pTemplate.reset();
    }
    if (m_pConfirm) {
        m_pConfirm->Release();
        m_pConfirm.reset();
    }
    m_pBench.reset();
    // Every font, race and matrix that init took is given back.
    Sys::Font::Unload(kMenuFont);
    for (const int font : kRaceFonts) {
        Sys::Font::Unload(font);
    }
    // The flags make these two steps match what init did: a second term neither ends the race nor
    // pops the matrix again.
    if (m_bRaceStarted) {
        rkSeqEnd();
        m_bRaceStarted = false;
    }
    if (m_bMatrixPushed) {
        qoMatrixPop();
        m_bMatrixPushed = false;
    }
    MenuSceneTerm();
}

ModeId DebugSelkT::Step(const PadWords& words) {
    m_phase.Update();
    if (DeveloperInput::IsExitChord(words)) {
        return kModeDebugMenu;
    }
    if (IsMenuScene()) {
        MenuSceneUpdate();
    }
    // Tests the pointer first, then runs the current step, and looks at the phase only if that
    // step reports it is done. LoadContents does so once; TestResource returns false every time,
    // so the change below happens a single time.
    if (m_pStep != nullptr && (this->*m_pStep)(words) && m_phase.Is(kPhaseContents)) {
        m_phase.Set(kPhaseTest, 0.0f, 0.0f);
        m_pStep = &DebugSelkT::TestResource;
        m_pDraw = &DebugSelkT::DrawResourceTextures;
    }
    return kModeNone;
}

bool DebugSelkT::LoadContents(const PadWords&) {
    Sys::Printf(Sys::kLogInfo, "Load Contents   :: [ %s ]\n", kName);
    // Called again each step until the template has loaded, so the log line above repeats
    // meanwhile.
    if (!m_pTemplate || m_pTemplate->IsLoading()) {
        return false;
    }
    // Added before OnContentsLoaded, so the sticker texts can already be looked up when the
    // template handles its contents.
    for (const auto& [key, text] : kStickerTexts) {
        AddMenuLayoutText(key, text);
    }
    m_pTemplate->OnContentsLoaded();
    Sys::Printf(Sys::kLogInfo, "Load Contents Finish:%d\n", 1);
    return true;
}

bool DebugSelkT::TestResource(const PadWords& words) {
    // The bench is built on the first test step and kept. Its callback captures this object, which
    // is sound because the object owns the bench and term drops it.
    if (!m_pBench) {
        m_pBench = std::make_unique<ResourceBench>([this] {
            // Asked before the getter on the next line, to record whether a resource existed
            // before this mode wanted one. Turned round, the answer could already be the new
            // resource, and term would take it for the manager's.
            m_bOwnResource = GhostCompetitionTargetMgr::GetResource() == nullptr;
            return GetGhostCompetitionTargetResource();
        });
    }
    m_pBench->Step(words);
    return false;
}

void DebugSelkT::DrawResourceTextures() {
    const Sys::Render* render = Sys::Render::GetInstance();
    if (render == nullptr) {
        return;
    }
    const float width = static_cast<float>(render->GetWidth());
    const float height = static_cast<float>(render->GetHeight());
    for (int sprite = 0; sprite < 2; ++sprite) {
        Sys::Util::SpriteParam param;
        param.Init();
        const std::uint32_t texture = m_pBench ? m_pBench->GetShownTexture(sprite) : ResourceBench::kNoTexture;
        int textureWidth = 0;
        int textureHeight = 0;
        // The size is asked only for a real texture index. A result of 0 counts as no such texture
        // and leads to the plain sprite as well.
        if (texture != ResourceBench::kNoTexture && qoTextureGetSize(texture, &textureWidth, &textureHeight) != 0) {
            param.texture = texture;
            param.width = static_cast<float>(textureWidth);
            param.height = static_cast<float>(textureHeight);
        } else {
            // The engine draws no sprite without a texture: a plain one is the white texture.
            param.texture = Sys::Util::kWhiteTexture;
            param.width = kPlainSprite;
            param.height = kPlainSprite;
        }
        param.flags = kSpriteFlags;
        param.color = {1.0f, 1.0f, 1.0f, 1.0f};
        param.pivot = qoPivotCenter;
        // At the depth that Init gives.
        param.position.x = width / 2.0f;
        // Puts the two sprites at one and two thirds of the height: on a screen of 1280 by 720
        // their centres are at (640, 240) and (640, 480).
        param.position.y = height * static_cast<float>(sprite + 1) / 3.0f;
        qoDrawSprite(&param);
    }
}

std::string DebugSelkT::DescribePage() const {
    // In the order of the record's values, which are indexed alongside. A name too many would not
    // compile, but one too few would leave a null pointer at the end.
    static constexpr const char* kValueNames[ResourceBench::kValueCount] = {
        "LOAD TYPE",          "PLATE",   "PLATE COLOUR", "PLATE SIZE", "CONVENTION",
        "CONVENTION PICTURE", "SPARE 6", "SPARE 7",      "SPARE 8"};
    // Indexed by the bench's state, so it needs an entry for each state from 0 to 4; the first two
    // share a name.
    static constexpr const char* kStateNames[] = {"STARTING", "STARTING", "LOADING", "READY", "UNLOADING"};
    const ResourceBench::Record* record = m_pBench ? m_pBench->GetRecord() : nullptr;
    // An empty text tells draw to queue no panel, which is the case until the bench exists and has
    // a record.
    if (record == nullptr) {
        return {};
    }
    ToolPage page(std::string("RESOURCE BENCH: ") + kStateNames[m_pBench->GetState()] +
                  (m_pBench->GetResource() == nullptr ? " (NO RESOURCE)" : ""));
    for (int value = 0; value < ResourceBench::kValueCount; ++value) {
        page.AddRow(kValueNames[value], std::to_string(record->values[value]), value == record->cursor);
    }
    const auto texture = [](std::uint32_t index) {
        char text[16];
        // Ten characters and the end mark fit the buffer: 255 is written as 0x000000ff.
        std::snprintf(text, sizeof(text), "0x%08x", index);
        return index == ResourceBench::kNoTexture ? std::string("NONE") : std::string(text);
    };
    page.AddLine("");
    page.AddLine("PLATE PICTURE " + texture(record->textureA) + "  CONVENTION PICTURE " + texture(record->textureB));
    page.AddLine("UP/DOWN choose  LEFT/RIGHT change");
    page.AddLine("N/B plate  V/C convention picture  T/R convention");
    page.AddLine("Q/E award plates  ENTER/SPACE show plate/convention");
    return page.GetText();
}

void DebugSelkT::QueueTemplateDraw() {
    if (!IsMenuScene() || !m_pTemplate) {
        return;
    }
    // The callback keeps this plain pointer and owns nothing, so the template has to live until
    // the queued call has run.
    ILayoutTemplate* layout = m_pTemplate.get();
    Sys::Render::PushDrawCallback(Game::kSceneScreen, [layout] { layout->Draw(); });
}

void DebugSelkT::draw() {
    qoDrawBegin();
    qoDrawSetClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    qoDrawClear(qoClearAll);
    // Null until the contents are loaded; up to then this part of the frame is just the grey
    // clear.
    if (m_pDraw != nullptr) {
        (this->*m_pDraw)();
    }
    qoDrawEnd();
    // Stands after qoDrawEnd because it only queues the template for the screen scene, whereas the
    // sprites above are drawn at once.
    QueueTemplateDraw();
    if (const std::string page = DescribePage(); !page.empty()) {
        // The advantage display stands in the top left corner.
        ToolPage::QueuePanel(page, ToolPage::kRightColumn);
    }
    Game::SceneManager::SetupRaceScenes();
}

}  // namespace Mode
