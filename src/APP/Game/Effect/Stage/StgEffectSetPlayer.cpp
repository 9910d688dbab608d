/*
 * Plays the effect sets that callers ask for by key, frame after frame. LoadSets, then
 * ResolveParams once the server's files are registered, prepare the sets. Request collects keys,
 * and Update weighs them against a fixed array of slots: a slot asked for goes on, one no longer
 * asked for winds down, and a new key takes a free slot. A slot goes from free to created to
 * running, and is free again once its instances are gone. Draw only queues a callback that draws
 * the running slots.
 */
#include "APP/Game/Effect/Stage/StgEffectSetPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "engine/Math/Matrix.h"

namespace {

constexpr float kFrameStep = 1.0f;  ///< Entries count their delay in whole frames.

qoAngle ToEngineAngle(float radians) {
    // A full turn is 65536 units: 1.5707964 radians, a quarter turn, gives 16384.
    return static_cast<qoAngle>(std::lround(static_cast<double>(radians) * 65536.0 / 6.2831855));
}

qoMatrix Placement(const qoVector3& position, const qoVector3& rotation) {
    qoMatrix world;
    // Push and pop keep the caller's matrix, and the identity keeps it out of the result.
    // Reordering the translation and rotations below would give another placement.
    qoMatrixPush();
    qoMatrixIdentity();
    qoMatrixTranslate(position.x, position.y, position.z);
    qoMatrixRotateZ(ToEngineAngle(rotation.z));
    qoMatrixRotateY(ToEngineAngle(rotation.y));
    qoMatrixRotateX(ToEngineAngle(rotation.x));
    qoMatrixGet(&world);
    qoMatrixPop();
    return world;
}

}  // namespace

StgEffectSetPlayer::StgEffectSetPlayer(EffectResServerEnv& server, EffectModelBankObject& bank)
    : m_server(server), m_bank(bank) {
    // Requests come in the race's frames.
    for (std::string& request : m_requests) {
        request.reserve(kMaxName);
    }
}

StgEffectSetPlayer::~StgEffectSetPlayer() {
    for (Slot& slot : m_slots) {
        DeleteInstances(slot);
    }
}

void StgEffectSetPlayer::DeleteInstances(Slot& slot) {
    for (auto& instance : slot.instances) {
        instance.reset();  // Waits for a model that is still queued.
    }
}

void StgEffectSetPlayer::Reset() {
    for (Slot& slot : m_slots) {
        DeleteInstances(slot);
        slot.state = kFree;
        slot.ending = false;
        slot.name.clear();
    }
    m_niRequestCount = 0;
    m_bResolved = false;
}

void StgEffectSetPlayer::LoadSets(const std::string& stage) {
    char folder[256];
    std::snprintf(folder, sizeof folder, "data/Effect/StgEffect/%s/Info", stage.c_str());
    // The resolved flag is not touched: sets loaded after ResolveParams has done its work stay
    // unresolved until Reset or Term clears it.
    m_sets.Load(folder);
}

bool StgEffectSetPlayer::Request(std::string_view key) {
    if (m_niRequestCount >= kMaxRequests) {
        return false;
    }
    // Into the string of the slot, whose storage the requests of every frame reuse.
    m_requests[m_niRequestCount++].assign(key.substr(0, kMaxName));
    return true;
}

void StgEffectSetPlayer::ResolveParams() {
    // Without sets the flag stays false, so a later call tries again; with sets the look-up runs
    // once, whatever it finds. The server's files must be registered by then, but need not be
    // loaded.
    if (m_bResolved || m_sets.GetSetNum() == 0) {
        return;
    }
    for (int index = 0; index < m_sets.GetSetNum(); ++index) {
        EffectSet set;
        if (!m_sets.GetEffectSet(index, &set)) {
            continue;
        }
        for (EffectSetParam& param : set.mParam) {
            const int model = m_server.FindModelByPrefix(param.mModel);
            if (model == EffectResServerEnv::kNone) {
                continue;
            }
            param.mModelID[0] = model;
            param.mModelNum = 1;
            if (const int act = m_server.FindActByPrefix(param.mName); act != EffectResServerEnv::kNone) {
                param.mPathID = act;
            }
        }
    }
    m_bResolved = true;
}

// Update calls this in each frame that an unrequested slot is not yet free. The models are asked
// to release, Step goes on stepping them, and the slot becomes free only when its last instance is
// gone. While it is ending it matches no key, so a key asked for again meanwhile starts in another
// slot.
void StgEffectSetPlayer::EndInstances(Slot& slot) {
    slot.ending = true;
    bool empty = true;
    for (auto& instance : slot.instances) {
        if (!instance) {
            continue;
        }
        EffectModelObjectEnv* const model = instance->GetModelObject();
        if (model != nullptr) {
            model->SetReleaseRequest();
        }
        instance->SetFinished(true);
        // An entry that never started (still in its delay, or with a delay below 0 and no loop) is not stepped, so
        // its model would never count its release down: it goes at once, having nothing to release.
        if (model == nullptr || model->IsReleased() || model->IsUnused()) {
            instance.reset();
        } else {
            empty = false;
        }
    }
    if (empty) {
        slot.state = kFree;
        slot.ending = false;
    }
}

void StgEffectSetPlayer::Update() {
    std::array<bool, kSlotCount> kept{};
    std::array<bool, kMaxRequests> served{};
    const auto matches = [](const Slot& slot, const std::string& key) {
        return slot.state != kFree && !slot.ending && EffectSetData::MatchKey(key, slot.name);
    };
    for (int r = 0; r < m_niRequestCount; ++r) {
        for (int s = 0; s < kSlotCount; ++s) {
            if (matches(m_slots[s], m_requests[r])) {
                kept[s] = true;
                served[r] = true;
                break;
            }
        }
    }
    // Ending comes before creating, so a slot that empties at once can serve a new key in this
    // same frame.
    for (int s = 0; s < kSlotCount; ++s) {
        if (!kept[s] && m_slots[s].state != kFree) {
            EndInstances(m_slots[s]);
        }
    }
    for (int r = 0; r < m_niRequestCount; ++r) {
        if (served[r]) {
            continue;
        }
        // A key asked for twice in one frame is served by the slot that its first request set up.
        if (std::ranges::any_of(m_slots, [&](const Slot& slot) { return matches(slot, m_requests[r]); })) {
            continue;
        }
        EffectSet set;
        // An unknown key, or a lack of free slots, drops the request silently; a caller that asks
        // again next frame gets another try.
        if (!m_sets.GetEffectSetByKey(m_requests[r], &set)) {
            continue;
        }
        for (Slot& slot : m_slots) {
            if (slot.state == kFree && Create(slot, set)) {
                break;
            }
        }
    }
    m_niRequestCount = 0;
    for (Slot& slot : m_slots) {
        Step(slot, kFrameStep);
    }
}

// Answers true for a free slot even if some or all entries got no instance. The slot then still
// matches its key, and the entries left out are not tried again until it has been freed.
bool StgEffectSetPlayer::Create(Slot& slot, const EffectSet& set) {
    if (slot.state != kFree) {
        return false;
    }
    slot.name = std::string(set.mName.substr(0, kMaxName));
    slot.ending = false;
    for (int e = 0; e < kEntryCount; ++e) {
        Entry& entry = slot.entries[e];
        entry.world = qoMatrix::Identity();
        entry.timer = -1.0f;
        if (e >= static_cast<int>(set.mParam.size())) {
            continue;
        }
        const EffectSetParam& param = set.mParam[e];
        const int modelIndex = param.mModelNum > 0 ? param.mModelID[0] : EffectResServerEnv::kNone;
        auto& instance = slot.instances[e];
        // Free slots hold no instances: EndInstances, Reset and Term drop them first. A parameter
        // without a model passes kNone, which is refused without a warning.
        if (!instance) {
            if (!m_server.IsLoadEndResource(modelIndex, param.mPathID)) {
                continue;
            }
            instance = std::make_unique<EffectActModelEnv>(param.mModel, modelIndex, m_server, m_bank);
            instance->Create(param.mModel, modelIndex, param.mName, param.mPathID);
        }
        if (!instance->IsCreated()) {
            Sys::Printf(Sys::kLogError, "Error: can't Create EffectActModel....\n");
        }
        entry.position = param.mVec2;
        entry.rotation = param.mVec3;
        entry.delay = param.mInt4;
        entry.model = param.mModel;
        entry.name = param.mName;
        entry.modelIndex = modelIndex;
        entry.actIndex = param.mPathID;
        entry.rate = param.mFloat5;
        entry.unused = param.mInt6;
        entry.loop = param.mInt7;
        entry.timer = static_cast<float>(param.mInt4);
    }
    slot.state = kCreated;
    return true;
}

bool StgEffectSetPlayer::Step(Slot& slot, float frames) {
    // The frame of creation only changes the state, so delays count from the next Update. A delay
    // of 3 then goes 2, 1, 0, and the entry starts in the third of those steps.
    if (slot.state == kCreated) {
        slot.state = kRunning;
        return true;
    }
    if (slot.state != kRunning) {
        return false;
    }
    for (int e = 0; e < kEntryCount; ++e) {
        Entry& entry = slot.entries[e];
        EffectActModelEnv* const instance = slot.instances[e].get();
        if (entry.timer < 0.0f) {
            // Timers below 0 come from Create alone, as counting down stops at 0. With loop set
            // the entry starts one step later; otherwise it never plays and its instance is marked
            // finished.
            if (entry.loop != 0) {
                entry.timer = 0.0f;
            } else if (instance != nullptr) {
                if (EffectModelObjectEnv* const model = instance->GetModelObject()) {
                    model->SetReleaseRequest();
                }
                instance->SetFinished(true);
            }
            continue;
        }
        if (entry.timer > 0.0f) {
            entry.timer -= frames;
            if (entry.timer > 0.0f) {
                continue;
            }
            // Exactly 0 means playing; a step that overshot would otherwise be taken for a
            // negative delay in the next frame.
            entry.timer = 0.0f;
        }
        entry.world = Placement(entry.position, entry.rotation);
        if (instance != nullptr) {
            if (EffectModelObjectEnv* const model = instance->GetModelObject()) {
                model->SetBaseMatrix(entry.world);
            }
            instance->Step(entry.rate);
        }
    }
    return true;
}

void StgEffectSetPlayer::Draw() {
    // The callback holds a bare pointer to this player and reads the slots when it runs, so the
    // player must still exist then.
    Sys::Render::PushDrawCallback(kMainScene, [this] { DrawSlots(); });
}

void StgEffectSetPlayer::DrawSlots() const {
    for (const Slot& slot : m_slots) {
        if (slot.state != kRunning) {
            continue;
        }
        for (int e = 0; e < kEntryCount; ++e) {
            // Ending slots keep the running state and are drawn too. Entries still in their delay
            // also reach Draw, as only negative timers are left out.
            if (slot.entries[e].timer >= 0.0f && slot.instances[e]) {
                slot.instances[e]->Draw();
            }
        }
    }
}

bool StgEffectSetPlayer::IsStopping() const {
    // The finished mark goes with its instance, so this turns false once the last marked one has
    // been deleted.
    return std::ranges::any_of(m_slots, [](const Slot& slot) {
        return std::ranges::any_of(slot.instances,
                                   [](const auto& instance) { return instance && instance->IsFinished(); });
    });
}

void StgEffectSetPlayer::Term() {
    // Unlike EndInstances, this waits for no release countdown. The sets go too, so LoadSets and
    // ResolveParams must run again before new effects.
    for (Slot& slot : m_slots) {
        for (auto& instance : slot.instances) {
            if (instance) {
                instance->Release();
            }
        }
        // Released at once, so nothing needs to wait for them: the next reset would only have dropped them.
        DeleteInstances(slot);
        slot.state = kFree;
        slot.ending = false;
    }
    m_sets.Release();
    m_bResolved = false;
}
