// The state behind Shader.h: the three groups, each with its bank's load and its five families.
#pragma once

#include <tuple>
#include <vector>

#include "APP/Shader/Families/ShaderCar.h"
#include "APP/Shader/Families/ShaderEff.h"
#include "APP/Shader/Families/ShaderMap.h"
#include "APP/Shader/Families/ShaderPost.h"
#include "APP/Shader/Families/ShaderSwf.h"
#include "APP/System/File/File.h"
#include "common/ByteReader.h"

namespace Sys::Shader {

class Manager {
public:
    enum class Read { Waiting, InBackground };

    /// Null outside Initialize and Finalize.
    static Manager* Find();

    /// Waits for the reads that are under way.
    ~Manager();

    void Load(int group, Read read);
    bool IsLoading();
    void ReleaseLoadBuffer();
    void LinkAhead(Drawn drawn);
    void ReleasePrograms();
    void RequestCapture();

    int GetGroup() const { return m_niGroup; }
    std::uint32_t GetGroupOffset() const { return static_cast<std::uint32_t>(m_niGroup) << kGroupShift; }

    /// Of the current group.
    template <class Family>
    Family& Get() {
        return std::get<Family>(m_groups[m_niGroup].families);
    }

private:
    /// A bank that could not be registered is None again, so that the next load tries anew.
    enum class State { None, Loading, Loaded, Registered };

    struct GrpData {
        State state = State::None;
        File::Handle file;
        std::tuple<ShaderCar, ShaderEff, ShaderMap, ShaderPost, ShaderSwf> families;
    };

    /// Takes the group's load one step further; false when there was none to take.
    bool Advance(int group);
    bool Register(int group);
    void LoadBank(common::ByteSpan image, int group);
    void BindGroup(int group);
    /// Links programs ahead for a few milliseconds; true once all that were asked for are linked.
    bool LinkSomeAhead();
    /// The global indices of what LinkAhead asked for, as they stand now.
    std::vector<std::uint32_t> ListToLink() const;
    /// None unless a race's set was asked for.
    RaceBases GetRaceBases() const;

    /// What LinkAhead asked for, by the bit of each Drawn.
    static constexpr unsigned Bit(Drawn drawn) { return 1u << static_cast<unsigned>(drawn); }

    std::array<GrpData, kGroupCount> m_groups;
    bool m_bAllRegistered = false;
    int m_niGroup = kGroupEdit;
    // What LinkAhead asked for, in this group. A race's set grows as its models are loaded, so it is looked at anew at
    // each call until another load asks for something else; the menus' is linked once.
    int m_niLinkGroup = kGroupEdit;
    unsigned m_uiLinkSets = 0;
    bool m_bLinkPending = false;  ///< Some of it may not be linked yet.
    bool m_bFixedLinked = false;  ///< The engine's own have been linked for it.
};

}  // namespace Sys::Shader
