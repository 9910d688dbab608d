/*
 * Registers wheel, brake and tyre models and textures, and remembers their global indices so that
 * nothing held is loaded twice. A car's own parts come in from containers the caller has already
 * opened, textures first, since these claim the car's slot. Dress-up wheels and tyres are read
 * from their own files, and the direct and the queued reads end in the same set functions. Those
 * functions pass over what is already registered, so a repeated request is harmless. term() ends
 * the queue and gives everything back.
 */
#include "APP/Game/Car/Loading/WheelModelManager.h"

#include "APP/System/Log/Log.h"

using namespace CarResource;

namespace {

// The first part of each queue key. A request is refused by its kind alone, whatever wheels or
// base it names.
enum RequestKind { kTireTex, kTireModel, kWheelModel, kWheelTex };

// Guards both indices of m_colors, so set() and has() can be called with any numbers.
constexpr bool IsWheelColor(int wheel, int color) {
    return isDressUpWheel(wheel) && color >= 0 && color < kWheelColorCount;
}

}  // namespace

// Starts behind the stock wheel, whose row stays false. Each row is filled to kWheelColorCount
// even if the wheel has fewer colours, as setWheelTex() checks against the wheel's own number.
WheelColorMap WheelColorMap::Full() {
    WheelColorMap map;
    for (int wheel = kStockWheel + 1; wheel < kWheelTypeCount; ++wheel) {
        map.m_colors[wheel].fill(true);
    }
    return map;
}

void WheelColorMap::set(int wheel, int color) {
    if (IsWheelColor(wheel, color)) {
        m_colors[wheel][color] = true;
    }
}

bool WheelColorMap::has(int wheel, int color) const {
    return IsWheelColor(wheel, color) && m_colors[wheel][color];
}

bool WheelColorMap::hasWheel(int wheel) const {
    return isDressUpWheel(wheel) && std::ranges::count(m_colors[wheel], true) > 0;
}

// Models are numbered in file order, not by part id: with a base of 100, the first three parts
// accepted ask for 100, 101 and 102. Where a part id occurs twice, the first entry that filled its
// place wins. A container without any wheel part leaves isLoaded false, so the set can be loaded
// later.
int WheelModelManager::ModelSet::load(const CarContainer& container, int modelBase) {
    int count = 0;
    for (const CarFileEntry& entry : container) {
        const int partId = static_cast<int>(entry.id.value);
        if (isPartIn(partId, kFirstPart, kLastPart) && models[partId - kFirstPart] == -1) {
            models[partId - kFirstPart] = LoadModel(entry.bytes, modelBase + count++);
        }
    }
    isLoaded = count > 0;
    return count;
}

// The bank and the models go first, because the reset wipes the indices needed to release them.
// The reset also puts carId back to CAR_ID_NON, by which setTexWheel() finds a free slot.
void WheelModelManager::ModelSet::release() {
    ReleaseBank(textureBank);
    ReleaseModels(models);
    *this = {};
}

int WheelModelManager::setTexWheel(const CarContainer& container, int carId, int bank) {
    if (!isFullCar(carId) || FindCar(m_cars, carId) != nullptr) {
        return 0;
    }
    ModelSet* set = FindSlot(m_cars, CAR_ID_NON);
    if (set == nullptr) {
        Sys::Printf(Sys::kLogWarning, "WheelModelManager::setTexWheel() : Wheel Buf Over.\n");
        return 0;
    }
    int count = 0;
    for (const CarFileEntry& entry : container) {
        const int partId = static_cast<int>(entry.id.value);
        if (isPartIn(partId, kFirstPart, kLastPart)) {
            // Part ids below the first brake are wheels. For car 3 their textures start at kBase +
            // 150360 and those of the brakes at kBase + 150370.
            const int index = partId < CAR_PARTS_ID_BRAKE_FL ? CarIndex::StockWheel(carId) : CarIndex::Brake(carId);
            count += LoadTextures(entry.bytes, index, kNumbered, bank);
        }
    }
    // The slot is claimed only when something was registered. Otherwise it stays free, and
    // setModelWheel() will not find the car and answers 0.
    if (count != 0) {
        set->carId = carId;
        set->textureBank = bank;
    }
    return count;
}

int WheelModelManager::setModelWheel(const CarContainer& container, int modelBase, int carId) {
    ModelSet* set = FindCar(m_cars, carId);
    return set != nullptr && !set->isLoaded ? set->load(container, modelBase) : 0;
}

int WheelModelManager::setWheelModel(const CarContainer& container, int wheel, int modelBase) {
    // Behind the wheels that are there already, so that a later load from the same base does not land on them.
    for (const ModelSet& set : m_wheels) {
        // If the highest model held is 1011, a base of 1000 is raised to 1012. An empty set has a
        // maximum of -1, which gives 0 and so leaves any base from 0 up as it is.
        modelBase = std::max(modelBase, std::ranges::max(set.models) + 1);
    }
    return m_wheels[wheel].load(container, modelBase);
}

int WheelModelManager::setWheelTex(const CarContainer& container, int wheel, int bank) {
    int count = 0;
    for (const CarFileEntry& entry : container) {
        // An id below CAR_PARTS_ID_WHEEL_R comes out negative here and is passed over by the range
        // check.
        const int color = static_cast<int>(entry.id.value - CAR_PARTS_ID_WHEEL_R);
        if (color >= 0 && color < getWheelColorNum(wheel) && !m_loadedColors.has(wheel, color)) {
            // Each colour has ten indices to itself, and each wheel has room for six colours:
            // wheel 2 in colour 3 starts at kBase + 50450.
            count += LoadTextures(entry.bytes, CarIndex::Wheel(wheel, color), kNumbered, bank);
            m_loadedColors.set(wheel, color);
            m_wheels[wheel].textureBank = bank;
        }
    }
    return count;
}

// The entry id is the tyre number itself. Only as many entries as there are tyre places are looked
// at, and the minimum keeps first() within a shorter container.
int WheelModelManager::setTireModel(const CarContainer& container, int modelBase) {
    int count = 0;
    for (const CarFileEntry& entry : std::span(container).first(std::min(container.size(), m_tires.size()))) {
        if (entry.id.value < m_tires.size() && m_tires[entry.id.value] == -1) {
            m_tires[entry.id.value] = LoadModel(entry.bytes, modelBase + count++);
        }
    }
    return count;
}

int WheelModelManager::readWheelModel(const WheelColorMap& wanted, int modelBase) {
    int count = 0;
    for (int wheel = 0; wheel < kWheelTypeCount; ++wheel) {
        if (wanted.hasWheel(wheel) && !m_wheels[wheel].isLoaded) {
            // The temporary file lives until the end of the whole expression, so the entries stay
            // valid while setWheelModel() uses them.
            count += setWheelModel(ConvFileData(CarFile::WheelModels(wheel)).getContainer(), wheel, modelBase);
        }
    }
    return count;
}

// There is no check for loaded wheels here: the file is read again, and setWheelTex() skips the
// colours it already has.
int WheelModelManager::readWheelTex(const WheelColorMap& wanted, int bank) {
    int count = 0;
    for (int wheel = 0; wheel < kWheelTypeCount; ++wheel) {
        if (wanted.hasWheel(wheel)) {
            count += setWheelTex(ConvFileData(CarFile::WheelTextures(wheel)).getContainer(), wheel, bank);
        }
    }
    return count;
}

int WheelModelManager::readTireModel(int modelBase) {
    return setTireModel(ConvFileData(CarFile::kTireModels).getContainer(), modelBase);
}

// The bank number doubles as the mark that the texture has been requested. Any value but -1 turns
// further reads away.
int WheelModelManager::readTireTex(int bank) {
    if (m_niTireBank != -1) {
        return 0;
    }
    m_niTireBank = bank;
    return LoadTextureFile(CarFile::kTireTexture, CarIndex::kTire, kNumbered, bank);
}

void WheelModelManager::readWheelModelAsync(const WheelColorMap& wanted, int modelBase) {
    // Asked once before the loop, since the first push would otherwise shut out the request's
    // remaining wheels.
    if (m_queue.contains({kWheelModel})) {
        return;
    }
    for (int wheel = 0; wheel < kWheelTypeCount; ++wheel) {
        if (wanted.hasWheel(wheel) && !m_wheels[wheel].isLoaded) {
            // Wheel and base are captured by value because the callback runs after this call has
            // returned. The base is the same for every wheel; setWheelModel() moves it up when the
            // file arrives, by what is loaded then.
            m_queue.push({{kWheelModel}, CarFile::WheelModels(wheel), [=, this](ConvFileData& file) {
                              setWheelModel(file.getContainer(), wheel, modelBase);
                          }});
        }
    }
}

void WheelModelManager::readWheelTexAsync(const WheelColorMap& wanted, int bank) {
    if (m_queue.contains({kWheelTex})) {
        return;
    }
    for (int wheel = 0; wheel < kWheelTypeCount; ++wheel) {
        if (wanted.hasWheel(wheel)) {
            m_queue.push({{kWheelTex}, CarFile::WheelTextures(wheel), [=, this](ConvFileData& file) {
                              setWheelTex(file.getContainer(), wheel, bank);
                          }});
        }
    }
}

void WheelModelManager::readTireModelAsync(int modelBase) {
    if (!m_queue.contains({kTireModel})) {
        m_queue.push({{kTireModel}, CarFile::kTireModels, [=, this](ConvFileData& file) {
                          setTireModel(file.getContainer(), modelBase);
                      }});
    }
}

// The bank is set only when the file arrives. Until then the queue check is what holds off a
// second request.
void WheelModelManager::readTireTexAsync(int bank) {
    if (m_niTireBank == -1 && !m_queue.contains({kTireTex})) {
        m_queue.push({{kTireTex}, CarFile::kTireTexture, [=, this](ConvFileData& file) {
                          m_niTireBank = bank;
                          LoadTextures(file.getBytes(), CarIndex::kTire, kNumbered, bank);
                      }});
    }
}

int WheelModelManager::getCarSlot(int carId) const {
    return GetSlotNumber(m_cars, carId);
}

// The pointer leads into the car's slot, so after releaseCar() it shows unset indices, or those of
// the next car to take the slot.
const WheelModelManager::Models* WheelModelManager::getCarModels(int carId) const {
    const ModelSet* set = FindCar(m_cars, carId);
    return set != nullptr ? &set->models : nullptr;
}

const WheelModelManager::Models* WheelModelManager::getWheelModels(int wheel) const {
    return isDressUpWheel(wheel) && m_wheels[wheel].isLoaded ? &m_wheels[wheel].models : nullptr;
}

int WheelModelManager::getTireModel(int tireNumber) const {
    return tireNumber >= 0 && tireNumber < kTireModelCount ? m_tires[tireNumber] : -1;
}

void WheelModelManager::releaseCar(int carId) {
    if (ModelSet* set = FindCar(m_cars, carId)) {
        set->release();
    }
}

// The queue ends first, as its callbacks write to the sets, colours and bank released below. The
// loaded colours must be cleared too, or setWheelTex() would skip them in a later load.
void WheelModelManager::term() {
    m_queue.term();
    std::ranges::for_each(m_cars, &ModelSet::release);
    std::ranges::for_each(m_wheels, &ModelSet::release);
    m_loadedColors = {};
    ReleaseBank(m_niTireBank);
    ReleaseModels(m_tires);
}
