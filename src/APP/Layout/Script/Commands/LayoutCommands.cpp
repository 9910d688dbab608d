// Loading layouts and bringing them on and off the screen, with the common menu and the menu cars.
#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Script/Commands/BuiltIns.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"

using script::Command;

namespace {

constexpr size_t kMaxPreloads = 128;
// Given to the footer when only the title changes, in place of the play mode's number.
constexpr int kNoColor = -1;

/// The arguments of "In,All".
enum InArgument { kTitle = 2, kFooterKeys = 4, kCountdown = 5, kHeaderKind = 6 };

/// A word that is no layer kind means the topmost.
int GetLayer(std::string_view kind) {
    // FindWord gives -1 for an unknown word, which is raised to 0, the place of "VSStart". "BG"
    // gives 11.
    return std::max(script::FindWord(script::kLayerKinds, kind), 0);
}

int GetHeaderType(std::string_view kind) {
    if (kind == "HEDDER2") {
        return 2;
    }
    return kind == "HEDDER3" ? 3 : 0;
}

// Checked for the script's own number, which is an index into m_run.renderTextures, and for the id
// that the car loader returns.
bool IsRenderId(int id) {
    return id >= 0 && id < ScriptCarLoader::kRenderCount;
}

}  // namespace

void LayoutScript::BuiltIns::Load() {
    const auto& preloads = m_script.m_preloads;
    // A name on the preload list is left to SyncPreload; loading it here too would start it twice.
    if (LastSlot(2) == nullptr && std::ranges::find(preloads, Text(2), &Named<int>::name) == preloads.end()) {
        // LoadLayout is not told the group, so m_now_dir has to be set before each call.
        m_script.m_now_dir = kMainGroup;
        m_script.LoadLayout(Text(2), GetLayer(Text(1)));
    }
}

// Differs from Load in that it doesn't look at the preload list, and uses layer 0 whatever the
// script says.
void LayoutScript::BuiltIns::LoadInto(Group group) {
    if (LastSlot(1) == nullptr) {
        m_script.m_now_dir = group;
        m_script.LoadLayout(Text(1), 0);
    }
}

void LayoutScript::BuiltIns::AddPreload() {
    if (m_script.m_preloads.size() == kMaxPreloads) {
        Sys::Printf(Sys::kLogErrorD, "LayoutScript : no room to preload %s\n", Text(1).c_str());
        return;
    }
    // Only notes the name and layer. Nothing is loaded until SyncPreload walks the list.
    m_script.m_preloads.push_back({Text(1), GetLayer(Text(2))});
}

/// Starts one load in a frame, also of what is loaded already.
bool LayoutScript::BuiltIns::SyncPreload() {
    // A reference to the script's own counter, so the place in the list is kept from frame to
    // frame.
    size_t& next = m_script.m_uiNextPreload;
    // The first call only rewinds. With three names, calls two to four start one load each, and
    // from the fifth on the line waits.
    if (Enter()) {
        next = 0;
        return false;
    }
    if (next < m_script.m_preloads.size()) {
        const auto& [name, layer] = m_script.m_preloads[next++];
        m_script.m_now_dir = kMainGroup;
        m_script.LoadLayout(name, layer);
        return false;
    }
    // Waits for every layout, also those that did not come from the list. An empty list waits for
    // none.
    return m_script.m_preloads.empty() || std::ranges::all_of(m_script.m_layouts, &Slot::registered);
}

/// In steps, so that no frame that is still being drawn loses what it shows.
bool LayoutScript::BuiltIns::ReleaseAll() {
    enum Call { kUnregist = 1, kReleaseMovies = 9, kReleaseTextures = 17, kLast = 25 };

    // The step is raised first, so the calls count from 1: unregister at the 1st, release movies
    // at the 9th and textures at the 17th, and end at the 25th.
    switch (++m_step) {
    case kReleaseMovies:
        m_script.ReleaseLayouts();
        // Once the list is empty, Load accepts these names again.
        m_script.m_preloads.clear();
        // Also those that were still loading at the first call, and have joined the screen since.
        [[fallthrough]];
    case kUnregist:
        m_script.UnregistLayouts();
        break;
    case kReleaseTextures:
        Sys::Util::SysTextureReleaseBank(kTextureBank);
        break;
    }
    return m_step >= kLast;
}

bool LayoutScript::BuiltIns::SetDisplay() {
    // "BG" means the common menu's background and no layout. Such a line ends at once, with or
    // without a menu.
    if (Text(1) == "BG") {
        ScriptCommonMenu* const menu = m_script.m_cmnMenu;
        if (menu != nullptr && Number(2) != 0) {
            menu->StartBackground();
        } else if (menu != nullptr) {
            menu->HideBackground();
        }
        return true;
    }
    bool done = true;
    for (Slot* slot : AllSlots(1)) {
        // A layout that is not registered yet is left alone and keeps the line waiting. The next
        // call goes through all of them again, so the late ones get their setting too.
        if (slot->registered) {
            slot->shown = Number(2) == 1;
            slot->movie.SetDrawEnable(slot->shown);
        }
        done = done && slot->registered;
    }
    return done;
}

void LayoutScript::BuiltIns::UpdateOnce() {
    for (Slot* slot : AllSlots(1)) {
        slot->movie.Update();
    }
}

void LayoutScript::BuiltIns::SetUpdating() {
    for (Slot* slot : AllSlots(1)) {
        slot->movie.SetUpdateEnable(Number(2) == 1);
    }
}

void LayoutScript::BuiltIns::SetOutValue() {
    // Reaches only the first layout found, unlike the two methods above, which go through all
    // slots of that name.
    if (Slot* slot = m_script.FindFirstSlot(Text(1))) {
        slot->movie.SetOutValue(Number(2));
    }
}

/// For one layout the line ends as its animation starts; for a range, when all that are shown have come in.
bool LayoutScript::BuiltIns::In() {
    const auto isReady = [](const Slot* slot) { return slot->registered && slot->movie.IsCreated(); };
    if (Slot* slot = LastSlot(1)) {
        // The return value asks the same question, so a layout that is not ready is tried again in
        // the next frame.
        if (isReady(slot)) {
            slot->movie.In();
        }
        return isReady(slot);
    }

    const std::string word = Text(1);
    const bool all = word == "All";
    std::vector<Slot*> range = m_script.m_layouts;
    std::erase_if(range, [&](const Slot* slot) {
        // "All" and "Center" keep the main group, "Back" keeps the back group, and any other word
        // keeps everything outside the main group.
        return word == "Back" ? slot->group != kBackGroup : (slot->group == kMainGroup) != (all || word == "Center");
    });

    // The step is read directly, because Enter would use up the first call while layouts may still
    // be loading.
    if (m_step != 0) {
        // Hidden layouts are not waited for. "All" also waits for the cover, if there is a menu.
        return std::ranges::all_of(range, [](const Slot* slot) { return !slot->shown || slot->movie.IsInEnd(); }) &&
               (!all || m_script.m_cmnMenu == nullptr || m_script.m_cmnMenu->IsCoverInEnd());
    }
    // Nothing starts until the whole range is ready, so that the layouts come in together. An
    // empty range is ready at once.
    if (std::ranges::all_of(range, isReady)) {
        for (Slot* slot : range) {
            slot->movie.In();
            slot->movie.Update();
        }
        // Has to come before StartHeaderCountdown, which may set the flag again.
        m_run.countdownRunning = false;
        if (all) {
            BringCoverIn();
            StartHeaderCountdown(Number(kCountdown));
        }
        m_step = 1;
    }
    return false;
}

void LayoutScript::BuiltIns::BringCoverIn() {
    if (ScriptCommonMenu* menu = m_script.m_cmnMenu) {
        // The play mode's number serves as the colour of both header and footer.
        const int color = static_cast<int>(Mode::GameInfo::GetInstance().GetPlayMode());
        menu->StartBackground();
        menu->ChooseHeader(GetHeaderType(Text(kHeaderKind)));
        menu->SetFooterKey(Number(kFooterKeys), color);
        menu->SetTitle(Number(kTitle));
        menu->SetHeaderColor(color);
        // Comes last, so that the cover enters with its header, footer and title already chosen.
        menu->CoverIn();
    }
}

void LayoutScript::BuiltIns::StartHeaderCountdown(int count) {
    constexpr int kNoTime = 0;  // the screen has no time of its own
    constexpr int kShownWithoutTime = 1;
    constexpr int kResume = -1;
    constexpr int kCountAfterTimeOut = 10;
    constexpr int kUpdatesToSettle = 100;

    if (count == kNoTime) {
        // countdownRunning stays false here, so this zero is not taken for a time-up by
        // IsCountdownOver.
        m_script.m_countdown.Start(0);
        m_script.ShowCountdown(kShownWithoutTime);
        // Runs up to 100 cover updates within this one call, so a change to the number costs or
        // saves time in a single frame.
        for (int i = 0; i < kUpdatesToSettle && m_script.m_cmnMenu != nullptr; ++i) {
            m_script.m_cmnMenu->UpdateCover();
        }
    } else if (count == kResume) {
        // A count that has not run out goes on from where it stands; after a time-out it starts
        // again from 10.
        if (m_run.timedOut) {
            m_script.m_countdown.Start(kCountAfterTimeOut);
        }
        m_run.countdownRunning = true;
    } else {
        // A positive count is taken as it is. Below -1 the script's default is used, since 0 and
        // -1 have been dealt with above.
        StartCountdown(count > 0 ? count : m_script.m_niDefaultCountdown);
    }
}

bool LayoutScript::BuiltIns::Out() {
    Slot* const slot = LastSlot(1);
    if (slot == nullptr) {
        return OutOfAll();
    }
    if (Enter()) {
        slot->movie.Out();
        slot->movie.Update();
        return false;
    }
    // Out was started on a hidden layout as well, but its end is not waited for.
    return !slot->shown || slot->movie.IsOutEnd();
}

/// The main group's shown layouts, and with "All" the cover too.
bool LayoutScript::BuiltIns::OutOfAll() {
    ScriptCommonMenu* const menu = Text(1) == "All" ? m_script.m_cmnMenu : nullptr;
    std::vector<Slot*> range = m_script.m_layouts;
    // Built anew in each call, so a layout that is hidden on its way out no longer holds up the
    // line.
    std::erase_if(range, [](const Slot* slot) { return slot->group != kMainGroup || !slot->shown; });

    // A cover that is still loading would take no out-animation, and never end one.
    if (m_step == 0 && menu != nullptr && menu->IsPartsLoading()) {
        return false;
    }
    // Enter stands after the loading test, so that frames spent waiting for the cover do not use
    // up the first call, in which the animations start.
    if (!Enter()) {
        return std::ranges::all_of(range, [](const Slot* slot) { return slot->movie.IsOutEnd(); }) &&
               (menu == nullptr || menu->IsCoverOutEnd());
    }
    if (menu != nullptr) {
        menu->CoverOut();
    }
    for (Slot* slot : range) {
        slot->movie.Out();
        slot->movie.Update();
    }
    return false;
}

void LayoutScript::BuiltIns::SetCommonMenu(Command command) {
    ScriptCommonMenu* const menu = m_script.m_cmnMenu;
    if (menu == nullptr) {
        return;
    }
    if (command == Command::StHedderTitle) {
        menu->SetTitle(Number(1));
        // The footer's keys are set along with the title, from argument 2.
        menu->SetFooterKey(Number(2), kNoColor);
    } else if (command == Command::UnlockCoverType) {
        // UnlockCoverType reads no arguments. Any other command ends up in the last branch, where
        // an unknown word changes nothing.
        menu->UnlockHeader();
    } else if (const int type = script::FindWord(script::kBackgroundTypes, Text(1)); type >= 0) {
        menu->SetBackgroundType(type);
    }
}

/// Has the entry wait for the render, on behalf of the line's layout and picture. A render that exists is shown at
/// once: as no picture while it has not been drawn.
void LayoutScript::BuiltIns::AssignRenderTexture(int number, int renderId) {
    if (!IsRenderId(number)) {
        return;
    }
    // The number is the script's name for the entry, while renderId is the car loader's; the two
    // need not be equal.
    RenderTexture& entry = m_run.renderTextures[number];
    entry.state = RenderTexture::kWaiting;
    if (Slot* slot = LastGroupsSlot(1)) {
        entry.slot = slot;
        entry.renderId = renderId;
        // Has to be set before PlaceRenderTexture, which is given only the entry and the texture.
        entry.imageIndex = GetMovieImageIndex(slot->movie.GetDocument(), Text(2));
        if (const std::optional<int> texture = m_script.m_pCarLoader->GetRenderTexture(renderId)) {
            PlaceRenderTexture(entry, *texture);
        }
    }
}

void LayoutScript::BuiltIns::SetRenderTexture() {
    const ScriptCarLoader::Render render = {.number = Number(5), .width = Number(3), .height = Number(4)};
    const int id = m_script.m_pCarLoader->CreateRenderTexture(render);
    // A failure here is given up, while CreateRenderTexture tries again.
    if (IsRenderId(id)) {
        AssignRenderTexture(render.number, id);
    }
}

/// Starts over for as long as no render can be made.
bool LayoutScript::BuiltIns::CreateRenderTexture() {
    constexpr std::string_view kStarLayout = "B091_08_VS_STAR";

    // The first call does no more than let a frame go by; the work begins with the second.
    if (Enter()) {
        return false;
    }
    ScriptCarLoader& cars = *m_script.m_pCarLoader;
    const ScriptCarLoader::Render render = {.number = Number(6), .width = Number(4), .height = Number(5)};
    // Done before every try, so a new render starts from an emptied loader.
    cars.Reset();
    const int id = cars.CreateMotionRenderTexture(Text(3).c_str(), render, Number(7), Number(8) != 0);
    if (!IsRenderId(id)) {
        Sys::Printf(Sys::kLogInfoD, "createRenderTexture no create render texture \n");
        // Makes the next call a first call again, so a failed try is repeated every second frame.
        m_step = 0;
        return false;
    }
    // The search is for the argument inside the constant, so a part of the name such as "VS_STAR"
    // matches too.
    if (kStarLayout.find(Text(1)) != std::string_view::npos) {
        cars.SetVSStar();
    }
    AssignRenderTexture(render.number, id);
    return true;
}

bool LayoutScript::BuiltIns::TermRenderTexture() {
    constexpr int kResetStep = 4;

    // Steps 0 to 3 only let frames pass, step 4 resets, and step 5 ends the line, at its sixth
    // call.
    const int step = m_step++;
    if (step == kResetStep) {
        Sys::Printf(Sys::kLogInfoD, "LT_SCRPT_CMD_TermRenderTexture reset %d\n", step);
        m_script.m_pCarLoader->Reset();
        // Drops the entries with their slots and ids, which belong to the renders just reset.
        m_run.renderTextures = {};
        Sys::Printf(Sys::kLogInfoD, "LT_SCRPT_CMD_TermRenderTexture reset end %d\n", step);
    }
    return step > kResetStep;
}

void LayoutScript::BuiltIns::ChangeSelfCar() {
    const Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    // A copy, so the model set on the next line does not reach the game's own record.
    Mode::RaceCarInfo info = game.GetRaceCarInfo(0);
    info.car.set_visual_model(game.GetCarID(0));
    m_script.m_pCarLoader->SetCarParam(info.car);
}

void LayoutScript::BuiltIns::SetAura() {
    // Only 1 turns the aura on. Any other number clears it and takes the car from the loader as
    // well.
    if (Number(1) == 1) {
        m_script.m_aura = {true, Number(2), m_script.GetLayout(Written(3))};
    } else {
        m_script.m_aura = {};
        m_script.m_pCarLoader->SetCar(nullptr);
    }
}
