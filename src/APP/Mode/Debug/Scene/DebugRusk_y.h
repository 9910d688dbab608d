// The developer mode that hosts the event scene editor full screen. Holding the two chord keys together leaves it,
// without saving. Main thread only.
#pragma once

#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

class EventScene2Editor;

namespace Mode {

class DebugRusk_y final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(20);
    static constexpr int kEditorBank = 92;

    DebugRusk_y();
    ~DebugRusk_y() override;

    void init() override;
    void term() override;
    /// Ready once the shader banks are, which the font's letters are drawn with.
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    bool IsLeaving() const { return m_bLeaving; }
    /// The hosted editor, or null before init and after term.
    const EventScene2Editor* GetEditor() const;

private:
    bool m_bLeaving = false;
};

/// Draws the editor's menus and view as the editor host and the movie player do, into a render scene when the race
/// scenes exist, else into a draw list of its own.
void DrawEventEditor(int scene);

}  // namespace Mode
