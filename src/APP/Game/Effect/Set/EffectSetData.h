// The effect sets of one folder: named lists of parameters, each written as a script. The course asks for a set by a
// key, which is the set's name behind a prefix of eleven characters.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "APP/System/Heap/Allocator.h"
#include "engine/Math/Types.h"

/// What the vectors and numbers mean is up to the set's player.
struct EffectSetParam {
    static constexpr int kMaxModels = 128;
    static constexpr int kUnresolved = -1;

    EffectSetParam() { mModelID.fill(kUnresolved); }

    std::string mName;   ///< Of the rail, path or animation that the instance runs on.
    std::string mModel;  ///< Of the model, or model sequence, that it shows.
    qoVector3 mVec2;
    qoVector3 mVec3;
    int mInt4 = 0;
    float mFloat5 = 0.0f;
    int mInt6 = 0;
    int mInt7 = 0;

    // For the player to fill in from its resources.
    std::array<int, kMaxModels> mModelID;
    int mModelNum = 0;
    int mPathID = kUnresolved;
};

/// A view of one set, good until its EffectSetData is released. Changes to the parameters reach the stored ones.
struct EffectSet {
    std::string_view mName;  ///< Empty for a file that failed.
    std::span<EffectSetParam> mParam;
};

class EffectSetData {
public:
    static constexpr int kNotFound = -1;
    static constexpr std::size_t kKeyPrefixLength = 11;

    /// Whether the key, behind its prefix, begins with the name. An empty name begins every key that has a prefix.
    static bool MatchKey(std::string_view key, std::string_view name);

    /// Reads the folder's SET_*.lua in the order of their names. The folder is given without "sim:". Always true.
    bool Load(const std::string& directory);
    bool Release();

    int GetSetNum() const { return static_cast<int>(mSet.size()); }
    /// A set whose file failed is never found.
    int FindEffectSet(std::string_view key) const;
    bool GetEffectSet(int index, EffectSet* set);
    bool GetEffectSetByKey(std::string_view key, EffectSet* set) { return GetEffectSet(FindEffectSet(key), set); }

private:
    struct StoredSet {
        std::string name;
        std::vector<EffectSetParam, Sys::Allocator<EffectSetParam>> params;  ///< On the engine's main heap.
        bool loaded = false;  ///< False after a file that could not be run or was refused.
    };

    static bool LoadSet(StoredSet& set, const std::string& path);

    std::vector<StoredSet> mSet;
};
