// Two samples of the terminal's layout movies, for trying the layout framework and the movie player: each loads one
// layout into the menu scene, lets the developer walk the movie's script variables and write a value into one, sets a
// menu text and offers the movie a native function "cppFunc". The second also shows four posed cars in texture renders
// and puts the first into a picture of the movie. The root of the card tools starts them; the exit chord ends them.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/Layout/Base/LayoutData.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/File/File.h"

namespace ostrel {
class VM;
}

namespace Mode {

/// What both samples share: the layout, its loader and the keys that edit the movie's variables.
class LayoutSample : public DeveloperMode {
public:
    /// The edit value that stands for "take the variable's value".
    static constexpr std::int16_t kTakeValue = 99;

    enum Key : std::uint32_t {
        kKeyWrite = 0x0002,  ///< The edit value into the variable.
        kKeyText = 0x0008,   ///< The menu text "text_tabbtn01".
        kKeyLower = 0x0010,
        kKeyRaise = 0x0020,
        kKeyPrevious = 0x0040,
        kKeyNext = 0x0080,
    };

    void draw() override;

    const LayoutFlash& GetFlash() const { return m_flash; }

    /// The movie's native: its first argument plus one, for a number.
    static void CppFunc(ostrel::VM& vm);

protected:
    /// The lines that Up and Down log: a texture of the movie, and the index of one of its pictures.
    struct ProbeLines {
        const char* texture;
        const char* imageIndex;
    };

    /// The layout of `name`, and the variables that the keys walk; the two 16-bit values live where the sample says.
    LayoutSample(const char* name, std::span<const char* const> variables, std::int16_t& selected, std::int16_t& edit,
                 ProbeLines probe);

    void StartLayout();
    /// The layout is shown, with its text and its native.
    void ShowLayout();
    void ReleaseLayout();

    /// The keys of one frame; kModeDebugMenu on the exit chord, else kModeNone.
    ModeId StepKeys(const PadWords& words);

    LayoutFlash m_flash;
    LayoutData m_data;

private:
    int ReadVariable(const char* name) const;

    const char* m_name;
    std::span<const char* const> m_variables;
    std::int16_t& m_rSelected;
    std::int16_t& m_rEdit;
    ProbeLines m_probe;
};

/// The background of the terminal's top menu, with its buttons.
class CModeSample2 final : public LayoutSample {
public:
    static constexpr int kFont = 3;
    static constexpr const char* kVariables[] = {
        "get_scene_inout", "set_bg",        "load_select00", "parts_type_select", "get_cur_pos",
        "maker_select00",  "parts_type_id", "title_txt00",   "set_header_line",   "movieclip_event",
        "start_move",      "sel_select00",  "sel_scroll00",  "pointer_hide"};

    CModeSample2();
    void init() override;
    bool wait() override;
    void term() override;
    ModeId Step(const PadWords& words) override;

    static std::int16_t GetSelected() { return s_nsSelected; }
    static std::int16_t GetEdit() { return s_nsEdit; }

private:
    static inline std::int16_t s_nsSelected = 0;
    static inline std::int16_t s_nsEdit = kTakeValue;
};

/// The terminal's car selection, with four cars posed from a camera flight in texture renders of their own.
class CModeSample2D final : public LayoutSample {
public:
    static constexpr int kCars = 4;
    static constexpr int kPoseFrame = 31;
    static constexpr std::uint32_t kFirstRenderTexture = 0x51000000;
    static constexpr const char* kVariables[] = {"get_scene_inout", "movieclip_event", "sel_select00", "sel_scroll00",
                                                 "pointer_hide"};
    static constexpr const char* kMovieFile = "sim:/data/pr_movie/2dcar/movie.MED";
    /// The cars of race slots 0 to 3.
    static constexpr std::array<int, kCars> kCarIds = {0, 19, 8, 28};

    enum ImageState : int { kImageWaiting, kImageShown, kImageDone };

    CModeSample2D();
    void init() override;
    bool wait() override;
    void term() override;
    ModeId Step(const PadWords& words) override;

    static std::int16_t GetSelected() { return s_nsSelected; }
    static int GetImageState() { return s_niImageState; }
    const std::array<int, kCars>& GetRenders() const { return m_renders; }
    bool HasMovie() const { return m_bMovie; }

private:
    void StepPicture();
    void PoseCars();

    static inline std::int16_t s_nsSelected = 0;
    static inline std::int16_t s_nsEdit = kTakeValue;
    static inline int s_niImageState = kImageWaiting;

    Sys::File::Handle m_movieFile;
    SceneMovieData m_movie;
    SceneMovieCameraSet m_cameras;
    std::array<EventSceneCarData, kCars> m_cars;
    std::array<int, kCars> m_renders = {-1, -1, -1, -1};
    bool m_bMovie = false;
};

}  // namespace Mode
