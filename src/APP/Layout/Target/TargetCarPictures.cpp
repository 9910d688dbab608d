/*
 * Renders the cars of a list in steps, so that the screen keeps running while they load. Start
 * frees the previous cars and motion and begins a new load; Step then waits for the motion, hands
 * one entry a frame to its work and goes on updating the works until none is loading. Work, list
 * entry and render index share one number, which is how Show can match pictures to rows. The
 * motion buffer has to outlive the cars that read it, so cars are removed before it is freed.
 */
#include "APP/Layout/Target/TargetCarPictures.h"

#include <algorithm>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Target/TargetRecords.h"
#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Target/TargetWindows.h"
#include "APP/System/Log/Log.h"
#include "engine/Memory/Memory.h"

namespace {

/// A list movie's car pictures and maker logos, row by row.
constexpr const char* kCarSlots[TargetCarPictures::kSlots] = {
    "cmn_car_dummy03_00.tga", "cmn_car_dummy03_01.tga", "cmn_car_dummy03_02.tga",
    "cmn_car_dummy03_03.tga", "cmn_car_dummy03_04.tga", "cmn_car_dummy03_05.tga",
    "cmn_car_dummy03_06.tga", "cmn_car_dummy03_07.tga", "cmn_car_dummy03_08.tga",
};
constexpr const char* kLogoSlots[TargetCarPictures::kSlots] = {
    "cmn_car_logo_l00.tga", "cmn_car_logo_l01.tga", "cmn_car_logo_l02.tga",
    "cmn_car_logo_l03.tga", "cmn_car_logo_l04.tga", "cmn_car_logo_l05.tga",
    "cmn_car_logo_l06.tga", "cmn_car_logo_l07.tga", "cmn_car_logo_l08.tga",
};

// Gives 0 when the movie has no image of that name or its index lies outside the texture table.
std::uint32_t ImageOf(const LayoutFlash& movie, const char* name) {
    LayoutFlash& flash = const_cast<LayoutFlash&>(movie);
    const int index = GetMovieImageIndex(flash.GetDocument(), name);
    const auto table = movie.GetTextureTable();
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
}

}  // namespace

// The number of works is held to 1 to 11. The handle is initialised here because RemoveCars, Start
// and the destructor may free it before anything was loaded.
TargetCarPictures::TargetCarPictures(int works) : m_niWorks(std::clamp(works, 1, kMaxWorks)) {
    Sys::File::InitHandle(m_motion);
}

TargetCarPictures::~TargetCarPictures() {
    // Cars go first, as they read the motion. The second free is needed because RemoveCars leaves
    // the motion alone while a set-up is unfinished.
    RemoveCars();
    Sys::File::FreeData(m_motion);
}

// Has to run before Show puts rendered cars into the first slot, or such a car would be kept as
// the placeholder.
void TargetCarPictures::KeepPlaceholders(const LayoutFlash& movie) {
    m_uiCarPlaceholder = ImageOf(movie, kCarSlots[0]);
    m_uiLogoPlaceholder = ImageOf(movie, kLogoSlots[0]);
}

// Show leaves rows without a rendered car untouched, so without this step they could still carry a
// car of the previous list.
void TargetCarPictures::RestorePlaceholders(LayoutFlash& movie) const {
    for (int slot = 0; slot < kSlots; ++slot) {
        movie.SetImage(kCarSlots[slot], m_uiCarPlaceholder);
        movie.SetImage(kLogoSlots[slot], m_uiLogoPlaceholder);
    }
}

void TargetCarPictures::RemoveCars() {
    for (Mode::MenuCarUtilEx& work : m_works) {
        work.RemoveCars();
    }
    // During a set-up the motion stays, since Step still waits for it or hands it to the next
    // work.
    if (!m_bLoading) {
        Sys::File::FreeData(m_motion);
    }
}

void TargetCarPictures::Start(int count) {
    RemoveCars();
    Sys::File::FreeData(m_motion);
    Sys::File::Load(kMotionPath, m_motion);
    // A count of 0 is allowed: Step then sets up no car and finishes once the motion is in and
    // nothing else loads.
    m_niCount = std::clamp(count, 0, m_niWorks);
    m_niLeft = m_niCount;
    m_bLoading = true;
}

bool TargetCarPictures::Step(const TargetGhostCarData& list) {
    if (!m_bLoading) {
        return true;
    }
    if (Sys::File::IsLoading(m_motion)) {
        return false;
    }
    if (m_motion.result != Sys::File::Handle::kSucceeded || m_motion.data == nullptr) {
        // The list is worth more than its pictures: it is shown with the placeholders.
        Sys::Printf(Sys::kLogError, "TargetCarPictures: %s could not be loaded; the list has no car pictures\n",
                    kMotionPath);
        Sys::File::FreeData(m_motion);
        m_bLoading = false;
        return true;
    }
    if (CarDispManager::GetInstance() == nullptr) {
        Sys::Printf(Sys::kLogError, "TargetCarPictures: no car display; the list has no car pictures\n");
        m_bLoading = false;
        return true;
    }
    if (m_niLeft > 0) {
        // Counts up from 0 as the rest shrinks: with 9 cars, 9 left gives index 0 and 1 left gives
        // index 8.
        const int index = m_niCount - m_niLeft;
        Mode::MenuCarUtilEx& work = m_works[static_cast<size_t>(index)];
        work.SetMotionFrame(0);
        work.SetMotionData(m_motion.GetBytes(), 0);
        work.SetRenderSize(kRenderSize, kRenderSize);
        // An entry that is missing gets no car, but its turn is still used up below, so the set-up
        // cannot hang on it.
        if (const TargetGhost_Car_data* entry = list.GetItem(index)) {
            CarDispManager::MenuCarCreateParam param;
            param.setParamProCar(entry->car, false, true);
            work.SetCar(0, index, &param);
        }
        work.SetRenderIndex(index);
        --m_niLeft;
    }
    UpdateWorks();
    // Cars go on loading after the last one was handed over, so the set-up ends only when the
    // works and the car display are all idle.
    const bool worksLoading = std::ranges::any_of(m_works, [](const auto& work) { return work.IsLoading(); });
    const CarDispManager* cars = CarDispManager::GetInstance();
    if (m_niLeft > 0 || worksLoading || (cars != nullptr && const_cast<CarDispManager*>(cars)->IsLoading())) {
        return false;
    }
    // The works read the flight while they draw, so it stays until their cars go.
    m_bLoading = false;
    return true;
}

// Covers loads under way, not cars still waiting for their turn; whether the whole set-up is done
// is told by Step.
bool TargetCarPictures::IsBusy() const {
    return Sys::File::IsLoading(m_motion) ||
           std::ranges::any_of(m_works, [](const auto& work) { return work.IsLoading(); });
}

void TargetCarPictures::LogCreating() const {
    for (int n = 0; n < m_niWorks; ++n) {
        if (m_works[static_cast<size_t>(n)].IsLoading()) {
            Sys::Printf(Sys::kLogInfo, " m_CarUtilEx[i].IsCreateWait() %d \n", n);
        }
    }
}

void TargetCarPictures::Show(MenuLayoutStartSelFlashBase& movie, int count) const {
    std::array<const Mode::MenuCarUtilEx*, kMaxWorks> works{};
    for (int n = 0; n < m_niWorks; ++n) {
        works[static_cast<size_t>(n)] = &m_works[static_cast<size_t>(n)];
    }
    // Only works in use are passed on, and the count is capped to them: 30 entries with 10 works
    // give 10.
    FillCarImageWindow(movie, std::span(works).first(static_cast<size_t>(m_niWorks)), std::min(count, m_niWorks));
}

void TargetCarPictures::UpdateWorks() {
    for (Mode::MenuCarUtilEx& work : m_works) {
        work.Update();
    }
}
