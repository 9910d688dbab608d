// The bench of the ghost competition's pictures: nine values chosen and changed with the pad, and keys that load and
// unload name plates, conventions and award plates with them, and pick two textures to show. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "APP/Mode/Debug/Input/DeveloperInput.h"

class GhostCompetitionTargetResourceInterface;

namespace Mode {

class ResourceBench {
public:
    static constexpr std::uint32_t kNoTexture = 0x7f000000;
    static constexpr int kValueCount = 9;
    static constexpr int kLastValue = 24;
    static constexpr int kUnloadFrames = 11;

    enum State : int { kStart, kCreate, kLoading, kReady, kUnloaded };
    /// What the values stand for in the calls; 6 to 8 take part in none.
    enum Value : int {
        kValueLoadType,
        kValuePlate,
        kValueColor,
        kValuePlateSize,
        kValueConvention,
        kValueConventionTexture,  ///< Also the shift of the award mask.
    };

    // The keys, newly pressed.
    static constexpr std::uint32_t kKeyLoadPlate = 0x0080;
    static constexpr std::uint32_t kKeyUnloadPlate = 0x0040;
    static constexpr std::uint32_t kKeyLoadConventionTexture = 0x0020;
    static constexpr std::uint32_t kKeyUnloadConventionTexture = 0x0010;
    static constexpr std::uint32_t kKeyLoadConvention = 0x0800;
    static constexpr std::uint32_t kKeyUnloadConvention = 0x0400;
    static constexpr std::uint32_t kKeyLoadAwards = 0x0100;
    static constexpr std::uint32_t kKeyUnloadAwards = 0x0200;
    static constexpr std::uint32_t kKeyShowPlate = 0x0002;
    static constexpr std::uint32_t kKeyShowConvention = 0x0004;

    struct Record {
        int cursor = 0;
        std::array<int, kValueCount> values{};
        std::uint32_t textureA = kNoTexture;  ///< A name plate's.
        std::uint32_t textureB = kNoTexture;  ///< A convention's.
    };

    /// `acquire` gives the resource, made when there is none; null leaves the bench without one.
    explicit ResourceBench(std::function<GhostCompetitionTargetResourceInterface*()> acquire);
    ~ResourceBench();

    /// Once a frame.
    void Step(const PadWords& words);

    /// The award plates that value 5 asks for: 0xFFFFFF shifted right by it, taken modulo 32.
    static std::uint32_t AwardMask(int shift);

    State GetState() const { return m_eState; }
    /// Null until the bench has started.
    const Record* GetRecord() const { return m_pRecord.get(); }
    GhostCompetitionTargetResourceInterface* GetResource() const { return m_pResource; }
    /// The textures to show; none while an unload settles.
    std::uint32_t GetShownTexture(int which) const;

private:
    void StepReady(const PadWords& words);

    std::function<GhostCompetitionTargetResourceInterface*()> m_acquire;
    GhostCompetitionTargetResourceInterface* m_pResource = nullptr;
    std::unique_ptr<Record> m_pRecord;
    State m_eState = kStart;
    int m_niUnloadFrames = 0;
};

}  // namespace Mode
