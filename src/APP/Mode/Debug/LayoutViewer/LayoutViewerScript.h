// The layout viewer's scripts: small text files that load movies into the viewer's layer sets, set their variables,
// play their in and out animations, wait, step a variable with the pad and register texts for the movies' text keys.
// The interpreter runs one line after the other, several in a frame, until a command has to wait. Main thread only.
//
// A script is lines of comma-separated fields, ended by LF; nothing is trimmed. Field 0 is the command word:
//
//     loadCenter,B041_TITLE00,sel_select00:1      loads a movie; "loadBack" and "loadTop" likewise
//     In,Center                                   waits until the set is loaded, sets the pairs, plays the in
//     setText,_sTitle,HELLO                       the text shown for a movie key "_s..."
//     wait,2                                      two periods of 61 frames
//     select,3,B041_TITLE00,sel_select00          left and right step the variable over 0..2, Enter goes on
//     Out                                         plays the centre and top sets out, then releases the centre set
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"

namespace Mode {

class ViewerLayers;

class LayoutViewerScript {
public:
    static constexpr const char* kFolder = "sim:/data/TEST/flash_layer/txt/";
    static constexpr int kMaxLines = 128;
    static constexpr int kMaxArguments = 16;
    static constexpr std::size_t kMaxArgument = 127;  ///< Bytes.
    static constexpr int kWaitInterval = 60;          ///< A count lasts one frame more.

    enum Command : int {
        kLoadBack,
        kLoadCenter,
        kLoadTop,
        kIn,
        kOut,
        kSelect,
        kWait,
        kSetText,
        kSetVal,
        kCommandCount
    };
    enum State : int { kStateNone = 0, kStateLoading = 1, kStateRunning = 3 };

    static constexpr std::uint32_t kKeyDecide = DeveloperInput::kPadDecide;
    static constexpr std::uint32_t kKeyOutNow = DeveloperInput::kPadCancel;

    struct Line {
        Command command = kSetVal;
        std::vector<std::string> arguments;  ///< At most kMaxArguments.
        /// An argument that the line does not give reads as empty.
        const std::string& Argument(std::size_t index) const;
    };

    /// The lines of a script's text, up to its first NUL. Lines beyond the store and arguments beyond a line's are
    /// dropped with a log line.
    static std::vector<Line> Parse(std::string_view text);
    /// Leading blanks and a sign, then digits up to the first other character; 0 without digits.
    static int ReadInt(std::string_view text);

    explicit LayoutViewerScript(ViewerLayers& layers);

    /// Reads "NAME.txt" of the folder and runs it from its first line. A file that cannot be read is logged, and the
    /// viewer can start another.
    void Load(std::string_view name);
    /// Once a frame: runs lines until one has to wait; the script ends after its last.
    void Step(const PadWords& words);

    State GetState() const { return m_eState; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    int GetCurrentLine() const { return m_niLine; }
    const std::vector<Line>& GetLines() const { return m_lines; }

private:
    /// True when the command has completed.
    bool Execute(const Line& line, int lineIndex, const PadWords& words);
    bool ExecuteIn(const Line& line);
    bool ExecuteOut(const PadWords& words);
    bool ExecuteSelect(const Line& line, const PadWords& words);
    bool ExecuteWait(const Line& line);
    void End();

    ViewerLayers& m_layers;
    std::vector<Line> m_lines;
    int m_niLine = 0;
    State m_eState = kStateNone;
    int m_niPhase = 0;  ///< 0 when the current command starts, 1 while it is in progress.

    struct Select {
        bool found = false;
        int set = 0;
        int layer = 0;
        int count = 0;
        int value = 0;
    };
    Select m_select;
    LayoutTimerObject m_timer;
};

}  // namespace Mode
