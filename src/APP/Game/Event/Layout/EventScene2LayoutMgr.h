// Everything an event scene draws as screen layouts: a pool of 255 layout movies that layout events take and give back
// by name, the scene's texts and pictures, and the event and race cut-ins. Stepped once a frame by the event scene
// manager. Main thread.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "APP/Game/Event/Layout/EventCutIns.h"
#include "APP/Game/Event/Layout/EventLayoutEventResource.h"

inline constexpr int kEventLayoutSlots = 255;

/// A pool slot: the layout appears once it has loaded.
struct EventLayoutSlot {
    bool release = false;
    int state = 0;  ///< 0 free, 1 loading, 2 ready.
    int index = -1;
    MenuLayoutStartSelFlashBase* layout = nullptr;  ///< Set when ready.
};

class EventScene2LayoutMgr {
public:
    EventScene2LayoutMgr();
    ~EventScene2LayoutMgr();

    /// Forgets the texts and pictures before a new set of scenes gathers its own.
    void Release();
    /// Null, with a log line, when every slot is taken.
    EventLayoutSlot* CreateEventLayoutDataFileName(std::string_view movie, std::string_view texture);
    void RequestRelease(EventLayoutSlot* slot);
    void Update();
    bool IsLoading();
    /// Queues the drawing and the text update of the pool and the cut-ins.
    void Draw();
    void StartResourceLoad() { m_resource.StartLoad(); }
    void ResetSlots();

    void CreateRaceCutIn();
    void RemoveRaceCutIn() { m_raceCutIn.Remove(); }
    void CreateEventCutIn() { m_eventCutIn.Create(); }
    void RemoveEventCutIn() { m_eventCutIn.Remove(); }
    bool IsRaceCutInKept() const { return !m_raceCutIn.IsRemoving(); }

    EventLayoutEventResource& GetResource() { return m_resource; }
    EventLayoutEventCutIn& GetEventCutIn() { return m_eventCutIn; }
    EventLayoutRaceCutIn& GetRaceCutIn() { return m_raceCutIn; }

private:
    void DrawPool();
    void UpdatePoolText();

    std::array<std::unique_ptr<MenuLayoutStartSelFlashBase>, kEventLayoutSlots> m_pool;
    std::array<EventLayoutSlot, kEventLayoutSlots> m_slots;
    EventLayoutEventResource m_resource;
    EventLayoutEventCutIn m_eventCutIn;
    EventLayoutRaceCutIn m_raceCutIn;
    unsigned m_nextLayoutId = 0;
};
