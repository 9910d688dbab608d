// Course furniture that follows the race: the junction selector, a pair of models at the next junction that show which
// branch curves and which runs straight, and the guide signs of the destinations that the junction leads to. The
// stage's models come from "sim:data/Effect/RaceEffect/STAGE/Model/". Main thread only.
//
// A race: Initialize; IsLoading once (it loads everything and answers false); each frame SetDrawEnable before the
// count-down, SetGuide and SetJunctionSelector, and Draw; Finalize.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Types.h"

namespace Game {

class RaceEffectManager {
public:
    static constexpr int kMaxModels = 256;
    static constexpr std::size_t kMaxName = 63;
    static constexpr std::uint32_t kFirstModelIndex = 0x41800000;
    static constexpr int kTextureBank = 53;
    static constexpr int kNoJunction = 3;
    static constexpr float kGuideReach = 5000.0f;

    /// False, with an error line, when it cannot be made.
    static bool Initialize();
    /// Loads everything in its first call; always false.
    static bool IsLoading();
    /// False without the manager.
    static bool SetDrawEnable(int enable);
    /// A missing name shows no sign on that side.
    static void SetGuide(std::optional<std::string_view> left, std::optional<std::string_view> right);
    /// Kind 0 to 2 of the junction; any other kind, or a missing point, shows no selector.
    static void SetJunctionSelector(int kind, const qoVector3* anchor, const qoVector3* aim, const qoVector3* third);
    /// Appends the draw to render scene 6.
    static void Draw();
    static void Finalize();
    /// Null before Initialize and after Finalize.
    static RaceEffectManager* GetInstance();

    /// The first model whose file name, less its extension, begins the text.
    std::optional<int> FindModel(std::string_view text) const;

    virtual ~RaceEffectManager() = default;

    int GetModelCount() const { return static_cast<int>(m_modelNames.size()); }
    std::uint32_t GetGuideModel(int side) const { return m_guideModels[static_cast<std::size_t>(side)]; }
    std::uint32_t GetSelectorModel(int side) const { return m_selectorModels[static_cast<std::size_t>(side)]; }
    const qoMatrix& GetSelectorMatrix() const { return m_selectorMatrix; }
    bool IsDrawEnabled() const { return m_drawEnable != 0; }
    /// The position of a model in load order, as a global model index.
    static std::uint32_t GetModelIndex(int position) { return kFirstModelIndex + static_cast<std::uint32_t>(position); }

private:
    RaceEffectManager() = default;

    void Load();
    void DrawModels() const;
    bool IsNearCamera(std::uint32_t model, const qoVector3& camera) const;

    bool m_bLoaded = false;
    int m_drawEnable = 0;
    std::vector<std::string> m_modelNames;             ///< In load order, each at most 63 characters.
    std::array<std::uint32_t, 2> m_guideModels{};      ///< Left, right; 0 for none.
    std::array<std::uint32_t, 2> m_selectorModels{};   ///< Left, right; 0 for none.
    qoMatrix m_selectorMatrix = qoMatrix::Identity();  ///< Both selector models stand under it.
};

}  // namespace Game
