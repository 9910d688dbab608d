// The layouts that a script has loaded, and the menu cars that it shows in them.
#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/System/Log/Log.h"

namespace {

// Keeps the loaded layouts in slots that are used again, and carries the menu cars' renders into
// their pictures. LoadLayout fills the first free slot of the group in m_now_dir and files it in
// m_layouts; UpdateLayouts then updates the movies and hands each to the layer manager once it is
// created; ReleaseLayouts empties the slots for later loads. Slots must keep their addresses,
// since m_layouts and the draw callbacks point at them. UpdMovie works on the run's render
// textures and copies a finished render from the car loader into a layout's texture table.
constexpr int kMaxLayoutsInGroup = 128;

/// Frames between two layouts' joining the screen, which spreads the cost of creating them.
constexpr int kRegistrationPause = 10;

// LayoutScript's Group is the index, so a new group needs its row at the same place: row 2, with
// "COM/", is that of kTopGroup.
struct GroupRow {
    const char* prefix;  ///< Of its movies' names.
    int layer;
};

/// In the order of the groups. The layouts of the main one bring their own layers.
constexpr GroupRow kGroups[] = {
    {"", LayoutLayerMgr::kBG},      {"MENU/", LayoutLayerMgr::kUser2}, {"COM/", LayoutLayerMgr::kUser1},
    {"MENU/", LayoutLayerMgr::kBG}, {"", LayoutLayerMgr::kBG},
};

}  // namespace

// m_layouts is sorted by group, so with one name in both kCenterGroup and kMainGroup the centre
// one is found. The comparison is exact, and the sought name is not raised to upper case here.
LayoutScript::Slot* LayoutScript::FindFirstSlot(std::string_view name) const {
    const auto found = std::ranges::find(m_layouts, name, &Slot::name);
    return found != m_layouts.end() ? *found : nullptr;
}

FlashCommonInOut* LayoutScript::GetLayout(std::string_view name) const {
    Slot* slot = FindFirstSlot(GetNameStr(name));
    return slot != nullptr ? &slot->movie : nullptr;
}

FlashCommonInOut* LayoutScript::GetSelectLayout() const {
    return m_pSelected != nullptr ? &m_pSelected->movie : nullptr;
}

FlashCommonInOut& LayoutScript::GetNowLayout() {
    const int selectedGroup = m_pSelected != nullptr ? m_pSelected->group : -1;
    Sys::Printf(Sys::kLogInfoD, "Select dir:%d id:%d\n", selectedGroup,
                m_pSelected != nullptr ? m_pSelected->index : -1);
    Sys::Printf(Sys::kLogInfoD, "Now dir:%d nowReg:%d\n", m_now_dir, m_nowReg[m_now_dir]);
    Sys::Printf(Sys::kLogInfoD, "Now select_dir:%d select_nowReg:%d\n", selectedGroup,
                m_pSelected != nullptr ? m_nowReg[selectedGroup] : 0);
    return GetFreeSlot(m_now_dir).movie;
}

LayoutScript::Slot& LayoutScript::GetFreeSlot(Group group) {
    auto& slots = m_slots[group];
    // m_nowReg counts the slots in use, so it is also the index of the first free one. After three
    // loads and a release it is 0 with three slots made, and the next load takes slot 0 again.
    if (std::ssize(slots) == m_nowReg[group]) {
        slots.push_back(std::make_unique<Slot>());
        slots.back()->group = group;
        slots.back()->index = m_nowReg[group];
    }
    return *slots[m_nowReg[group]];
}

int LayoutScript::GetShownLayouts(std::span<FlashCommonInOut*> layouts) const {
    std::ranges::fill(layouts, nullptr);
    int count = 0;
    for (Slot* slot : m_layouts) {
        if (slot->shown && count < std::ssize(layouts)) {
            layouts[count++] = &slot->movie;
        }
    }
    return count;
}

bool LayoutScript::IsLayoutLoading() {
    return std::ranges::any_of(m_layouts, [](Slot* slot) { return slot->movie.IsLoading(); });
}

void LayoutScript::LoadLayout(std::string_view name, int mainGroupLayer) {
    if (m_nowReg[m_now_dir] == kMaxLayoutsInGroup) {
        Sys::Printf(Sys::kLogErrorD, "LayoutScript::LoadLayout() : no room for %s\n", std::string(name).c_str());
        return;
    }
    Slot& slot = GetFreeSlot(m_now_dir);
    slot.name = script::ToUpper(name);
    slot.layer = m_now_dir == kMainGroup ? mainGroupLayer : kGroups[m_now_dir].layer;
    slot.shown = false;

    FlashCommonInOut& movie = slot.movie;
    // The prefix goes to the movie alone: in the centre group "b051/x" is loaded as "MENU/B051/X"
    // but found as "B051/X".
    movie.SetNames(kGroups[m_now_dir].prefix + slot.name);
    Sys::Printf(Sys::kLogInfoD, "layout file real load :%s \n",
                ("sim:/data/Flash/" + movie.GetMovieName() + ".ZQD").c_str());
    movie.GetLoader().SetBank(kTextureBank);
    movie.Create();
    movie.SetUpdateEnable(true);
    movie.SetOutValue(layout::kSceneOut);

    ++m_nowReg[m_now_dir];
    // Goes behind the slots of its own group: with groups 1, 1, 4 in the list, a layout of group 2
    // lands before the 4.
    m_layouts.insert(std::ranges::upper_bound(m_layouts, slot.group, {}, &Slot::group), &slot);
}

void LayoutScript::UpdateLayouts() {
    if (m_run.registrationPause > 0) {
        --m_run.registrationPause;
    }
    for (Slot* slot : m_layouts) {
        // Layouts yet to join are not even updated during the pause. One that joins in frame 0
        // sets it to 10, so the next can join in frame 10 at the earliest.
        if (!slot->registered && m_run.registrationPause > 0) {
            continue;
        }
        FlashCommonInOut& movie = slot->movie;
        movie.Update();
        if (!slot->registered && !movie.IsLoading() && movie.IsCreated()) {
            // One that the layer manager refuses is never drawn, but holds nothing up.
            LayoutLayerMgr::GetInstance().Regist([&movie] { movie.Draw(); }, slot->layer, slot->group);
            slot->registered = true;
            m_run.registrationPause = kRegistrationPause;
        }
    }
}

void LayoutScript::UnregistLayouts() {
    for (int group = kCenterGroup; group < kGroupCount; ++group) {
        LayoutLayerMgr::GetInstance().Unregist(group);
    }
}

/// Nothing updates a slot once it is free, so a load that is still under way is waited for here.
void LayoutScript::ReleaseLayouts() {
    for (Slot* slot : m_layouts) {
        // Clears the flag without telling the layer manager, and the destructor goes by this flag;
        // UnregistLayouts has to be called as well to take the draw callbacks out.
        slot->registered = false;
        slot->shown = false;
        slot->movie.Remove();
        slot->movie.Update();
        if (slot->movie.IsRemoving()) {
            slot->movie.GetLoader().ReleaseNow();
        }
        Sys::Printf(Sys::kLogInfoD, "GetCallRelease %s\n", slot->name.c_str());
    }
    m_layouts.clear();
    m_nowReg = {};
}

void LayoutScript::UpdMovie() {
    bool inUse = false;
    for (RenderTexture& entry : m_run.renderTextures) {
        inUse = inUse || entry.state != RenderTexture::kFree;
        if (entry.state != RenderTexture::kWaiting || m_pCarLoader->IsMotionLoading()) {
            continue;
        }
        const int texture = m_pCarLoader->GetRenderTexture(entry.renderId).value_or(ScriptCarLoader::kNotDrawn);
        // An entry whose render is not drawn, or whose picture is not there, stays waiting and is
        // tried again in the next frame.
        if (texture != ScriptCarLoader::kNotDrawn && PlaceRenderTexture(entry, texture)) {
            entry.state = RenderTexture::kPlaced;
        }
    }
    if (inUse) {
        m_pCarLoader->Load();
        UpdateAura();
    }
}

/// The slot may hold another movie by now, or none.
bool LayoutScript::PlaceRenderTexture(const RenderTexture& entry, int texture) {
    // The cast makes an index of -1 a huge number, so one comparison turns down both an unset
    // index and one past the table's end.
    if (entry.slot == nullptr || static_cast<size_t>(entry.imageIndex) >= entry.slot->movie.GetTextureTable().size()) {
        return false;
    }
    entry.slot->movie.GetTextureTable()[entry.imageIndex] = static_cast<std::uint32_t>(texture);
    return true;
}

void LayoutScript::UpdateAura() {
    constexpr int kOpaque = 100;

    if (!m_aura.on) {
        return;
    }
    const Mode::RaceCarInfo info = Mode::GameInfo::GetInstance().GetRaceCarInfo(m_aura.raceSlot);
    // The pointer leads to a local copy, which lasts until this method returns.
    m_pCarLoader->SetCar(&info.car);
    const ScriptCarLoader::Aura aura = m_pCarLoader->GetAura();
    FlashCommonInOut* const movie = m_aura.layout;
    if (movie == nullptr) {
        Sys::Printf(Sys::kLogWarningD, "LayoutScript::UpdMovie(). Get FlashCommonInOut faild...\n");
    } else if (movie->GetContent() == nullptr) {
        Sys::Printf(Sys::kLogWarningD, "LayoutScript::UpdMovie(). GetContent() faild...\n");
    } else {
        movie->SetVariable("aura_display00", aura.display);
        movie->SetVariable("aura_color_r00", aura.red);
        movie->SetVariable("aura_color_g00", aura.green);
        movie->SetVariable("aura_color_b00", aura.blue);
        movie->SetVariable("aura_alpha00", kOpaque);
    }
}
