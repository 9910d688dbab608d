// What every developer mode shares besides its input: the lines that trace its life in the log, the screen's size,
// and the draw of a screen that shows nothing.
#pragma once

namespace Mode {

enum class LifeStep { Create, Init, Wait, Term, Delete };

/// "MODE INIT   :: [ name ]" at the information level; the step words are padded to one width.
void LogLifeCycle(LifeStep step, const char* name);

/// Logs the creation of its mode when it is made and the deletion when it goes; without a name, neither. A mode
/// declares it after its controls, whose first reading may set up the play state, which logs that too.
class LifeTrace {
public:
    explicit LifeTrace(const char* name) : m_name(name) {
        if (m_name != nullptr) {
            LogLifeCycle(LifeStep::Create, m_name);
        }
    }
    ~LifeTrace() {
        if (m_name != nullptr) {
            LogLifeCycle(LifeStep::Delete, m_name);
        }
    }
    LifeTrace(const LifeTrace&) = delete;
    LifeTrace& operator=(const LifeTrace&) = delete;

private:
    const char* m_name;
};

/// The renderer's picture, in pixels; 0 by 0 before there is a renderer.
struct ScreenSize {
    float width = 0.0f;
    float height = 0.0f;
};
ScreenSize GetScreenSize();

/// Opens the frame's draw list, clears colour, depth and stencil, and closes it.
void DrawCleared();

}  // namespace Mode
