// The event editor's modal window: a message, or a yes/no question whose answer the owner reads once it has closed.
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Panels/CommonScrList2.h"

class CommonWarningWindow {
public:
    enum Kind : int { kMessage, kQuestion };
    enum Result : int { kNone, kYes, kNo };
    static constexpr int kLineCount = 5;

    CommonWarningWindow();
    virtual ~CommonWarningWindow() = default;

    /// Shows the window with its lines emptied; the kind, the result and the answer cursor stay as they were.
    void Open();
    void SetKind(int kind) { m_niKind = kind; }
    /// An index outside the five lines is ignored.
    void SetLine(const char* text, int index);
    /// Opens a question of up to two lines.
    void Ask(const char* first, const char* second);
    bool IsActive() const { return m_bActive; }
    int GetResult() const { return m_niResult; }

    /// The input of a frame while the window is shown. The frame that opens a question reads nothing, so the press
    /// that opened it cannot answer it; cancel neither answers nor closes a question.
    void Update(const Mode::PadWords& pad);
    /// The message panel, and the answers of a question.
    void Draw() const;

    const std::string& GetLine(int index) const { return m_lines[static_cast<std::size_t>(index)]; }
    int GetAnswerCursor() const { return m_answers.GetCursor(); }

private:
    std::array<std::string, kLineCount> m_lines;
    int m_niKind = kMessage;
    bool m_bActive = false;
    int m_niStep = 0;
    int m_niResult = kNone;
    CommonScrList2 m_answers;
};
