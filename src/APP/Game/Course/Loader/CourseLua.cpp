/*
 * Turns questions about the course into calls of Lua functions in one shared Lua state. The
 * start-up scripts are run first by load, and the getters then go through a few templates that
 * take the lock, call the function by name and log a failure. Lists arrive as text and are parsed
 * here into numbers. The getters also translate between the caller's counting from 0 and the
 * scripts' counting, which for most textures, sets and models starts at 1.
 */
#include "APP/Game/Course/Loader/CourseLua.h"

#include <charconv>

#include "APP/System/Lua/Query.h"

namespace {

constexpr const char* kStartupFile = "data/Course/Info/Startup.lua";
constexpr int kStartupScriptCount = 2;

constexpr std::size_t kListRoom = 256;  ///< Of the text of a list, before it must grow.

/// Decimal numbers between commas; what is no number counts as 0.
CourseLua::NumberList ParseNumberList(std::string_view text) {
    CourseLua::NumberList list;
    while (!text.empty() && list.count < list.kMaxNumbers) {
        // Without a further comma, find answers npos and the item is all the rest.
        const std::string_view item = text.substr(0, text.find(','));
        // The number is counted even when from_chars fails and leaves the 0 that was there, so
        // later numbers keep their positions: "3,,7" gives 3, 0, 7. A leading space also makes an
        // item fail, as from_chars skips none.
        std::from_chars(item.data(), item.data() + item.size(), list.numbers[list.count++]);
        // Takes the comma along with the item. The last item has none, hence the limit; a comma at
        // the very end adds no number.
        text.remove_prefix(std::min(item.size() + 1, text.size()));
    }
    return list;
}

}  // namespace

// The failure text is a format for the same arguments that the script gets, so its placeholders
// must match them in number and type. The same holds for the three templates below.
template <class... Numbers>
int CourseLua::AskNumber(const char* failure, const char* function, Numbers... arguments) {
    const VXL::ScopedLock lock(m_lock);
    return Sys::Lua::OrLog(Sys::Lua::AskInt(m_lua, function, arguments...), failure, arguments...);
}

template <class... Numbers>
std::string CourseLua::AskText(const char* failure, const char* function, Numbers... arguments) {
    const VXL::ScopedLock lock(m_lock);
    return Sys::Lua::OrLog(Sys::Lua::AskText(m_lua, function, arguments...), failure, arguments...);
}

// Writes into the caller's string instead of returning a new one, so that a string used again and
// again can keep its memory.
template <class... Numbers>
void CourseLua::AskTextInto(std::string& answer, const char* failure, const char* function, Numbers... arguments) {
    const VXL::ScopedLock lock(m_lock);
    if (!Sys::Lua::AskTextInto(m_lua, answer, function, arguments...)) {
        Sys::Printf(Sys::kLogError, failure, arguments...);
    }
}

template <class... Numbers>
CourseLua::NumberList CourseLua::AskNumbers(const char* failure, const char* function, Numbers... arguments) {
    const VXL::ScopedLock lock(m_lock);
    // The shared text grows to this room once and keeps it, which spares later lists an
    // allocation.
    m_list.reserve(kListRoom);
    if (!Sys::Lua::AskTextInto(m_lua, m_list, function, arguments...)) {
        Sys::Printf(Sys::kLogError, failure, arguments...);
    }
    // Parsed while the lock is still held, because the next list asked for on either thread
    // overwrites the text.
    return ParseNumberList(m_list);
}

// Stops at the first script that fails, and what ran before it stays in the Lua state. The
// start-up file goes first, since the names of the others are asked for afterwards, with the
// numbers 0 and 1.
bool CourseLua::load() {
    if (!addOpen(kStartupFile)) {
        Sys::Printf(Sys::kLogError, "CourseLua::load() : failed load %s\n", kStartupFile);
        return false;
    }
    for (int number = 0; number < kStartupScriptCount; ++number) {
        // Declared outside the block so that the answer outlives the lock, which must be let go
        // before addOpen takes it for itself.
        std::optional<std::string> answer;
        {
            const VXL::ScopedLock lock(m_lock);
            answer = Sys::Lua::AskText(m_lua, "GetStartupFiles", number);
        }
        if (!answer) {
            Sys::Printf(Sys::kLogError, "CourseLua::load() : failed call lua function GetStartupFiles(%d)\n", number);
            return false;
        }
        const std::string& path = *answer;
        Sys::Printf(Sys::kLogInfo, "CourseLua::load() : addOpen %s...\n", path.c_str());
        if (!addOpen(path)) {
            Sys::Printf(Sys::kLogError, "CourseLua::load() : failed addOpen %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool CourseLua::addOpen(const std::string& path) {
    const VXL::ScopedLock lock(m_lock);
    return Sys::Lua::RunFile(m_lua, path);
}

std::string CourseLua::getCourseDataPath() {
    const VXL::ScopedLock lock(m_lock);
    m_lua.getGlobal("COURSE_DATA_PATH");
    // Copied before the pop, because Lua may free a string once it has left the stack.
    std::string path = m_lua.getReturnStringAdrs();
    m_lua.pop();
    return path;
}

CourseLua::NumberList CourseLua::getRegList(int section) {
    return AskNumbers("CourseLua::getRegList() : failed call lua function GetRegList(%d)\n", "GetRegList", section);
}

// Takes a section's id, where getRegList takes its index.
CourseLua::NumberList CourseLua::getSectionBuffer(int sectionId, int count) {
    return AskNumbers("CourseLua::getSectionBuffer() : failed call lua function GetSectionBuffer(%d,%d)\n",
                      "GetSectionBuffer", sectionId, count);
}

// Calls the script directly, not through AskNumber, because the logged numbers differ from the one
// asked with: model 1 asks with 2 and logs 1, 0.
int CourseLua::getSkydomeAdrs(int model) {
    const VXL::ScopedLock lock(m_lock);
    return Sys::Lua::OrLog(Sys::Lua::AskInt(m_lua, "GetSkydomeAdrs", 2 * model),
                           "CourseLua::getSkydomeAdrs() : failed call lua function GetSkydomeAdrs(%d,%d)\n", model, 0);
}

std::string CourseLua::GetSkydome() {
    return AskText("CourseLua::GetSkydome() : failed call lua function getSkydome()\n", "GetSkydome");
}

std::string CourseLua::getAreaRef(int map, bool night, int number) {
    return AskText("CourseLua::getAreaRef() : failed call lua function GetAreaRef(%d,%d,%d)\n", "GetAreaRef", map,
                   night ? 1 : 0, number);
}

int CourseLua::getSectionMember() {
    return AskNumber("CourseLua::getSectionMember() : failed call lua function GetSectionMember()\n",
                     "GetSectionMember");
}

int CourseLua::getResidentTextureMember() {
    return AskNumber("CourseLua::getResidentTextureMember() : failed call lua function GetResidentTextureMember()\n",
                     "GetResidentTextureMember");
}

int CourseLua::getResidentTextureBank() {
    return AskNumber("CourseLua::getResidentTextureBank() : failed call lua function GetResidentTextureBank()\n",
                     "GetResidentTextureBank");
}

// Texture 0 is the script's number 1, and a failure logs the script's number, not the caller's.
std::string CourseLua::getResidentTextureName(int texture) {
    return AskText("CourseLua::getResidentTextureName() : failed call lua function GetResidentTextureName(%d)\n",
                   "GetResidentTextureName", texture + 1);
}

int CourseLua::getSkydomeModelMember() {
    return AskNumber("CourseLua::getSkydomeModelMember() : failed call lua function GetSkydomeModelMember()\n",
                     "GetSkydomeModelMember");
}

int CourseLua::getResidentModelMember() {
    return AskNumber("CourseLua::getResidentModelMember() : failed call lua function GetResidentModelMember()\n",
                     "GetResidentModelMember");
}

std::string CourseLua::getResidentModelName() {
    return AskText("CourseLua::getResidentModelName() : failed call lua function GetResidentModelName()\n",
                   "GetResidentModelName");
}

int CourseLua::getResidentModelAdrs(int model) {
    return AskNumber("CourseLua::getResidentModelAdrs() : failed call lua function GetResidentModelAdrs(%d,%d)\n",
                     "GetResidentModelAdrs", model + 1, 0);
}

int CourseLua::getStageTextureSet() {
    return AskNumber("CourseLua::getStageTextureSet() : failed call lua function GetStageTextureSet()\n",
                     "GetStageTextureSet");
}

int CourseLua::getStageTextureBank(int set) {
    return AskNumber("CourseLua::getStageTextureBank() : failed call lua function GetStageTextureBank(%d)\n",
                     "GetStageTextureBank", set + 1);
}

int CourseLua::getStageTextureMember(int set) {
    return AskNumber("CourseLua::getStageTextureMember() : failed call lua function GetStageTextureMember(%d)\n",
                     "GetStageTextureMember", set + 1);
}

std::string CourseLua::getStageTextureName(int set, int texture) {
    return AskText("CourseLua::getStageTextureName() : failed call lua function GetStageTextureName(%d,%d)\n",
                   "GetStageTextureName", set + 1, texture + 1);
}

int CourseLua::getRegMax(int section) {
    return AskNumber("CourseLua::getRegMax() : failed call lua function GetRegMax(%d)\n", "GetRegMax", section);
}

// Only the model is shifted by 1; section and category go to the script as they are.
// getLoadingAdrs does the same, so both name the same model for the same three numbers.
std::string CourseLua::getRegName(int section, int category, int model) {
    return AskText("CourseLua::getRegName() : failed call lua function GetRegName(%d,%d,%d)\n", "GetRegName", section,
                   category, model + 1);
}

void CourseLua::getSectionInfo(int section, std::string& path) {
    AskTextInto(path, "CourseLua::getSectionInfo() : failed call lua function GetSectionInfo(%d)\n", "GetSectionInfo",
                section);
}

int CourseLua::getLoadingAdrs(int section, int category, int model) {
    return AskNumber("CourseLua::getLoadingAdrs() : failed call lua function GetLoadingAdrs(%d,%d,%d,%d)\n",
                     "GetLoadingAdrs", section, category, model + 1, 0);
}
