/*
 * Runs a modal window that shows a few lines of text and, for a question, lets a two-item list
 * pick the answer. Opening it restarts the step that holds a question's answers back for one
 * update; after that the pad moves the cursor or closes the window. Drawing just reads the state
 * that the last update left. A question's result is written as it closes and stays until another
 * answer replaces it.
 */
#include "APP/Mode/Debug/Panels/CommonWarningWindow.h"

#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"

namespace {

constexpr int kAnswerCount = 2;
constexpr const char* kAnswers[kAnswerCount] = {"はい", "いいえ"};
constexpr int kOpened = 0;
constexpr int kAnswering = 1;

}  // namespace

CommonWarningWindow::CommonWarningWindow() {
    m_answers.Init(kAnswerCount);
}

void CommonWarningWindow::Open() {
    m_bActive = true;
    m_niStep = kOpened;
    for (std::string& line : m_lines) {
        line.clear();
    }
}

void CommonWarningWindow::SetLine(const char* text, int index) {
    if (index >= 0 && index < kLineCount && text != nullptr) {
        m_lines[static_cast<std::size_t>(index)] = text;
    }
}

void CommonWarningWindow::Ask(const char* first, const char* second) {
    // Open empties the lines, so it has to run before they are set.
    Open();
    SetKind(kQuestion);
    SetLine(first, 0);
    SetLine(second, 1);
}

void CommonWarningWindow::Update(const Mode::PadWords& pad) {
    using namespace EditorKeys;
    if (!m_bActive) {
        return;
    }
    if (m_niKind != kQuestion) {
        // Closing a message leaves the result of an earlier question in place.
        if (Pressed(pad, kDecide | kBack)) {
            m_bActive = false;
        }
        return;
    }
    if (m_niStep == kOpened) {
        m_niStep = kAnswering;
        return;
    }
    if (Pressed(pad, kDecide)) {
        // Item 0 is the first entry of kAnswers, so this test and that array must change together.
        m_niResult = m_answers.GetCursor() == 0 ? kYes : kNo;
        m_bActive = false;
    } else if (Pressed(pad, kBack)) {
        // A question needs an answer.
    } else if (Repeated(pad, kUp)) {
        m_answers.Move(-1);
    } else if (Repeated(pad, kDown)) {
        m_answers.Move(1);
    }
}

void CommonWarningWindow::Draw() const {
    constexpr int kMessageWidth = 60;
    constexpr int kAnswerWidth = 10;
    if (!m_bActive) {
        return;
    }
    std::string message;
    // A row of blanks yields no part to draw but still counts as a line, so it adds height above
    // the text.
    AppendDebugLine(message, "", kMessageWidth, 1);
    for (const std::string& line : m_lines) {
        AppendDebugLine(message, line, kMessageWidth, 1);
    }
    AppendDebugLine(message, "", kMessageWidth, 1);
    DrawDebugPanel(message, 30, 14);
    if (m_niKind == kQuestion && m_niStep == kAnswering) {
        std::string answers;
        AppendDebugLine(answers, "", kAnswerWidth, 1);
        for (int answer = 0; answer < kAnswerCount; ++answer) {
            AppendDebugLine(answers, std::string(m_answers.Mark(answer)) + kAnswers[answer], kAnswerWidth, 1);
        }
        AppendDebugLine(answers, "", kAnswerWidth, 1);
        DrawDebugPanel(answers, 55, 20);
    }
}
