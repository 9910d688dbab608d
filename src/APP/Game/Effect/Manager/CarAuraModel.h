// The aura's glowing shell round a car: a clockwise and a counter-clockwise model, drawn for up to four works (the
// race's car slots, or the cars of the menus' renders) with a colour, a shape and two running time counters. Owned by
// the effect manager. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "APP/System/File/File.h"
#include "engine/Math/Types.h"

class TextureRender;

class CarAuraModel {
public:
    static constexpr int kWorkCount = 4;
    static constexpr int kShapeCount = 5;
    static constexpr std::uint32_t kClockwiseModel = 0x42200000;
    static constexpr std::uint32_t kCounterClockwiseModel = 0x42200001;
    static constexpr int kDrawSwitch = 9;  ///< The effect manager's switch of the car aura.

    enum State : int { kIdle, kLoadRequested, kLoading, kLoaded };
    enum DrawFlag : std::uint32_t {
        kClockwiseOnly = 0x2,
        kOnePass = 0x4,
    };

    struct Work {
        int display = 0;
        TextureRender* render = nullptr;  ///< That of the menu render the car is shown in; null in a race.
        int carId = -1;
        qoColor color;
        int shape = 0;
        qoMatrix matrix = qoMatrix::Identity();
        float height = 0.0f;                    ///< The aura is lowered by it.
        qoVector4 modelSize = {0, 0, 0, 1.0f};  ///< w scales the aura.
    };

    CarAuraModel();
    virtual ~CarAuraModel();

    /// Starts loading whichever model is not held yet: the race's files or the menus'.
    void LoadModels(bool race);
    /// 1 while a model still loads; registers them once both files are in.
    int IsLoading();

    /// Counters, state, draw flags and every work.
    void Reset();
    /// Also frees file data still held, and releases the models.
    void ResetAll();
    /// The texture render stays.
    void ResetWork(int work);
    /// False, and nothing kept, for a work beyond 3 or a shape outside 0 to 4.
    bool SetAura(int work, int carId, int unused, const qoMatrix& matrix, const qoColor& color, int shape,
                 TextureRender* render, std::uint32_t drawFlags);
    bool SetDisp(int work, int display);
    /// The work's placement, for callers that move the car every frame.
    bool SetMatrix(int work, const qoMatrix& matrix);
    /// Forgets a render that is going away.
    void ForgetRender(const TextureRender* render);
    /// Once a frame.
    void Tick();
    /// Draws the shown works with the effect textures t0 and t1; with a render texture id other than -1 only the works
    /// of the render that has that texture and has been drawn, and those of no render.
    void Draw(const bool* drawSwitches, std::int32_t t0, std::int32_t t1, std::int32_t renderTexture) const;

    State GetState() const { return m_eState; }
    const Work& GetWork(int work) const { return m_works[work]; }
    std::uint32_t GetCounterA() const { return m_uiCounterA; }

private:
    struct ModelFile {
        Sys::File::Handle handle;
        std::string path;
        std::uint32_t index;
        bool loaded = false;
    };

    std::array<ModelFile, 2> m_files;  ///< Clockwise, then counter-clockwise.
    std::array<Work, kWorkCount> m_works;
    std::uint32_t m_uiCounterA = 0;
    std::uint32_t m_uiCounterB = 240;
    State m_eState = kIdle;
    std::uint32_t m_uiDrawFlags = 0;
};
