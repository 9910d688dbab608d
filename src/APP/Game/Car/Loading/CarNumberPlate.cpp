/*
 * Keeps one table of texture indices for each plate layer, with -1 for what has not been loaded,
 * and fills an entry by reading a file at once or through a queue. Both ways write the same
 * tables, but a queued texture shows as -1 until its job has run. Place and frame numbers are
 * checked before they index a table, so a bad one loads nothing and is answered with -1. The banks
 * handed to the plate loads are remembered, because term releases the textures through them.
 */
#include "APP/Game/Car/Loading/CarNumberPlate.h"

#include "APP/Game/Car/Loading/CarResources.h"

using namespace CarResource;

namespace {

// First part of a queue key, which keeps place 3 and frame 3 apart.
enum RequestKind { kPlace, kFrame };

constexpr bool IsPlace(int place, int plateKind) {
    return place >= 0 && place < kPlatePlaceCount && plateKind >= 0 && plateKind < kPlateKindCount;
}

constexpr bool IsFrame(int frame) {
    return frame >= 0 && frame < kPlateFrameCount;
}

// The places of one kind stand together: with 50 places, place 3 of kind 2 is entry 103. Both
// numbers must have passed IsPlace.
constexpr int PlaceEntry(int place, int plateKind) {
    return plateKind * kPlatePlaceCount + place;
}

// kAllPlateKinds matches each kind. A color outside the range counts as kind 0, so that a plate is
// still chosen.
constexpr bool SelectsKind(const NumberPlateSelection& selection, int plateKind) {
    const bool isKnown = selection.color >= 0 && selection.color < kPlateKindCount;
    return selection.color == kAllPlateKinds || plateKind == (isKnown ? selection.color : 0);
}

/// The index is kept even when the file is missing, so that nobody waits for it.
int LoadOnce(int& entry, int index, const std::string& path, int bank) {
    if (entry != -1) {
        return 0;
    }
    entry = index;
    return LoadTextureFile(path, index, kNumbered, bank);
}

void QueueOnce(CarFileQueue& queue, const CarFileQueue::Key& key, int& entry, int index, std::string path, int bank) {
    // The entry stays -1 while the file waits, so the queue has to be asked as well, or a second
    // request would queue the file again.
    if (entry == -1 && !queue.contains(key)) {
        // The entry is captured by reference and written later. It must outlive the job, which
        // holds here because the tables and the queue are members of one object.
        queue.push({key, std::move(path), [&entry, index, bank](ConvFileData& file) {
                        entry = index;
                        LoadTextures(file.getBytes(), index, kNumberedPaced, bank);
                    }});
    }
}

}  // namespace

int CarNumberPlate::readNumberTex(const CarContainer& container, int carId, int bank) {
    if (!isPlayerCar(carId) || m_numbers[carId] != -1) {
        return 0;
    }
    const int index = CarIndex::PlateNumber(carId);
    int count = 0;
    for (const CarFileEntry& entry : container) {
        if (entry.id.value == CAR_PARTS_ID_NUM_COVER) {
            // Marks the number as found, which makes the LoadOnce below answer 0. A container
            // without a cover leaves -1, and the default number is loaded in its place.
            m_numbers[carId] = index;
            count += LoadTextures(entry.bytes, index, kNumberedPaced, bank);
        }
    }
    return count + LoadOnce(m_numbers[carId], index, CarFile::kDefaultNumber, bank);
}

int CarNumberPlate::readPlace(int place, int plateKind, int bank) {
    if (!IsPlace(place, plateKind)) {
        return 0;
    }
    return LoadOnce(m_places[PlaceEntry(place, plateKind)], CarIndex::PlatePlace(place, plateKind),
                    CarFile::Place(place, plateKind, CarFile::IsExportSet()), bank);
}

int CarNumberPlate::readFlame(int frame, int bank) {
    return IsFrame(frame) ? LoadOnce(m_frames[frame], CarIndex::PlateFrame(frame), CarFile::Frame(frame), bank) : 0;
}

void CarNumberPlate::readPlaceAsync(int place, int plateKind, int bank) {
    if (IsPlace(place, plateKind)) {
        QueueOnce(m_queue, {kPlace, place, plateKind}, m_places[PlaceEntry(place, plateKind)],
                  CarIndex::PlatePlace(place, plateKind), CarFile::Place(place, plateKind, CarFile::IsExportSet()),
                  bank);
    }
}

void CarNumberPlate::readFlameAsync(int frame, int bank) {
    if (IsFrame(frame)) {
        QueueOnce(m_queue, {kFrame, frame}, m_frames[frame], CarIndex::PlateFrame(frame), CarFile::Frame(frame), bank);
    }
}

int CarNumberPlate::readPlate(const NumberPlateSelection& selection, int bank) {
    m_niPlateBank = bank;
    int count = 0;
    for (int plateKind = 0; plateKind < kPlateKindCount; ++plateKind) {
        if (SelectsKind(selection, plateKind)) {
            count += readPlace(selection.place, plateKind, bank);
            // The frame does not depend on the kind. When all kinds are selected it is asked for
            // repeatedly, but LoadOnce answers 0 after the first time.
            count += readFlame(selection.flame, bank);
        }
    }
    return count;
}

void CarNumberPlate::readPlateAsync(const NumberPlateSelection& selection, int bank) {
    m_niPlateBank = bank;
    for (int plateKind = 0; plateKind < kPlateKindCount; ++plateKind) {
        if (SelectsKind(selection, plateKind)) {
            readPlaceAsync(selection.place, plateKind, bank);
            readFlameAsync(selection.flame, bank);
        }
    }
}

int CarNumberPlate::readAllPlates(int bank) {
    // A bank of its own, so that term can release the full set besides that of a single selection.
    m_niAllPlatesBank = bank;
    int count = 0;
    for (int plateKind = 0; plateKind < kPlateKindCount; ++plateKind) {
        for (int place = 0; place < kPlatePlaceCount; ++place) {
            count += readPlace(place, plateKind, bank);
        }
    }
    for (int frame = 0; frame < kPlateFrameCount; ++frame) {
        count += readFlame(frame, bank);
    }
    return count;
}

int CarNumberPlate::getNumberTex(int carId) const {
    return isPlayerCar(carId) ? m_numbers[carId] : -1;
}

int CarNumberPlate::getPlaceTex(int place, int plateKind) const {
    return IsPlace(place, plateKind) ? m_places[PlaceEntry(place, plateKind)] : -1;
}

int CarNumberPlate::getFlameTex(int frame) const {
    return IsFrame(frame) ? m_frames[frame] : -1;
}

void CarNumberPlate::releaseNumber(int carId) {
    if (isPlayerCar(carId)) {
        m_numbers[carId] = -1;
    }
}

void CarNumberPlate::term() {
    // The queue goes first, since its jobs write into these tables and load into these banks.
    m_queue.term();
    ReleaseBank(m_niPlateBank);
    ReleaseBank(m_niAllPlatesBank);
    m_numbers.fill(-1);
    m_places.fill(-1);
    m_frames.fill(-1);
}
