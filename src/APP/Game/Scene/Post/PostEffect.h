// The chain of full-screen passes that finishes the race picture: bloom, star streaks at night, the final composition,
// the aura's distortion, and the screen effects. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "APP/Game/Scene/Post/PostEffectCE.h"
#include "APP/Game/Scene/SceneTable.h"

class PostEffect {
public:
    static constexpr float kDefaultLevel = 0.55f;

    /// 24 floats, in the order of the tuning tables.
    struct Params {
        float bloomKey = 0.0f;
        float bloomScale = 0.0f;
        float finalScale = 0.0f;
        float passKey = 0.0f;
        float passScale = 0.0f;
        float finalBlend = 0.0f;
        float starLength = 0.0f;
        float starAttenuation = 0.0f;
        float starBlur = 0.0f;
        float finalBlend2 = 0.0f;
        float lampNear = 0.0f;  ///< These five are for the course's lamps: distances, the shares left there, and glow.
        float lampFar = 0.0f;
        float lampNearShare = 0.0f;
        float lampFarShare = 0.0f;
        float lampBright = 0.0f;
        float spare = 0.0f;
        float finalKey = 0.0f;  ///< The picture's level.
        float luminanceRange = 0.0f;
        float overBright = 0.0f;
        float leadNear = 0.0f;
        float leadFar = 0.0f;
        float finalWeight = 0.0f;
        float reflectionBias = 0.0f;
        float reflectionScale = 0.0f;
    };

    /// With the defaults of the play state's time of day.
    static void Initialize();
    static void Finalize();
    /// Null when there is none.
    static PostEffect* GetInstance();

    static float GetDefaultLevel() { return kDefaultLevel; }

    /// Once a frame, after everything else of the race picture. With `toScreen`, for a caller that would cover the
    /// screen with the finished picture as it is, and while no screen effect is asked for, the picture is finished
    /// on the screen itself, which saves a pass over every pixel; IsOnScreen then tells so until the next Draw.
    static void Draw(bool toScreen = false);
    static bool IsOnScreen();

    const Params& GetParams() const { return m_params; }
    void SetParams(const Params& params) { m_params = params; }
    void SetLevel(float level) { m_params.finalKey = level; }

    /// Fills in the three vectors that the course's programs take from here.
    void FillMapParam(Sys::Shader::MapParam& param) const;

    /// Runs from 0 to 60, and round again.
    int GetFrameCounter() const { return m_niFrameCounter; }

private:
    friend PostEffectCE& createPostEffectCE();
    friend void updatePostEffect();

    /// Takes the trail recorded in an earlier frame as the last one if that frame was drawn.
    void NoteTrailDrawn();
    void DrawBrightPasses(bool night) const;
    /// Queues the glow's cells; false when its passes are to be drawn whole.
    bool DrawGlowCells(bool night) const;
    void DrawBloom(bool night, bool byCells) const;
    /// The two passes of one direction; the second takes its samples eight times as far apart.
    std::array<Sys::Shader::PostStarParam, 2> MakeStreaks(int firstScene, float angle) const;
    void DrawStars(bool night, bool byCells) const;
    /// The trail's scene that the next night frame does not draw into, which holds the last trail drawn.
    int GetLastTrailScene() const;
    /// `reached`: the glow's passes were drawn cell by cell, and their reaches mark the finished picture's cells too.
    void DrawFinal(bool night, bool toScreen, bool reached) const;
    /// The finished picture's values, which at night the streaks' merge takes too.
    Sys::Shader::PostFinalParam MakeFinalParam() const;

    Params m_params;
    bool m_bFirstFrame = false;  ///< No trail has been drawn yet.
    bool m_bOnScreen = false;    ///< The last Draw finished the picture on the screen.
    int m_niFrameCounter = 0;
    /// The scene that the next night frame draws the streaks' trail into; the other holds the last one drawn.
    int m_niTrailScene = Game::kSceneStarTrail;
    /// The frame that recorded a trail, until it is known whether it was drawn.
    std::optional<std::uint64_t> m_trailFrame;
    PostEffectCE m_ce;
};

/// The screen effects' requester; the post effect is created when there is none.
PostEffectCE& createPostEffectCE();

/// Once a frame.
void updatePostEffect();
