/*
 * Runs a fixed pool of layout movies together with the scene's resources and two cut-ins. Slot i
 * always describes pool entry i, and its state goes from free to loading to ready and back to
 * free. Creating and releasing only mark a slot or start a layout; Update makes the later
 * transitions, so it has to be called every frame. The cut-ins are stepped and drawn only while
 * the resources are not busy.
 */
#include "APP/Game/Event/Layout/EventScene2LayoutMgr.h"

#include "APP/Game/Scene/SceneTable.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"

namespace {

constexpr int kLayoutBank = 90;
constexpr int kSceneTextureBank = 96;

}  // namespace

EventScene2LayoutMgr::EventScene2LayoutMgr() {
    for (auto& layout : m_pool) {
        layout = std::make_unique<MenuLayoutStartSelFlashBase>();
    }
}

// Release waits for any texture registration still running and empties the resource's own bank;
// the two banks named here are released after it.
EventScene2LayoutMgr::~EventScene2LayoutMgr() {
    Release();
    Sys::Util::SysTextureReleaseBank(kLayoutBank);
    Sys::Util::SysTextureReleaseBank(kSceneTextureBank);
}

void EventScene2LayoutMgr::Release() {
    m_resource.ClearMessages();
    m_resource.ClearTextures();
    m_nextLayoutId = 0;
}

// Only marks the slots free. The pool's layouts are not removed, unlike in a release through
// Update.
void EventScene2LayoutMgr::ResetSlots() {
    m_slots.fill(EventLayoutSlot{});
}

// Takes the lowest free slot. The pointer stays valid as long as the manager, but after a release
// the same slot can be handed out again, so callers must drop it then.
EventLayoutSlot* EventScene2LayoutMgr::CreateEventLayoutDataFileName(std::string_view movie, std::string_view texture) {
    for (int i = 0; i < kEventLayoutSlots; ++i) {
        EventLayoutSlot& slot = m_slots[i];
        if (slot.state != 0) {
            continue;
        }
        // Rewriting the whole slot also clears a release request left from earlier use.
        slot = {false, 1, i, nullptr};
        MenuLayoutStartSelFlashBase& layout = *m_pool[i];
        layout.SetNames(movie, texture);
        layout.Create();
        layout.SetUpdateEnable(true);
        return &slot;
    }
    Sys::Printf(Sys::kLogInfo, "EventScene2LayoutMgr::CreateEventLayoutDataFileName　DataOver \n");
    return nullptr;
}

// Only raises a flag; a slot still loading keeps it until its layout is created.
void EventScene2LayoutMgr::RequestRelease(EventLayoutSlot* slot) {
    if (slot != nullptr) {
        slot->release = true;
    }
}

void EventScene2LayoutMgr::Update() {
    for (int i = 0; i < kEventLayoutSlots; ++i) {
        EventLayoutSlot& slot = m_slots[i];
        if (slot.state == 1 && m_pool[i]->IsCreated()) {
            slot.state = 2;
            slot.layout = m_pool[i].get();
        }
    }
    // Runs after the promotion above, so a slot released while loading is freed in the same frame
    // its layout becomes ready.
    for (int i = 0; i < kEventLayoutSlots; ++i) {
        EventLayoutSlot& slot = m_slots[i];
        if (slot.state == 2 && slot.release) {
            slot = EventLayoutSlot{};
            m_pool[i]->Remove();
        }
    }
    for (auto& layout : m_pool) {
        layout->Update();
    }
    // Stepped before the busy test, so the cut-ins can start in the very frame the load ends.
    m_resource.Update();
    if (!m_resource.IsBusy()) {
        m_raceCutIn.Update();
        m_eventCutIn.Update();
    }
}

bool EventScene2LayoutMgr::IsLoading() {
    bool loading = m_resource.IsBusy();
    // The call stands left of the "or", so it is made even when something else is already loading.
    loading = m_raceCutIn.IsLoading() || loading;
    loading = m_eventCutIn.IsLoading() || loading;
    for (auto& layout : m_pool) {
        loading = IsLayoutStillLoading(*layout) || loading;
    }
    return loading;
}

void EventScene2LayoutMgr::DrawPool() {
    for (auto& layout : m_pool) {
        layout->Draw();
    }
}

void EventScene2LayoutMgr::UpdatePoolText() {
    for (auto& layout : m_pool) {
        layout->DrawUpdateText();
    }
}

void EventScene2LayoutMgr::Draw() {
    EventScene2LayoutMgr* const self = this;
    // Decided when the drawing is queued, not when the callback runs. The callbacks keep a bare
    // pointer to this manager, so it must outlive them.
    const bool withCutIns = !m_resource.IsBusy();
    Sys::Render::PushDrawCallback(Game::kSceneScreen, [self, withCutIns] {
        self->DrawPool();
        if (withCutIns) {
            self->m_raceCutIn.Draw();
            self->m_eventCutIn.Draw();
        }
    });
    Sys::Render::PushDrawCallback(Game::kSceneText, [self] {
        self->UpdatePoolText();
        self->m_raceCutIn.DrawUpdateText();
        self->m_eventCutIn.DrawUpdateText();
    });
}

void EventScene2LayoutMgr::CreateRaceCutIn() {
    m_raceCutIn.Create();
    // Follows Create so that the race cut-in starts out disabled.
    m_raceCutIn.SetEnable(false, 0);
}
