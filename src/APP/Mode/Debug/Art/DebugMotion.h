// The motion viewer: lists the models of "sim:data/MOTION", loads the chosen one with its texture and its actor
// file, plays the actor's motions on it and draws it posed. Up and Down choose a model, 0x2 loads and shows it,
// 0x4 unloads it and goes back to the list; the exit chord leaves from the list only. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/File/File.h"
#include "engine/Math/Types.h"

namespace Sys {
class Actor;
struct MotionResource;
}  // namespace Sys

namespace Mode {

class DebugMotion final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(35);
    enum State : int { kList, kChoose, kLoad, kView, kUnload };
    static constexpr std::size_t kMaxNames = 256;
    static constexpr std::size_t kMaxBones = 256;  ///< The matrices that a pose has room for.
    static constexpr int kBank = 9;                ///< Of its textures and its shader programs.

    DebugMotion();
    ~DebugMotion() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetState() const { return m_niState; }
    int GetChosen() const { return m_niChosen; }
    const std::vector<std::string>& GetNames() const { return m_names; }
    bool HasActor() const { return m_pActor != nullptr; }
    /// The pose of the last draw, kMaxBones matrices: those of the actor's bones, then identities.
    const std::vector<qoMatrix>& GetSkin() const { return m_skin; }
    /// Builds the pose of the actor as it stands, without drawing it.
    void Pose();

private:
    void List();
    void LoadStep();
    void Unload();
    void SetMappings() const;

    std::vector<std::string> m_names;
    int m_niState = kList;
    int m_niStep = 0;
    int m_niChosen = 0;
    Sys::File::Handle m_file;
    bool m_bModelLoaded = false;
    Sys::File::Handle m_actorFile;  ///< Held while the actor reads it in place.
    const Sys::MotionResource* m_pResource = nullptr;
    std::vector<std::byte> m_actorMemory;
    Sys::Actor* m_pActor = nullptr;
    std::vector<qoMatrix> m_local;
    std::vector<qoMatrix> m_world;
    std::vector<qoMatrix> m_skin;
};

}  // namespace Mode
