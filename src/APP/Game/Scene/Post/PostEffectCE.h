// The screen effects that event scenes and the race display lay over the finished picture. A request lasts for one
// Draw, so it is renewed every frame. An effect is as strong as `frame / frameMax`.
#pragma once

#include "APP/Shader/Params.h"

class PostEffectCE {
public:
    void SetColor(const qoVector4& color, float frame, float frameMax);
    void SetGrayScale(float frame, float frameMax) { Request(Effect::GrayScale, frame, frameMax); }
    void SetSepia(float frame, float frameMax) { Request(Effect::Sepia, frame, frameMax); }
    void SetNega(float frame, float frameMax) { Request(Effect::Nega, frame, frameMax); }
    void SetRadiationBlur(float frame, float frameMax) { Request(Effect::RadiationBlur, frame, frameMax); }
    void SetRolling(float degrees, float frame, float frameMax);
    /// Draws nothing, and has the picture with the aura shown.
    void Keep() { m_eRequest = Effect::Keep; }

    /// May be combined with one of the others. `focus` is the depth in focus, 1, and the blur of centre and rim.
    void SetDepthBlend(const qoVector4& focus);
    /// Has the developer's pad adjust the two blurs in the next depth blend.
    void EnableTuning() { m_bTuningRequested = true; }

    void Draw();

    /// Whether an effect has been asked for since the last Draw.
    bool IsRequested() const { return m_eRequest != Effect::None || m_bDepthRequest; }

    /// The scene that holds the finished picture of the last Draw.
    int GetOutputScene() const;

private:
    enum class Effect { None, Color, GrayScale, Sepia, Nega, RadiationBlur, Rolling, Keep };

    void Request(Effect effect, float frame, float frameMax);
    bool DrawEffect(int source) const;
    void DrawDepthBlend();
    void TuneByPad();

    bool m_bActive = false;
    Effect m_eRequest = Effect::None;
    Effect m_eLastRequest = Effect::None;
    bool m_bDepthRequest = false;
    bool m_bLastDepthRequest = false;
    Sys::Shader::PostTimedParam m_param = {.frame = 45.0f, .frameMax = 60.0f, .color = {0, 0, 1, 1}};
    qoVector4 m_focus;
    bool m_bTuningRequested = false;
    float m_fTunedCentre = 1.0f;
    float m_fTunedRim = 0.0f;
};
