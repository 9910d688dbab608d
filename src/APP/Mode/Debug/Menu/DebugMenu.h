// The entry of every developer tool: five pages of named modes, chosen blind with the development pad. It draws only a
// cleared screen. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "APP/Mode/Base/Base.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"

namespace Mode {

struct DebugMenuEntry {
    const char* name = nullptr;  ///< Labels the entry; only the id is read.
    ModeId id = kModeNone;       ///< kModeNone ends a page.
};

class DebugMenu final : public Base {
public:
    static constexpr int kPageCount = 5;
    static constexpr int kSlotCount = 20;  ///< Per page, with the end marker.
    static constexpr int kFirstPage = 1;
    using Page = std::array<DebugMenuEntry, kSlotCount>;
    static const std::array<Page, kPageCount> kPages;

    /// `hasMode` says whether this program has a mode for an id; the entries without one are ignored when chosen.
    explicit DebugMenu(std::function<bool(ModeId)> hasMode);
    ~DebugMenu() override;

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    /// One frame of ctrl on given pad words: the chosen id, kModeExit for the quit chord, or kModeNone.
    ModeId Step(const PadWords& words);

    int GetPage() const { return m_niPage; }
    int GetRow() const { return m_niRow; }
    ModeId GetSelected() const { return m_eSelected; }

private:
    void CountEntries();

    std::function<bool(ModeId)> m_hasMode;
    DeveloperInput m_input;
    ModeId m_eSelected = kModeNone;  ///< Under the cursor, as of the last frame.
    int m_niPage = kFirstPage;       ///< 0 to kPageCount - 1.
    int m_niRow = 0;
    int m_niEntryCount = 0;  ///< On the current page.
};

}  // namespace Mode
