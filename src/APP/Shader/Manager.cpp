/*
 * Takes each group's shader bank from its file to registered programs, and links programs before
 * they are first drawn. Load starts the reads, but it is the repeated calls to IsLoading that move
 * the groups from Loading through Loaded to Registered, even after a waiting read. Once all are
 * registered, the same calls spend a few milliseconds each on linking what LinkAhead noted down.
 * ReleasePrograms puts registered groups back to None, from where the next Load reads them again.
 */
#include "APP/Shader/Manager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "common/Xmd/Xmd.h"
#include "engine/Model/Model.h"

namespace Sys::Shader {
namespace {

std::string GetBankPath(int group) {
    char path[256];
    std::snprintf(path, sizeof path, "sim:data/Shader/%s.BIN", kBankNames[group]);
    return path;
}

// Zero is not a named code: LoadBank passes it on as a failure too, and it comes out as
// "other...".
const char* DescribeFailure(int result) {
    constexpr int kNoMemory = -1;
    constexpr int kBadFormat = -2;
    constexpr int kBadIndex = -3;
    switch (result) {
    case kBadFormat:
        return "format error!\n";
    case kNoMemory:
        return "has no memory!\n";
    case kBadIndex:
        return "index error!\n";
    default:
        return "other...\n";
    }
}

/// Gives the program its lean or gated form, from that entry of the bank.
void AttachForm(common::ByteSpan image, int program, std::uint32_t index, std::uint32_t entry, qoShaderForm form) {
    // Below zero is an error, zero a refusal by the program, and above zero a success that logs
    // nothing. No result goes back to the caller, so a form that can't be attached doesn't make
    // the bank fail.
    const int attached = qoShaderAttachForm(XmdGetBytes(image.data(), image.size(), entry), index, form);
    if (attached < 0) {
        Printf(kLogError, "%s", DescribeFailure(attached));
    } else if (attached == 0) {
        Printf(kLogError, "Error: shader[ %d ] refuses entry %u as its %s form\n", program, entry,
               form == qoShaderForm::Lean ? "lean" : "gated");
    }
}

}  // namespace

// The programs go first, while the families still exist, because releasing them binds each
// registered group anew.
Manager::~Manager() {
    ReleasePrograms();
    for (GrpData& data : m_groups) {
        File::FreeData(data.file);
    }
}

void Manager::Load(int group, Read read) {
    m_niGroup = static_cast<int>(GetGroupIndex(group) >> kGroupShift);
    if (m_niGroup != m_niLinkGroup) {
        // What was asked for another group is drawn no more: a load of the new one asks for its own.
        m_uiLinkSets = 0;
        m_bLinkPending = false;
        qoShaderSetLoadLinkBases({});
    }
    // Every group's bank is read, not just that of the group asked for. Groups that are loading or
    // registered are passed over, so once all are registered a further Load merely switches the
    // current group.
    for (int index = 0; index < kGroupCount; ++index) {
        GrpData& data = m_groups[index];
        if (data.state != State::None) {
            continue;
        }
        const std::string path = GetBankPath(index);
        if (read == Read::Waiting && !File::LoadSync(path, data.file)) {
            Printf(kLogError, "Error: faild load shader. bin[ %s ]...by Sys::Shader::Load()\n", path.c_str());
        }
        if (read == Read::InBackground && !File::Load(path, data.file)) {
            Printf(kLogError, "Error: faild load shader. bin[ %s ]...by Sys::Shader::LoadASync()\n", path.c_str());
        }
        // Set after a failed read as well: Register later tests the file's result, and a group
        // that fails there returns to None.
        data.state = State::Loading;
    }
}

// False means that nothing is left to do, not that all went well. If one of three groups fails to
// register, that call still returns true; the next finds the group in None and the others
// Registered, counts two of three and returns false without linking anything.
bool Manager::IsLoading() {
    if (!m_bAllRegistered) {
        bool busy = false;
        for (int group = 0; group < kGroupCount; ++group) {
            // The |= doesn't stop at the first true, so each group takes its step in every call; a
            // || with the call on its right would skip the later groups.
            busy |= Advance(group);
        }
        if (busy || std::ranges::count(m_groups, State::Registered, &GrpData::state) != kGroupCount) {
            return busy;
        }
        m_bAllRegistered = true;
        Printf(kLogInfo, "Shader::IsLoading(). \tBank[ 0x%x ] shader num[ %d ] load finish.\n", kEngineBank,
               qoShaderGetCount(kEngineBank));
    }
    return !LinkSomeAhead();
}

void Manager::LinkAhead(Drawn drawn) {
    // A load that is still linking for one mode's play, which asks for another's too, gets both.
    const bool isPending = m_bLinkPending && m_niLinkGroup == m_niGroup;
    m_uiLinkSets = (isPending ? m_uiLinkSets : 0) | Bit(drawn);
    m_niLinkGroup = m_niGroup;
    m_bLinkPending = true;
    m_bFixedLinked = false;
    // The course of a race brings its sections while the race runs: their loads link what they name as they come.
    qoShaderSetLoadLinkBases(GetRaceBases().Get());
}

bool Manager::LinkSomeAhead() {
    if (!m_bLinkPending && GetRaceBases().count == 0) {
        return true;
    }
    // A link takes the driver about half a millisecond: the loads around it, and the picture of the loading screen,
    // go on meanwhile.
    constexpr auto kBudget = std::chrono::milliseconds(4);
    const auto end = std::chrono::steady_clock::now() + kBudget;
    // The exchange lets the engine's own programs be linked once per LinkAhead, which clears the
    // flag. The time they take counts against the budget, since the end was set before.
    if (!std::exchange(m_bFixedLinked, true)) {
        qoShaderLinkAheadFixed();
    }
    for (const std::uint32_t index : ListToLink()) {
        // The clock is looked at only after a positive result, so entries that give none don't end
        // the call. At half a millisecond a link, about eight fit into the 4 ms, and the one that
        // crosses the limit is still finished. The next call starts the list from its beginning.
        if (qoShaderLinkAhead(index) > 0 && std::chrono::steady_clock::now() >= end) {
            m_bLinkPending = true;
            return false;
        }
    }
    m_bLinkPending = false;
    return true;
}

RaceBases Manager::GetRaceBases() const {
    const bool isStory = (m_uiLinkSets & Bit(Drawn::StoryRace)) != 0;
    const bool isRace = isStory || (m_uiLinkSets & Bit(Drawn::Race)) != 0;
    // The qualified name is needed, as the member function hides the free one of the same name. A
    // count of zero is how the callers tell that no race was asked for.
    return isRace ? Sys::Shader::GetRaceBases(m_niLinkGroup, isStory) : RaceBases{};
}

std::vector<std::uint32_t> Manager::ListToLink() const {
    const RaceBases race = GetRaceBases();
    const bool isRace = race.count > 0;
    const bool isMenus = (m_uiLinkSets & Bit(Drawn::Menus)) != 0;
    // What the code draws comes first, the movies and texts before the rest, and the models' programs last: a load is
    // linked a few milliseconds at a time while its loading screen is drawn, and that screen is a movie.
    std::vector<std::uint32_t> programs;
    const auto addDrawnByCode = [&](bool isMovieOrText) {
        for (int program = 0; program < kProgramCount; ++program) {
            // One condition covers both sets, so a program drawn in races and in menus is added
            // once.
            const bool isDrawn =
                (isRace && IsDrawnInEveryRace(program, m_niLinkGroup)) || (isMenus && IsDrawnInMenus(program));
            if (isDrawn && IsMovieOrText(program) == isMovieOrText) {
                programs.push_back(GetGlobalIdx(program, m_niLinkGroup));
            }
        }
    };
    addDrawnByCode(true);
    addDrawnByCode(false);
    if (isRace) {
        const std::vector<std::uint32_t> named = qoModelListPrograms(race.Get());
        programs.insert(programs.end(), named.begin(), named.end());
    }
    return programs;
}

void Manager::ReleaseLoadBuffer() {
    for (GrpData& data : m_groups) {
        // Only banks that were read but not yet registered are dropped; a read under way is left
        // alone, and Advance has already freed the files of registered ones.
        if (data.state == State::Loaded) {
            File::FreeData(data.file);
            data.state = State::None;
        }
    }
}

void Manager::ReleasePrograms() {
    if (std::ranges::count(m_groups, State::Registered, &GrpData::state) == 0) {
        return;
    }
    // Frees the programs of all groups at once, and before the loop below, so that its binding no
    // longer finds them.
    qoShaderReleaseBank(kEngineBank);
    m_bAllRegistered = false;
    for (int group = 0; group < kGroupCount; ++group) {
        if (m_groups[group].state == State::Registered) {
            m_groups[group].state = State::None;
            BindGroup(group);  // Finding no programs, the objects let go of their handles.
        }
    }
}

void Manager::RequestCapture() {
    // Reaches the five families of the current group only; the other groups are not asked.
    std::apply([](auto&... families) { (families.RequestCapture(), ...); }, m_groups[m_niGroup].families);
}

bool Manager::Advance(int group) {
    GrpData& data = m_groups[group];
    switch (data.state) {
    case State::None:
        Printf(kLogWarning, "Shader::IsLoading().Warning: GrpData[ %d ]. stat is NONE...\n", group);
        return false;
    case State::Loading:
        Printf(kLogInfo, "Shader::IsLoading().\tGrpData[ %d ] is Loading...\n", group);
        // A read that has ended still returns true, and the registering waits for the next call. A
        // bank thus takes at least two calls to become Registered, and the third finds nothing to
        // do.
        data.state = File::IsLoading(data.file) ? State::Loading : State::Loaded;
        return true;
    case State::Loaded:
        Printf(kLogInfo, "Shader::IsLoading().\tGrpData[ %d ] is Load End...\n", group);
        data.state = Register(group) ? State::Registered : State::None;
        // Must come after Register, which reads the programs out of this buffer, and is done
        // whether it succeeded or not.
        File::FreeData(data.file);
        return true;
    case State::Registered:
        Printf(kLogInfo, "Shader::IsLoading(). GrpData[ %d ] is load end\n", group);
        return false;
    }
    return false;
}

bool Manager::Register(int group) {
    const File::Handle& file = m_groups[group].file;
    if (file.result != File::Handle::kSucceeded) {
        Printf(kLogError, "Error: faild shader load GroupIdx[ %d ]...by Sys::Shader::IsLoading()\n", group);
        return false;
    }
    if (!XmdSetup(file.data, file.size)) {
        Printf(kLogError, "Error: xmd load faild. GroupIdx[ %d ]...by Sys::Shader::IsLoading()\n", group);
        Printf(kLogContinue, "%s\n", GetBankPath(group).c_str());
        return false;
    }
    LoadBank(file.GetBytes(), group);
    // True says that the bank could be read: a single program that fails inside LoadBank is logged
    // and the others go on.
    return true;
}

void Manager::LoadBank(common::ByteSpan image, int group) {
    for (int program = 0; program < kProgramCount; ++program) {
        const std::uint32_t index = GetGlobalIdx(program, group);
        Printf(kLogInfo, "Shader[ %d ] globalIdx: 0x%x\n", program, index);
        const common::ByteSpan entry = XmdGetBytes(image.data(), image.size(), GetProgramRow(program).entry);
        const int result = qoShaderLoadBank(entry, index, QO::Shader::kNumberFromFirst, kEngineBank);
        if (result <= 0) {
            Printf(kLogError, "Error: faild load shader bank...by Sys::Shader::LoadBank()\n");
            Printf(kLogError, "%s", DescribeFailure(result));
        }
        const std::uint32_t own = GetProgramRow(program).entry;
        // Other forms are attached only to a program that has loaded, and a gated one is looked
        // for only where there is a lean one.
        if (const std::uint32_t lean = GetLeanEntry(own); result > 0 && lean != kNoLeanEntry) {
            AttachForm(image, program, index, lean, qoShaderForm::Lean);
            if (const std::uint32_t gated = GetGatedEntry(own); gated != kNoLeanEntry) {
                AttachForm(image, program, index, gated, qoShaderForm::Gated);
            }
        }
    }
    // Binding waits until the loop has loaded all the programs, since it looks them up by the
    // group's offset.
    BindGroup(group);
}

void Manager::BindGroup(int group) {
    const std::uint32_t offset = GetGroupIndex(group);
    std::apply([offset](auto&... families) { (families.Bind(offset), ...); }, m_groups[group].families);
}

}  // namespace Sys::Shader
