// The rendered cars of a target list: ten menu car works set up one car a frame under the list's camera motion, and
// the placeholder pictures that the list movie shows before them. Main thread only.
//
//     pictures.KeepPlaceholders(movie);       // once the movie is created
//     pictures.RestorePlaceholders(movie);    // before the list is filled again
//     pictures.Start(count);                  // then Step(list) once a frame until it answers true
//     pictures.Show(movie, count);            // whenever the list's rows change
#pragma once

#include <array>
#include <cstdint>

#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/System/File/File.h"

class LayoutFlash;
class MenuLayoutStartSelFlashBase;
class TargetGhostCarData;

class TargetCarPictures {
public:
    static constexpr int kWorks = 10;     ///< Of a list without a leading row.
    static constexpr int kMaxWorks = 11;  ///< Of a list with one.
    static constexpr int kSlots = 9;
    static constexpr const char* kMotionPath = "sim:/data/Flash/MOTION/CarSelect01.MED";
    static constexpr float kRenderSize = 400.0f;  ///< Pixels, each way.

    explicit TargetCarPictures(int works = kWorks);
    virtual ~TargetCarPictures();

    /// The textures of the first picture and logo slots, which stand for a car not yet rendered.
    void KeepPlaceholders(const LayoutFlash& movie);
    void RestorePlaceholders(LayoutFlash& movie) const;

    /// Also frees the camera motion, which the works read while they have cars.
    void RemoveCars();
    /// Starts the camera motion's load; the cars of the first entries, one for each work, follow.
    void Start(int count);
    /// True once every car is in. Without the camera motion the list goes on without pictures.
    bool Step(const TargetGhostCarData& list);
    /// Logs each work whose car is still being made.
    void LogCreating() const;
    /// The motion file or a car is still loading.
    bool IsBusy() const;

    /// The cars of the nine rows around the movie's cursor; rows without a rendered car keep their pictures.
    void Show(MenuLayoutStartSelFlashBase& movie, int count) const;
    void UpdateWorks();

private:
    std::array<Mode::MenuCarUtilEx, kMaxWorks> m_works;
    int m_niWorks = kWorks;  ///< Those in use.
    Sys::File::Handle m_motion;
    bool m_bLoading = false;  ///< From Start until Step has seen every car in.
    int m_niCount = 0;
    int m_niLeft = 0;
    std::uint32_t m_uiCarPlaceholder = 0;
    std::uint32_t m_uiLogoPlaceholder = 0;
};
