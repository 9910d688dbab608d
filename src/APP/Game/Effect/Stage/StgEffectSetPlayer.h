// The stage's effect sets: named groups of up to 16 animated effect models placed in the course. The race asks for
// the sets that are active at the camera each frame; the player starts a set when it is first asked for, runs it while
// it is asked for, and lets its models end when it is not. Eight sets run at once at most. Owned by the effect manager;
// main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "APP/Game/Effect/Set/EffectSetData.h"
#include "APP/Game/Effect/Stage/EffectModelObjectEnv.h"

class StgEffectSetPlayer {
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kEntryCount = 16;
    static constexpr int kMaxRequests = 8;
    static constexpr std::size_t kMaxName = 63;
    static constexpr int kMainScene = 6;

    enum SlotState : int { kFree = 0, kCreated = 1, kRunning = 2 };

    struct Entry {
        qoMatrix world = qoMatrix::Identity();
        float timer = -1.0f;  ///< Below 0 ended or unused, 0 running, above 0 frames still to wait.
        qoVector3 position;   ///< The parameter's mVec2.
        qoVector3 rotation;   ///< mVec3: radians about X, Y and Z.
        int delay = 0;        ///< mInt4, in frames.
        std::string model;    ///< mModel.
        std::string name;     ///< mName, that of the motion.
        int modelIndex = EffectResServerEnv::kNone;
        int actIndex = EffectResServerEnv::kNone;
        float rate = 0.0f;  ///< mFloat5: frames of motion a frame.
        int unused = 0;     ///< mInt6.
        int loop = 0;       ///< mInt7: non-zero restarts the entry when it has ended.
    };

    struct Slot {
        std::string name;
        SlotState state = kFree;
        bool ending = false;  ///< Told to end: its models are on their way out, and no request keeps it.
        std::array<Entry, kEntryCount> entries;
        std::array<std::unique_ptr<EffectActModelEnv>, kEntryCount> instances;
    };

    StgEffectSetPlayer(EffectResServerEnv& server, EffectModelBankObject& bank);
    ~StgEffectSetPlayer();

    /// Deletes what the last race left and empties every slot and the requests.
    void Reset();
    /// Reads "data/Effect/StgEffect/STAGE/Info/SET_*.lua".
    void LoadSets(const std::string& stage);
    /// False, and the key dropped, when this frame has eight already. Keys are cut to 63 characters.
    bool Request(std::string_view key);
    /// Once, after the stage's resources have loaded: binds each set's parameters to the server's models and motions.
    void ResolveParams();
    /// Once a frame.
    void Update();
    /// Appends the draw of the running slots to render scene 6.
    void Draw();
    /// Whether a model that was told to end has not gone yet.
    bool IsStopping() const;
    /// Releases every model now, and forgets the sets.
    void Term();

    const Slot& GetSlot(int slot) const { return m_slots[slot]; }
    EffectSetData& GetSets() { return m_sets; }
    bool IsResolved() const { return m_bResolved; }
    int GetRequestCount() const { return m_niRequestCount; }

    /// The slot draw; what Draw appends.
    void DrawSlots() const;

private:
    bool Create(Slot& slot, const EffectSet& set);
    /// Tells the slot's models to end and deletes those that have, or that never started; the slot is free once it
    /// holds none.
    void EndInstances(Slot& slot);
    void DeleteInstances(Slot& slot);
    bool Step(Slot& slot, float frames);

    EffectResServerEnv& m_server;
    EffectModelBankObject& m_bank;
    std::array<std::string, kMaxRequests> m_requests;
    int m_niRequestCount = 0;
    EffectSetData m_sets;
    bool m_bResolved = false;
    std::array<Slot, kSlotCount> m_slots;
};
