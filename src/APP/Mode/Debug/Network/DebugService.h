// Sends the game server's requests one at a time with test identities and logs the outcome of each: the forty test
// numbers of the service test, chosen with the cursor. A card touched on the reader becomes the identity at once.
// It is reached from the network start test and returns to it, and shows a cleared screen. Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

struct DebugServiceSettings;

class DebugService final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(62);

    DebugService();
    /// With identities of the caller's, as tests give them.
    explicit DebugService(const DebugServiceSettings& settings);
    ~DebugService() override;

    void init() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    class Impl;
    Impl& GetImpl() { return *m_pImpl; }

private:
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Mode
