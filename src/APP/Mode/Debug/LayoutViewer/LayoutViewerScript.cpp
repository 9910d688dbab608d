/*
 * Interprets a layout script: Load parses the file into lines, and Step runs them from m_niLine
 * until a command answers false, which keeps that line for the next frame. The commands that wait
 * share m_niPhase, so each sets it back to 0 before it answers true. A load line only starts a
 * movie; In waits until the viewer's layer update has marked it ready, then goes back to the load
 * line for the variables. When the lines run out, End drops them and the layers together.
 */
#include "APP/Mode/Debug/LayoutViewer/LayoutViewerScript.h"

#include <algorithm>
#include <array>
#include <climits>

#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Mode/Debug/LayoutViewer/ViewerLayers.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "common/Text.h"

namespace Mode {
namespace {

// The order is that of Command, because Parse casts the index found here to the enumerator.
constexpr std::array<std::string_view, LayoutViewerScript::kCommandCount> kCommandWords = {
    "loadBack", "loadCenter", "loadTop", "In", "Out", "select", "wait", "setText", "setVal"};

// Indexed by kLoadBack, kLoadCenter and kLoadTop, which therefore have to stay the first three
// commands, in this order.
constexpr int kSetOfLoad[] = {ViewerLayers::kSetBack, ViewerLayers::kSetCenter, ViewerLayers::kSetTop};

// Keeps empty parts: "a,,b" gives three, and an empty text gives one empty part, so Parse can take
// fields.front() even of a blank row. The parts are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

/// "name:value" into a movie's variable; a text without a colon sets nothing.
void ApplyPair(FlashCommonInOut& movie, std::string_view pair) {
    const std::size_t colon = pair.find(':');
    if (colon == std::string_view::npos || colon == 0 || movie.GetContent() == nullptr) {
        return;
    }
    const std::string name(pair.substr(0, colon));
    const std::string_view rest = pair.substr(colon + 1);
    // "sel_select00:1" sets sel_select00 to 1; in "a:2:3" the text from the second colon on is
    // dropped, so a gets 2.
    movie.SetVariable(name.c_str(), ostrel::Value(LayoutViewerScript::ReadInt(rest.substr(0, rest.find(':')))));
}

}  // namespace

const std::string& LayoutViewerScript::Line::Argument(std::size_t index) const {
    // Static, so that the reference handed out for a missing argument stays valid after the
    // return.
    static const std::string kNone;
    return index < arguments.size() ? arguments[index] : kNone;
}

int LayoutViewerScript::ReadInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Clamped at each digit, so the product fits a long long however many digits follow;
        // "-99999999999" reads as -2147483647.
        value = std::min<long long>(value * 10 + (text[at] - '0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

std::vector<LayoutViewerScript::Line> LayoutViewerScript::Parse(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<Line> lines;
    int dropped = 0;
    for (const std::string_view row : Split(text, '\n')) {
        const std::vector<std::string_view> fields = Split(row, ',');
        const auto word = std::ranges::find(kCommandWords, fields.front());
        // Blank rows and unknown words are passed over without a log and take up no line. The
        // match is exact: "in", " In" or an "Out" followed by CR is no command.
        if (word == kCommandWords.end()) {
            continue;
        }
        if (static_cast<int>(lines.size()) == kMaxLines) {
            ++dropped;
            continue;
        }
        Line& line = lines.emplace_back();
        line.command = static_cast<Command>(word - kCommandWords.begin());
        const std::size_t given = fields.size() - 1;
        const std::size_t kept = std::min<std::size_t>(given, kMaxArguments);
        for (std::size_t field = 1; field <= kept; ++field) {
            line.arguments.emplace_back(common::CutUtf8(fields[field], kMaxArgument));
        }
        if (given > kept) {
            Sys::Printf(Sys::kLogError, "layout script: line %d has %d arguments; the first %d are kept\n",
                        static_cast<int>(lines.size()), static_cast<int>(given), kMaxArguments);
        }
    }
    if (dropped > 0) {
        // With 130 command lines the first 128 stay, dropped is 2, and the log gives 130.
        Sys::Printf(Sys::kLogError, "layout script: %d command lines; the first %d are kept\n", kMaxLines + dropped,
                    kMaxLines);
    }
    return lines;
}

LayoutViewerScript::LayoutViewerScript(ViewerLayers& layers) : m_layers(layers) {
    m_timer.SetInterval(kWaitInterval);
}

void LayoutViewerScript::Load(std::string_view name) {
    m_eState = kStateLoading;
    const std::string path = std::string(kFolder) + std::string(name) + ".txt";
    Sys::File::Handle file;
    Sys::File::InitHandle(file);
    Sys::File::LoadSync(path, file);
    if (file.data == nullptr) {
        Sys::Printf(Sys::kLogInfoD, "ScriptLoading... \n");
        // The viewer would otherwise refuse every later script until it is left.
        Sys::Printf(Sys::kLogError, "layout script: %s cannot be read\n", path.c_str());
        m_eState = kStateNone;
        return;
    }
    const std::span<const std::uint8_t> bytes = file.GetBytes();
    m_lines = Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // The lines own copies of their arguments, so the file's bytes can go.
    Sys::File::FreeData(file);
    m_niLine = 0;
    m_niPhase = 0;
    m_eState = kStateRunning;
}

void LayoutViewerScript::Step(const PadWords& words) {
    if (m_eState != kStateRunning) {
        return;
    }
    // Commands that complete at once follow each other within the frame, and the script ends in
    // the same frame as its last command.
    while (true) {
        if (m_niLine >= GetLineCount()) {
            End();
            return;
        }
        if (!Execute(m_lines[m_niLine], m_niLine, words)) {
            return;
        }
        ++m_niLine;
    }
}

bool LayoutViewerScript::Execute(const Line& line, int lineIndex, const PadWords& words) {
    switch (line.command) {
    case kLoadBack:
    case kLoadCenter:
    case kLoadTop:
        // The line index goes into the layer's record, from which ExecuteIn finds the variables to
        // set.
        m_layers.Load(kSetOfLoad[line.command], line.Argument(0), lineIndex);
        return true;
    case kIn:
        return ExecuteIn(line);
    case kOut:
        return ExecuteOut(words);
    case kSelect:
        return ExecuteSelect(line, words);
    case kWait:
        return ExecuteWait(line);
    case kSetText:
        AddMenuLayoutText(line.Argument(0), line.Argument(1));
        return true;
    default:
        Sys::Printf(Sys::kLogInfoD, "ScriptCommandExec no exists function no:%d\n", static_cast<int>(line.command));
        return true;
    }
}

bool LayoutViewerScript::ExecuteIn(const Line& line) {
    const std::string& which = line.Argument(0);
    std::vector<int> sets;
    if (which == "Back") {
        sets = {ViewerLayers::kSetBack};
    } else if (which == "Center") {
        sets = {ViewerLayers::kSetCenter};
    } else {
        sets = {ViewerLayers::kSetCenter, ViewerLayers::kSetTop, ViewerLayers::kSetBack};
    }
    // Every layer has to be ready before the first one starts, so the whole group begins its in
    // animation in the same frame. An argument other than "Back" or "Center", or none, takes all
    // three sets; an empty set holds nothing up.
    for (const int set : sets) {
        for (int index = 0; index < m_layers.GetCount(set); ++index) {
            if (!m_layers.GetLayer(set, index).ready) {
                return false;
            }
        }
    }
    for (const int set : sets) {
        for (int index = 0; index < m_layers.GetCount(set); ++index) {
            ViewerLayers::Layer& layer = m_layers.GetLayer(set, index);
            // Argument 0 is the movie's name, so the pairs start at 1. They are applied this late
            // because ApplyPair does nothing on a movie without content. The recorded index stays
            // valid because End releases the layers whenever it clears the lines.
            const Line& loader = m_lines[layer.record.line];
            for (std::size_t pair = 1; pair < loader.arguments.size(); ++pair) {
                ApplyPair(*layer.movie, loader.arguments[pair]);
            }
            layer.movie->In();
            layer.movie->Update();
        }
    }
    m_niPhase = 0;
    return true;
}

// The first call only starts the out animations. From the next frame on, the command completes
// when every movie has ended or cancel is pressed; with both sets empty it still takes that second
// frame.
bool LayoutViewerScript::ExecuteOut(const PadWords& words) {
    constexpr int kPlayedOut[] = {ViewerLayers::kSetCenter, ViewerLayers::kSetTop};
    if (m_niPhase == 0) {
        for (const int set : kPlayedOut) {
            for (int index = 0; index < m_layers.GetCount(set); ++index) {
                FlashCommonInOut& movie = *m_layers.GetLayer(set, index).movie;
                movie.Out();
                movie.Update();
            }
        }
        m_niPhase = 1;
        return false;
    }
    bool ended = true;
    for (const int set : kPlayedOut) {
        for (int index = 0; index < m_layers.GetCount(set); ++index) {
            ended = ended && m_layers.GetLayer(set, index).movie->IsOutEnd();
        }
    }
    if (!ended && (words.pressed & kKeyOutNow) == 0) {
        return false;
    }
    m_layers.ReleaseSet(ViewerLayers::kSetCenter);
    // The layer manager still holds the draws of the released centre movies; the rebuild leaves
    // them out because their set now counts 0. The top and back sets stay loaded.
    m_layers.RebuildDrawList();
    m_niPhase = 0;
    return true;
}

bool LayoutViewerScript::ExecuteSelect(const Line& line, const PadWords& words) {
    if (m_niPhase == 0) {
        // A count of 0 or less offers no value: the command only waits for decide.
        m_select = {.count = std::max(ReadInt(line.Argument(0)), 0)};
        const std::string& name = line.Argument(1);
        for (int set = ViewerLayers::kSetCenter; set < ViewerLayers::kSetCount; ++set) {
            for (int index = 0; index < m_layers.GetCount(set); ++index) {
                // Layer names are stored in upper case, so the script has to write the name that
                // way here. Without a match the command only waits for decide.
                if (m_layers.GetLayer(set, index).name == name) {
                    m_select.found = true;
                    m_select.set = set;
                    m_select.layer = index;
                    break;
                }
            }
        }
        m_niPhase = 1;
        return false;
    }
    if (m_select.found && m_select.count > 0) {
        const bool up = (words.pressed & DeveloperInput::kPadRight) != 0;
        const bool down = (words.pressed & DeveloperInput::kPadLeft) != 0;
        if (up || down) {
            // With a count of 3, right goes 0, 1, 2 and then stays at 2, and left stops at 0. If
            // both are pressed in one frame, right wins.
            if (up && m_select.value < m_select.count - 1) {
                ++m_select.value;
            } else if (!up && m_select.value > 0) {
                --m_select.value;
            }
            m_layers.GetLayer(m_select.set, m_select.layer)
                .movie->SetVariable(line.Argument(2).c_str(), ostrel::Value(m_select.value));
        }
    }
    if ((words.pressed & kKeyDecide) != 0) {
        m_niPhase = 0;
        return true;
    }
    return false;
}

bool LayoutViewerScript::ExecuteWait(const Line& line) {
    if (m_niPhase == 0) {
        // A negative count would never end.
        m_timer.Start(std::max(ReadInt(line.Argument(0)), 0));
        m_niPhase = 1;
    }
    // The frame that starts the timer reaches this update too, so it already counts.
    m_timer.Update();
    if (!m_timer.IsTimeUp()) {
        return false;
    }
    m_niPhase = 0;
    return true;
}

void LayoutViewerScript::End() {
    m_eState = kStateNone;
    m_lines.clear();
    m_niLine = 0;
    m_niPhase = 0;
    // The draws leave the layer manager before their movies are released. The release also sets
    // the layer counts to 0, so the next script starts with empty sets.
    m_layers.RegistHookOnly();
    m_layers.ReleaseAll();
    Sys::Printf(Sys::kLogInfoD, "EndScript-------------------------------------------------------\n");
}

}  // namespace Mode
