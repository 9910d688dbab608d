/*
 * Runs the bench as a state machine, one step a frame: it obtains the resource, makes the record,
 * and then moves between ready, loading and unloaded. StepReady turns the frame's pad words into
 * at most one action, either a change of the record's cursor or values or one call for the chosen
 * key, and that call decides the next state. Pad words are ignored while a load runs or an unload
 * settles. The record is made even when no resource was obtained, so the values can still be
 * changed then.
 */
#include "APP/Mode/Debug/SelkT/ResourceBench.h"

#include <algorithm>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"

namespace Mode {
namespace {

constexpr std::uint32_t kAwardPlates = 0xFFFFFF;
constexpr unsigned kMaskBits = 32;

}  // namespace

ResourceBench::ResourceBench(std::function<GhostCompetitionTargetResourceInterface*()> acquire)
    : m_acquire(std::move(acquire)) {}

ResourceBench::~ResourceBench() = default;

// The modulo keeps the shift below the width of the 32-bit mask, as a larger one is undefined in
// C++. A shift of 4 leaves 0x0FFFFF, and 24, the highest value the pad can reach, leaves 0.
std::uint32_t ResourceBench::AwardMask(int shift) {
    return kAwardPlates >> (static_cast<unsigned>(shift) % kMaskBits);
}

std::uint32_t ResourceBench::GetShownTexture(int which) const {
    if (!m_pRecord || m_eState == kUnloaded) {
        return kNoTexture;
    }
    return which == 0 ? m_pRecord->textureA : m_pRecord->textureB;
}

void ResourceBench::Step(const PadWords& words) {
    switch (m_eState) {
    case kStart:
        m_eState = kCreate;
        break;
    case kCreate:
        m_pResource = m_acquire ? m_acquire() : nullptr;
        if (m_pResource != nullptr) {
            m_pResource->Initialize();
        }
        m_pRecord = std::make_unique<Record>();
        m_eState = kReady;
        break;
    case kLoading:
        // StepReady enters this state only after a call on the resource, so a bench without one
        // does not get stuck here.
        if (m_pResource != nullptr && !m_pResource->IsLoading()) {
            m_eState = kReady;
        }
        break;
    case kReady:
        StepReady(words);
        break;
    case kUnloaded:
        // StepReady left the counter at 0, so ten steps stay here, the eleventh returns to ready,
        // and keys are read again from the twelfth.
        if (++m_niUnloadFrames >= kUnloadFrames) {
            m_eState = kReady;
        }
        break;
    default:
        break;
    }
}

void ResourceBench::StepReady(const PadWords& words) {
    const auto pressed = [&words](std::uint32_t key) { return (words.pressed & key) != 0; };
    const auto repeated = [&words](std::uint32_t key) { return (words.repeat & key) != 0; };
    Record& record = *m_pRecord;
    std::array<int, kValueCount>& v = record.values;
    GhostCompetitionTargetResourceInterface* resource = m_pResource;
    if (resource != nullptr) {
        // Asked every frame, as the competition's pages do; the answers are not shown.
        resource->GetNamePlateDispInfo(v[kValuePlate]);
        resource->GetConventionDispInfo(v[kValueConvention]);
    }
    using LoadType = GhostCompetitionTargetResourceInterface::LoadType;
    const auto loadType = static_cast<LoadType>(v[kValueLoadType]);
    State next = kReady;
    // One chain, so a frame does one thing: a repeating direction wins over a load or show key
    // pressed with it. Cursor and values stop at their ends instead of wrapping: 24 stays 24 on
    // right.
    if (repeated(DeveloperInput::kPadUp)) {
        record.cursor = std::max(record.cursor - 1, 0);
    } else if (repeated(DeveloperInput::kPadDown)) {
        record.cursor = std::min(record.cursor + 1, kValueCount - 1);
    } else if (repeated(DeveloperInput::kPadRight)) {
        v[record.cursor] = std::min(v[record.cursor] + 1, kLastValue);
    } else if (repeated(DeveloperInput::kPadLeft)) {
        v[record.cursor] = std::max(v[record.cursor] - 1, 0);
    } else if (resource == nullptr) {
        return;
    } else if (pressed(kKeyLoadPlate)) {
        resource->LoadNamePlateTexture(loadType, v[kValuePlate], v[kValueColor]);
        next = kLoading;
    } else if (pressed(kKeyUnloadPlate)) {
        // The index is dropped with the texture, so that nothing stale is shown once the unload
        // has settled.
        record.textureA = kNoTexture;
        resource->UnloadNamePlateTexture(loadType);
        next = kUnloaded;
    } else if (pressed(kKeyLoadConventionTexture)) {
        resource->LoadConventionTexture(loadType, v[kValueConvention]);
        next = kLoading;
    } else if (pressed(kKeyUnloadConventionTexture)) {
        record.textureB = kNoTexture;
        resource->UnloadConventionTexture(loadType);
        next = kUnloaded;
    } else if (pressed(kKeyLoadConvention)) {
        resource->LoadConventionResource(loadType, v[kValueConvention]);
        next = kLoading;
    } else if (pressed(kKeyUnloadConvention)) {
        record.textureA = kNoTexture;
        record.textureB = kNoTexture;
        resource->UnloadConventionResource(loadType);
        next = kUnloaded;
    } else if (pressed(kKeyLoadAwards)) {
        resource->LoadTakeAwardNamePlateTexture(AwardMask(v[kValueConventionTexture]));
        next = kLoading;
    } else if (pressed(kKeyUnloadAwards)) {
        record.textureA = kNoTexture;
        resource->UnloadTakeAwardNamePlateTexture();
        next = kUnloaded;
    } else if (pressed(kKeyShowPlate)) {
        // Showing only looks up an index and loads nothing, so the bench stays ready.
        record.textureA = resource->GetNamePlateTextureIndex(static_cast<unsigned>(v[kValuePlateSize]), v[kValuePlate],
                                                             v[kValueColor]);
    } else if (pressed(kKeyShowConvention)) {
        record.textureB =
            resource->GetConventionTextureIndex(static_cast<unsigned>(v[kValueConventionTexture]), v[kValueConvention]);
    }
    m_niUnloadFrames = 0;
    m_eState = next;
}

}  // namespace Mode
