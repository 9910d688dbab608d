// A pad-driven browser of the bookkeeping items of every kind and of the two error lists. With editing on it also
// counts items, starts and stops their timers, adds random test errors and saves the lists. It shows the page, the
// kind, the item and the list that it stands on; its effects are seen in the saved records and on the test mode's
// screens. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class BookKeepCheckPanel {
public:
    enum Page : int {
        kPageNotShown = 0,
        kPageKinds = 1,
        kPageItems = 2,
        kPageErrors = 3,
    };

    enum Key : std::uint32_t {
        kKeySave = 0x0001,  ///< The kind's file; on the error list, clearing it.
        kKeyEnter = 0x0002,
        kKeyBack = 0x0004,
        kKeyAlternate = 0x0008,  ///< The error lists; counting down; saving the error list.
    };

    void Init();
    void SetEditable(bool editable) { m_bEditable = editable; }

    /// Reads the pad and runs one step: 1 when the developer leaves from the page of kinds, else 0.
    int Update() { return Step(m_input.Read()); }
    int Step(const PadWords& words);

    /// Clears the screen and shows where the panel stands.
    void Draw();

    int GetPage() const { return m_niPage; }
    int GetKind() const { return m_niKind; }
    int GetIndex() const { return m_niIndex; }
    int GetList() const { return m_niList; }

private:
    int StepKinds(const PadWords& words);
    void StepItems(const PadWords& words);
    void StepErrors(const PadWords& words);

    DeveloperInput m_input;
    bool m_bEditable = false;
    int m_niPage = kPageNotShown;
    int m_niKind = 0;   ///< Bookkeeping kind, 0 to 10.
    int m_niIndex = 0;  ///< The item of the kind, or the entry of the error list.
    int m_niList = 0;   ///< 0 the operator's error list, 1 the server's.
};

/// Shows the panel read-only, and leaves for the debug menu in the frame after the exit chord.
class DebugBookKeepCheck final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(68);

    DebugBookKeepCheck();
    ~DebugBookKeepCheck() override;

    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;
    const BookKeepCheckPanel& GetPanel() const { return m_panel; }

private:
    bool m_bExit = false;
    BookKeepCheckPanel m_panel;
};

}  // namespace Mode
