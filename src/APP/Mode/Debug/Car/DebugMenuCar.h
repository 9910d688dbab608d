// The menu car test: the menus' scene draws menu car 0 into a texture, which fills the screen. The car is posed and
// lit by one of four recorded menu movies, or made afresh from a list of cars, and dressed step by step; a panel
// beside it names the movie or the car, the part and the dress-up step. Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Mode/Debug/Car/MenuCarMovies.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugMenuCar final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(58);

    enum Key : std::uint32_t {
        kKeyMovieMode = 0x0001,
        kKeyNextMovie = 0x0002,
        kKeySelector = 0x0008,
        kKeyNextCar = 0x0010,
        kKeyRemoveCar = 0x0040,
    };
    /// Which pair of dress-up kinds Up and Down step through.
    enum Selector : int { kPairA, kStickerPair, kPlatePair, kSelectorCount };

    static constexpr std::array<const char*, 4> kMovieFiles = {
        "sim:/data/pr_movie/2dcar/movie.MED",
        "sim:/data/Flash/MOTION/B091_8.MED",
        "sim:/data/Flash/MOTION/SelectCar_C01.MED",
        "sim:/data/Flash/MOTION/TuningRotationHeight02.MED",
    };
    static constexpr std::array<int, 44> kCars = {0,  1,  3,  4,  5,  8,  9,  10, 12, 11, 18, 19, 20, 21, 22,
                                                  23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40,
                                                  41, 42, 43, 44, 45, 46, 48, 51, 52, 53, 55, 62, 59, 60};
    static constexpr int kCarTracks = 4;
    static constexpr int kPartMost = 105;
    static constexpr int kTextureBank = 17;
    static constexpr std::uint32_t kTextureBase = 0x60000000;
    static constexpr const char* kBackdropFile = "sim:data/TEST/Loading/osk_mng_bil.qot";

    /// One pair's place: a dress-up category and an item of it.
    struct PairPlace {
        int kind = 0;
        int step = 0;
        bool operator==(const PairPlace&) const = default;
    };

    DebugMenuCar();

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    /// The panel's text: the movie or the free car, the part, and the pair that Up and Down step with its place.
    std::string DescribePage() const;

    bool IsMovieMode() const { return m_bMovieMode; }
    int GetMovie() const { return m_niMovie; }
    int GetCarIndex() const { return m_niCarIndex; }
    int GetPartValue() const { return m_niPart; }
    int GetSelector() const { return m_niSelector; }
    PairPlace GetPair(int selector) const { return m_pairs[selector]; }
    const MenuCarMovies& GetMovies() const { return m_movies; }

    /// A pair's next or previous place: past a kind's last step to the next kind's first, wrapping over the kinds.
    static PairPlace StepPair(int selector, PairPlace at, bool isUp);

private:
    void PoseFromMovie();
    void DressUp(bool isUp);

    MenuCarMovies m_movies{{kMovieFiles.begin(), kMovieFiles.end()}, kCarTracks};
    std::array<int, 2> m_renders = {-1, -1};
    int m_niShownRender = 0;
    int m_niPoseFrame = 0;  ///< Of every movie but the last, which holds frame kTuningFrame.
    int m_niFrameDivisor = 1;
    bool m_bMovieMode = true;
    int m_niMovie = 0;
    int m_niCarIndex = 0;
    int m_niPart = 0;
    int m_niSelector = kPairA;
    std::array<PairPlace, kSelectorCount> m_pairs = {{{14, 0}, {9, 0}, {16, 0}}};
};

}  // namespace Mode
