// Loading a script, running its lines, and what a host registers with it.
#include "APP/Layout/Script/LayoutScript.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Script/Commands/BuiltIns.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Sound/Manager/SoundIds.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Sound/Sound.h"
#include "common/Text.h"

namespace {

// Turns a script's text into numbered commands and runs them frame by frame. Parse looks each
// command word up at load time, so a host registers its own words first. ExecFrame lets Update run
// lines from m_nowLine until one answers false; that line is entered again in the next frame, with
// m_step telling how far it has come. Numbers below kBuiltInCount go to BuiltIns, the rest to the
// host's handlers. What belongs to one run sits in m_run, which EndScript replaces whole, while
// registrations and layouts stay.
constexpr int kBuiltInCount = static_cast<int>(script::Command::Count);
constexpr int kMaxCommands = 256;
constexpr int kMaxValues = 32;
constexpr int kMaxNameStrings = 64;
constexpr size_t kMaxNameStringBytes = 255;
constexpr size_t kMaxCallDepth = 8;

constexpr const char* kCarLoadingLayout = "MENU_D/B051/B051_TXLOADING_00";
constexpr const char* kInsertCoinLayout = "MENU_D/B051/B051_20_INSERTCOIN_MSG00";

std::string CutToken(std::string_view token) {
    return std::string(common::CutUtf8(token, script::kMaxTokenBytes));
}

// The entry that takes the last place is kept with a warning, and the one after it is dropped with
// an error. Nothing checks whether the name is there already: a second one takes a place of its
// own.
template <class Entry, class Target>
void Register(std::vector<Entry>& registry, int capacity, const char* function, std::string_view name, Target target) {
    if (std::ssize(registry) == capacity) {
        Sys::Printf(Sys::kLogErrorD, "Error:%s regist full max:%d\n", function, capacity);
        return;
    }
    registry.push_back({CutToken(name), std::move(target)});
    if (std::ssize(registry) == capacity) {
        Sys::Printf(Sys::kLogWarningD, "warning:%s regist full max:%d\n", function, capacity);
    }
}

}  // namespace

ScriptLinks& ScriptLinks::Get() {
    static ScriptLinks links;
    return links;
}

LayoutScript::LayoutScript()
    : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()), m_pCarLoader(ScriptLinks::Get().createCarLoader()) {}

// The layer manager's draw callbacks refer to the movies in m_slots, so they are taken out before
// the members are destroyed.
LayoutScript::~LayoutScript() {
    if (std::ranges::any_of(m_layouts, &Slot::registered)) {
        UnregistLayouts();
    }
}

void LayoutScript::addCammand(std::string_view name, CommandHandler handler) {
    Register(m_commands, kMaxCommands, __func__, name, std::move(handler));
}

void LayoutScript::addGameInfoGetVal(std::string_view name, ValueGetter getter) {
    Register(m_getters, kMaxValues, __func__, name, std::move(getter));
}

void LayoutScript::addGameInfoSetVal(std::string_view name, ValueSetter setter) {
    Register(m_setters, kMaxValues, __func__, name, std::move(setter));
}

void LayoutScript::ClearRegistries() {
    m_commands.clear();
    m_getters.clear();
    m_setters.clear();
}

std::string LayoutScript::ScriptPath(std::string_view name) {
    return "sim:/data/MENU/Script/" + std::string(name) + ".txt";
}

bool LayoutScript::CanLoad(std::string_view name) {
    Sys::File::Handle file;
    const bool read = Sys::File::LoadSync(ScriptPath(name), file) && file.result == Sys::File::Handle::kSucceeded;
    Sys::File::FreeData(file);
    return read;
}

void LayoutScript::LoadScript(std::string_view name) {
    m_run.callStack.clear();
    m_run.timedOut = false;
    m_decideForce = false;
    m_pSelected = nullptr;
    m_cursor.choiceCount = 0;
    // Uses the remembered position up: a 3 left there becomes the position now, and the next load
    // starts at 0 unless it is set again.
    m_cursor.position = std::exchange(m_cursor.remembered, 0);

    // Restart passes a view of m_name itself, so the text is copied before the assignment writes
    // over it.
    m_name = std::string(name);
    m_path = ScriptPath(m_name);
    Sys::Printf(Sys::kLogInfoD, "script file load:%s \n", m_path.c_str());
    Sys::File::Handle file;
    m_isEnd = !Sys::File::LoadSync(m_path, file) || file.result != Sys::File::Handle::kSucceeded;
    if (m_isEnd) {
        Sys::Printf(Sys::kLogInfoD, "script file not load:%s \n", m_path.c_str());
        return;
    }
    Parse({static_cast<const char*>(file.data), file.size});
    Sys::File::FreeData(file);

    const std::string_view startLabel = LayoutScriptMgr::GetInstance().GetStartLabel();
    m_nowLine = startLabel.empty() ? 0 : std::max(GetLabelLine(startLabel), 0);
    m_run.ready = true;
    Sys::Printf(Sys::kLogInfoD, "Script[%s]script line:%d \n", m_path.c_str(), static_cast<int>(m_run.lines.size()));
}

void LayoutScript::Parse(std::string_view text) {
    constexpr int kMaxLines = script::kMaxLines;

    m_run.lines.clear();
    // The newline after the last line would otherwise give one more, empty piece, and a script of
    // exactly 1024 commands would log the error below for it.
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    for (const std::string_view source : script::Split(text, '\n')) {
        if (m_run.lines.size() == kMaxLines) {
            Sys::Printf(Sys::kLogErrorD, "*** LayoutScript: SCRIPT OVER LINE MAX(%d/%d) ***\n", kMaxLines, kMaxLines);
            continue;
        }
        const std::vector<std::string_view> tokens = script::Split(source, ',');
        Line line = {GetCommandNo(tokens.front()), {}};
        for (size_t i = 1; i < tokens.size() && i <= script::kMaxArguments; ++i) {
            line.arguments.push_back(CutToken(tokens[i]));
        }
        if (line.command >= 0) {
            m_run.lines.push_back(std::move(line));
        }
    }
}

void LayoutScript::Restart() {
    EndScript();
    LoadScript(m_name);
}

void LayoutScript::EndScript() {
    // Clears ready along with the lines, so Update does nothing until the next LoadScript. The
    // hook below comes after the resets and finds the run already empty.
    m_run = Run();
    m_nowLine = 0;
    m_step = 0;
    m_decideForce = false;
    m_decideBuzzer = false;
    m_cursor.minimum = 0;
    m_now_dir = kNoGroup;
    m_pCarLoader->Clear();
    if (m_endHook) {
        m_endHook();
    }
    Sys::Printf(Sys::kLogInfoD, "EndScript [%s]-------------------------------------------------------\n",
                m_path.c_str());
}

void LayoutScript::ScriptStop() {
    m_scriptStop = true;
    Sys::Printf(Sys::kLogInfo, "LayoutScript::ScriptStop()----------------------\n");
}

void LayoutScript::ScriptPlay() {
    m_scriptStop = false;
    Sys::Printf(Sys::kLogInfo, "LayoutScript::ScriptPlay()----------------------\n");
}

void LayoutScript::ExecFrame() {
    // Stands before the early return, so that render textures are placed in the frames that stand
    // still too.
    UpdMovie();
    // A car's loading takes the frame's time, so everything but its notice stands still.
    if (ScriptLinks::Get().isCarLoading()) {
        if (FlashCommonInOut* notice = GetLayout(kCarLoadingLayout)) {
            notice->Update();
        }
        return;
    }
    Update();
    UpdateSoundCycle();
    UpdateLayouts();
}

void LayoutScript::Update() {
    if (m_now_dir != kNoGroup || !m_run.ready) {
        return;
    }
    // Read anew each time, because a line may jump, end the script or load another. A jump to
    // outside the lines ends the run below, in the same frame.
    const auto isOnLine = [this] { return m_nowLine >= 0 && m_nowLine < std::ssize(m_run.lines); };
    while (isOnLine() && ScriptCommandExec(m_run.lines[m_nowLine].command, m_nowLine)) {
        ++m_nowLine;
    }
    // Counts the frame that sets it too: a 3 set by a line is 2 at the end of this frame and 0 two
    // frames later. ScriptStop halts neither this nor the countdown.
    if (m_run.framesToWait > 0) {
        --m_run.framesToWait;
    }
    UpdateCountdown();
    if (!isOnLine()) {
        EndScript();
        m_isEnd = true;
    }
}

bool LayoutScript::ScriptCommandExec(int command, int line) {
    if (m_scriptStop) {
        return false;
    }
    bool done = true;
    // The numbers date from the load, a host's word being 65 plus its place in m_commands. If the
    // registry has been cleared since, the number is unknown and the line is passed over.
    if (command < 0 || command >= kBuiltInCount + std::ssize(m_commands)) {
        Sys::Printf(Sys::kLogInfoD, "ScriptCommandExec no exists function no:%d\n", command);
    } else if (command < kBuiltInCount) {
        // The BuiltIns object lasts for this one call, so a line that waits must keep its progress
        // in the script, as in m_step.
        done = BuiltIns(*this, m_run.lines.at(line)).Execute(static_cast<script::Command>(command));
    } else if (m_step == 0) {
        // After a jump m_step is 1, so a host command standing on the target line is not run but
        // counted as done.
        done = RunHostCommand(m_commands[command - kBuiltInCount].target, m_run.lines.at(line));
    }
    m_now_dir = kNoGroup;
    if (done) {
        m_step = 0;
    }
    return done;
}

bool LayoutScript::RunHostCommand(const CommandHandler& registered, const Line& line) {
    // Copies, because the handler may end the script, load another or register anew.
    const CommandHandler handler = registered;
    std::array<std::string, script::kMaxArguments> written;
    std::array<std::string, script::kMaxArguments> substituted;
    LAYOUTSCRIPT_CommandArg argument = {
        .count = static_cast<int>(line.arguments.size()), .nowLine = &m_nowLine, .script = this};
    for (size_t i = 0; i < script::kMaxArguments; ++i) {
        if (i < line.arguments.size()) {
            written[i] = line.arguments[i];
            substituted[i] = GetNameStr(written[i]);
        }
        argument.args[i] = substituted[i].c_str();
        argument.rawArgs[i] = written[i].c_str();
    }

    const int from = m_nowLine;
    const bool done = handler(&argument);
    if (m_nowLine == from) {
        return done;
    }
    PushReturnLine(from);
    m_step = 1;
    return false;
}

void LayoutScript::UpdateCountdown() {
    if (!m_run.countdownRunning) {
        return;
    }
    m_countdown.Update();
    if (FlashCommonInOut* notice = GetLayout(kInsertCoinLayout)) {
        notice->SetVariable("time_countdown00", m_countdown.GetCount());
    }
    ShowCountdown(m_countdown.GetCount());
}

void LayoutScript::ShowCountdown(int count) {
    if (m_cmnMenu != nullptr) {
        m_cmnMenu->SetTimeCountdown(count);
    }
}

void LayoutScript::UpdateSoundCycle() {
    SoundCycle& cycle = m_run.soundCycle;
    // With a period of 30 and frames at 0, the tone sounds on the 30th frame and every 30 frames
    // from there; a period of 1 or less sounds it in each frame.
    if (cycle.on && ++cycle.frames >= cycle.period) {
        cycle.frames = 0;
        if (Sys::Sound* sound = Sys::Sound::GetInstance()) {
            sound->playSe(kSystemBank, cycle.tone);
        }
    }
}

void LayoutScript::PlaySEMove() {
    GetNowLayout().PlaySEMove();
    ScriptLinks::Get().clickHandle();
}

int LayoutScript::GetLabelLine(std::string_view name) const {
    return FindLabel(GetNameStr(name));
}

// Compares with the labels as written; name strings are put in for the sought name alone, by
// GetLabelLine. Of two equal labels the first is found.
int LayoutScript::FindLabel(std::string_view name) const {
    const auto found = std::ranges::find_if(m_run.lines, [name](const Line& line) {
        return line.command == static_cast<int>(script::Command::Label) && !line.arguments.empty() &&
               line.arguments.front() == name;
    });
    return found != m_run.lines.end() ? static_cast<int>(found - m_run.lines.begin()) : kNoLine;
}

int LayoutScript::GetCommandNo(std::string_view word) const {
    const auto found = std::ranges::find(m_commands, word, &Named<CommandHandler>::name);
    return found != m_commands.end() ? kBuiltInCount + static_cast<int>(found - m_commands.begin())
                                     : script::FindWord(script::kCommandWords, word);
}

int LayoutScript::GetSENo(std::string_view name) {
    return script::FindWord(script::kToneNames, name);
}

void LayoutScript::PushReturnLine(int line) {
    std::vector<int>& stack = m_run.callStack;
    if (stack.size() == kMaxCallDepth) {
        stack.erase(stack.begin());
    }
    stack.push_back(line == kNoLine ? m_nowLine : line);
}

int LayoutScript::PopReturnLine() {
    if (m_run.callStack.empty()) {
        return m_nowLine;
    }
    const int line = m_run.callStack.back();
    m_run.callStack.pop_back();
    return line;
}

void LayoutScript::SetNameStr(std::string_view name, std::string_view text) {
    Named<std::string> entry = {std::string(common::CutUtf8(name, kMaxNameStringBytes)),
                                std::string(common::CutUtf8(text, kMaxNameStringBytes))};
    auto& names = m_run.nameStrings;
    // Comes before the test for room, so a known name can still get a new string when all 64
    // places are taken.
    if (const auto found = std::ranges::find(names, entry.name, &Named<std::string>::name); found != names.end()) {
        *found = std::move(entry);
        return;
    }
    if (names.size() == kMaxNameStrings) {
        Sys::Printf(Sys::kLogErrorD, "Error:SetNameStr regist full max:%d!!!!!!!!!!!!!!!\n", kMaxNameStrings);
        return;
    }
    names.push_back(std::move(entry));
    if (names.size() == kMaxNameStrings) {
        Sys::Printf(Sys::kLogWarningD, "warning:SetNameStr regist full max:%d\n", kMaxNameStrings);
    }
}

// Looks once: a string that is itself a name is not followed. The view points into
// m_run.nameStrings or into the token, so it must not be kept across SetNameStr or EndScript.
std::string_view LayoutScript::GetNameStr(std::string_view token) const {
    const auto found = std::ranges::find(m_run.nameStrings, token, &Named<std::string>::name);
    return found != m_run.nameStrings.end() ? found->target : token;
}
