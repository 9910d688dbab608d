/*
 * Runs each SET_*.lua of a folder together with a tool script and keeps the answers as named
 * parameter lists, to be looked up by key. Load lists the files and hands each to LoadSet, which
 * opens a LuaObject for that file, asks for the count and the name, and has ReadParam fetch the
 * fields one by one. A file that fails still takes its place in the list, marked as not loaded, so
 * an index counts files rather than successes. Lookup has two steps: FindEffectSet gives an index,
 * GetEffectSet a view into the stored data.
 */
#include "APP/Game/Effect/Set/EffectSetData.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

#include "APP/System/File/Listing.h"
#include "APP/System/Lua/Query.h"

namespace {

constexpr const char* kToolScript = "data/Effect/EffectSet/EffectSetTool.lua";
constexpr std::size_t kMaxSets = 256;
constexpr int kMaxParams = 1024;
constexpr std::size_t kMaxNameLength = 63;
constexpr std::size_t kMaxModelLength = 31;

// The values go to the script as field numbers, so their order is part of the agreement with it.
enum Field { kName, kModel, kVec2, kVec3, kInt4, kFloat5, kInt6, kInt7 };

/// A text answer; none for a number or anything else that is no text.
template <class... Arguments>
std::optional<std::string> AskString(LuaObject& lua, const char* function, Arguments... arguments) {
    std::optional<std::string> text;
    // The chain stops at the first step that fails, so the call is made only with the function
    // found and every argument pushed.
    if (lua.selectFunction(function) && (Sys::Lua::Push(lua, arguments) && ...) && lua.call() &&
        lua.getReturnValue(-1).IsString()) {
        text = lua.getReturnStringAdrs(-1);
    }
    // The answer has been copied into the std::string by now, and the call is closed after a
    // failure as well.
    lua.endFunction();
    return text;
}

/// A number answer, truncated toward zero.
template <class... Arguments>
int AskWhole(LuaObject& lua, const char* function, Arguments... arguments) {
    // Asked as a double, which holds whole numbers exactly up to 2^53 where a float does so only
    // up to 2^24. No answer counts as 0.
    return Sys::Lua::ToInteger<int>(
        Sys::Lua::Ask<double>(lua, &LuaObject::getReturnNumber, function, arguments...).value_or(0.0));
}

EffectSetParam ReadParam(LuaObject& lua, int index) {
    using namespace Sys::Lua;
    const auto text = [&](Field field) { return AskString(lua, "GetEffSetParam", 0, index, field).value_or(""); };
    const auto whole = [&](Field field) { return AskWhole(lua, "GetEffSetParam", 0, index, field); };
    const auto vector = [&](Field field) {
        const auto part = [&](int axis) {
            return AskFloat(lua, "GetEffSetParamVec", 0, index, field, axis).value_or(0);
        };
        return qoVector3{part(0), part(1), part(2)};
    };

    EffectSetParam param;
    param.mName = text(kName).substr(0, kMaxNameLength);
    param.mModel = text(kModel).substr(0, kMaxModelLength);
    param.mVec2 = vector(kVec2);
    param.mVec3 = vector(kVec3);
    // This one field passes through a float first, so that a value such as 2.9999999999 gives 3.
    param.mInt4 = Sys::Lua::ToInteger<int>(AskFloat(lua, "GetEffSetParam", 0, index, kInt4).value_or(0));
    param.mFloat5 = AskFloat(lua, "GetEffSetParam", 0, index, kFloat5).value_or(0);
    param.mInt6 = whole(kInt6);
    param.mInt7 = whole(kInt7);
    return param;
}

}  // namespace

// With the key "abcdefghijkSPARK_2" and the name "SPARK", the first 11 characters are skipped and
// the rest, "SPARK_2", begins with the name: a match. The size test also keeps substr from
// throwing on a shorter key.
bool EffectSetData::MatchKey(std::string_view key, std::string_view name) {
    return key.size() >= kKeyPrefixLength && key.substr(kKeyPrefixLength).starts_with(name);
}

bool EffectSetData::Load(const std::string& directory) {
    char pattern[256];
    std::snprintf(pattern, sizeof pattern, "sim:%s/SET_*.lua", directory.c_str());
    std::vector<std::string> files = Sys::File::List(pattern);
    if (files.empty()) {
        Sys::Printf(Sys::kLogWarning, "@EffectSetData::Load File Not Found...\n");
    } else {
        Sys::Printf(Sys::kLogInfo, "@EffectSetData::Load %s\n", pattern);
        if (files.size() > kMaxSets) {
            Sys::Printf(Sys::kLogError, "@EffectSetData::Load more than %zu files [%s]\n", kMaxSets, pattern);
            files.resize(kMaxSets);
        }
        mSet.clear();
        for (const std::string& file : files) {
            // The reference is good only until the next emplace_back, which may move the entries.
            StoredSet& set = mSet.emplace_back();
            set.loaded = LoadSet(set, directory + '/' + file);
        }
    }
    Sys::Printf(Sys::kLogInfo, "@EffectSetData::Load %s Success!\n", pattern);
    return true;
}

bool EffectSetData::LoadSet(StoredSet& set, const std::string& path) {
    LuaObject lua(kToolScript);
    if (!lua.addOpen(path.c_str())) {
        Sys::Printf(Sys::kLogError, "@EffectSetData::Load File %s Load Failed!\n", path.c_str());
        return false;
    }
    if (lua.isError()) {
        Sys::Printf(Sys::kLogError, "@EffectSetData::Load File Load Failed! [%s]\n", path.c_str());
        return false;
    }
    const int count = AskWhole(lua, "GetEffSetParamNum", 0);
    if (count > kMaxParams) {
        Sys::Printf(Sys::kLogError, "@EffectSetData::Load more than %d parameters [%s]\n", kMaxParams, path.c_str());
        return false;
    }
    // Only logged: the set still loads, with no parameters, and can be found by its name.
    if (count <= 0) {
        Sys::Printf(Sys::kLogError, "@EffectSetData::Load mParamNum <= 0 [%s]\n", path.c_str());
    }
    // An empty name begins every key, so a name that is no text must not become one: that set is never found.
    const std::optional<std::string> name = AskString(lua, "GetEffSetName", 0);
    if (!name) {
        Sys::Printf(Sys::kLogError, "@EffectSetData::Load no set name [%s]\n", path.c_str());
        return false;
    }
    // A set whose parameters found no room is refused whole, so that it is never started with a part of them.
    try {
        // A negative count is raised to 0 first, since the cast would turn -1 into a huge size.
        set.params.reserve(static_cast<std::size_t>(std::max(count, 0)));
    } catch (const std::bad_alloc&) {
        Sys::Printf(Sys::kLogError, "@EffectSetData::Load MemoryAlloc Failed!\n");
        return false;
    }
    set.name = name->substr(0, kMaxNameLength);
    for (int index = 0; index < count; ++index) {
        set.params.push_back(ReadParam(lua, index));
    }
    return true;
}

bool EffectSetData::Release() {
    mSet.clear();
    return true;
}

// The first match in file order wins: with sets "A" and "AB", a key that goes on with "AB" gives
// "A" if that file was listed first.
int EffectSetData::FindEffectSet(std::string_view key) const {
    const auto found =
        std::ranges::find_if(mSet, [&](const StoredSet& set) { return set.loaded && MatchKey(key, set.name); });
    return found != mSet.end() ? static_cast<int>(found - mSet.begin()) : kNotFound;
}

// A negative index, such as kNotFound from a lookup, is refused without a log line; an index past
// the end is warned about. In both cases the caller's set stays as it was. The index of a failed
// file succeeds, with an empty name and no parameters.
bool EffectSetData::GetEffectSet(int index, EffectSet* set) {
    if (index < 0) {
        return false;
    }
    if (index >= GetSetNum()) {
        Sys::Printf(Sys::kLogWarning, "@EffectSetData::GetEffectSet %d is out of range!\n", index);
        return false;
    }
    *set = {mSet[index].name, mSet[index].params};
    return true;
}
