// The state behind Shader.h: the three groups, each with its bank's load and its five families.
#pragma once

#include <tuple>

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

    std::array<GrpData, kGroupCount> m_groups;
    bool m_bAllRegistered = false;
    int m_niGroup = kGroupEdit;
    // What LinkAhead asked for: the programs of this group and set whose numbers lie from the next one on.
    int m_niLinkGroup = kGroupEdit;
    Drawn m_eLinkDrawn = Drawn::Menus;
    int m_niNextToLink = kProgramCount;
};

}  // namespace Sys::Shader
