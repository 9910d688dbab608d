/*
 * Holds one car's default and custom colours and the shared colour library in memory, and moves
 * them between the Lua colour files and the editing calls. The loads fill the records and their
 * counts, the calls that read or change one record reach it through Find, which does the range
 * checks, and Write hands a whole set to a BodyColorFileWrite. The car sets need m_carId, which
 * the loads set; the library needs LoadLibrary first. Write refuses a count of zero or less, and
 * LoadColors relies on that to keep an unreadable file from being overwritten.
 */
#include "APP/Mode/Debug/Car/BodyColorData.h"

#include <filesystem>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuaObject.h"

namespace {

// Any kind but kCustomColors gets the default file's path, so callers turn the library kind away
// first: its path takes no car name.
std::string GetCarPath(int carId, int kind) {
    return getBodyColorPath(kind == kCustomColors ? kCustomColors : kDefaultColors, getCarColorFileName(carId));
}

/// Only a file that is not there at all is made anew: one that does not load may hold a developer's work.
bool IsMissing(const std::string& path) {
    // The error_code overload keeps a failed query from throwing out of a load.
    std::error_code error;
    return !std::filesystem::exists(path, error);
}

}  // namespace

BodyColorData::BodyColorData() : m_library(kLibrarySlots) {}

BodyColorData::~BodyColorData() {
    Clear();
    ReleaseLibrary();
}

// With m_carId at -1, Write and SetColorCount refuse both car sets until a load names a car again.
void BodyColorData::Clear() {
    m_carId = -1;
    m_defaultCount = 0;
    m_customCount = 0;
    m_defaults.fill({});
    m_customs.fill({});
}

bool BodyColorData::Load(int carId) {
    Clear();
    // Two statements rather than one && expression, so that the custom colours are loaded even
    // when the default ones fail.
    const bool hasDefaults = LoadColors(carId, kDefaultColors);
    const bool hasCustoms = LoadColors(carId, kCustomColors);
    return hasDefaults && hasCustoms;
}

bool BodyColorData::LoadColors(int carId, int kind) {
    if (kind == kLibraryColors || !isCarId(carId)) {
        return false;
    }
    // Set before the missing-file branch, because Write builds its path from m_carId.
    m_carId = carId;
    const bool isCustom = kind == kCustomColors;
    int& count = isCustom ? m_customCount : m_defaultCount;
    const std::string path = GetCarPath(carId, kind);
    if (IsMissing(path)) {
        // Write then saves one colour, record 0 as it stands, which after Clear is the default
        // paint. The answer stays false because nothing was read.
        count = 1;
        Write(kind);
        return false;
    }
    LuaObject file(path.c_str());
    const int colors = file.isError() ? 0 : readBodyColorCount(file);
    if (colors < 1) {
        // A count of 0 makes a later Write of this kind return early, so the unreadable file keeps
        // its text.
        count = 0;
        return false;
    }
    // A file that lists more colours than the array holds is read up to the array's size; the loop
    // would otherwise run past its end.
    count = std::min(colors, isCustom ? kCustomColorMax : kDefaultColorMax);
    BodyColor* records = isCustom ? m_customs.data() : m_defaults.data();
    for (int index = 0; index < count; ++index) {
        records[index] = readBodyColor(file, index);
    }
    return true;
}

bool BodyColorData::LoadCustomFromLibrary(int carId) {
    if (!isCarId(carId)) {
        return false;
    }
    m_carId = carId;
    const std::string path = GetCarPath(carId, kCustomColors);
    if (IsMissing(path)) {
        m_customCount = 1;
        Write(kCustomColors);
        return false;
    }
    LuaObject file(path.c_str());
    const int colors = file.isError() ? 0 : std::min(readBodyColorCount(file), kCustomColorMax);
    if (colors < 1) {
        return false;
    }
    // Two passes: all library numbers are resolved before any record is copied, so one unknown
    // number leaves m_customs and its count as they were. With no library loaded the first lookup
    // already fails.
    std::array<const BodyColor*, kCustomColorMax> sources{};
    for (int index = 0; index < colors; ++index) {
        sources[index] = Find(kLibraryColors, readBodyColorInt(file, index, kColorLibraryNum));
        if (sources[index] == nullptr) {
            return false;
        }
    }
    m_customCount = colors;
    for (int index = 0; index < colors; ++index) {
        m_customs[index] = *sources[index];
    }
    return true;
}

void BodyColorData::LoadLibrary() {
    // A second call keeps the copy in memory with its unsaved edits. To read the file again, call
    // ReleaseLibrary first.
    if (m_isLibraryLoaded) {
        return;
    }
    const std::string path = getBodyColorPath(kLibraryColors, "");
    if (IsMissing(path)) {
        m_libraryCount = 1;
        m_library[0] = std::make_unique<BodyColor>();
        // Write looks at the count and not at the loaded flag, so it can run here. The flag is set
        // whatever Write answers, and the one colour can be edited even if no file could be made.
        Write(kLibraryColors);
        m_isLibraryLoaded = true;
        return;
    }
    LuaObject file(path.c_str());
    const int colors = file.isError() ? 0 : readBodyColorCount(file);
    if (colors < 1) {
        // Left unloaded, so that nothing is saved over it.
        return;
    }
    if (colors > std::ssize(m_library)) {
        m_library.resize(colors);
    }
    for (int index = 0; index < colors; ++index) {
        m_library[index] = std::make_unique<BodyColor>(readBodyColor(file, index));
    }
    m_libraryCount = colors;
    m_isLibraryLoaded = true;
}

// The slots are emptied but the list keeps its length. Library pointers handed out by GetRecord
// dangle from here on.
void BodyColorData::ReleaseLibrary() {
    if (!m_isLibraryLoaded) {
        return;
    }
    for (std::unique_ptr<BodyColor>& slot : m_library) {
        slot.reset();
    }
    m_isLibraryLoaded = false;
    m_libraryCount = 0;
}

void BodyColorData::AddLibraryColor() {
    if (!m_isLibraryLoaded || m_libraryCount < 0) {
        return;
    }
    // With 162 slots and 162 colours in use, the list grows to 163 and the new colour takes index
    // 162.
    if (m_libraryCount >= std::ssize(m_library)) {
        m_library.resize(m_libraryCount + 1);
    }
    std::unique_ptr<BodyColor>& slot = m_library[m_libraryCount];
    // A slot past the count can still hold a record after SetColorCount lowered the count; it
    // comes back as it was. Only an empty slot gets a fresh record, numbered by its own index.
    if (slot == nullptr) {
        slot = std::make_unique<BodyColor>(BodyColor{.libraryNum = m_libraryCount});
    }
    ++m_libraryCount;
}

int BodyColorData::GetColorCount(int kind) const {
    switch (kind) {
    case kLibraryColors:
        return m_libraryCount;
    case kCustomColors:
        return m_customCount;
    default:
        return m_defaultCount;
    }
}

bool BodyColorData::SetColorCount(int kind, int count) {
    switch (kind) {
    case kLibraryColors:
        // Taken as given: Find and the file writer each check it against the slots that exist.
        m_libraryCount = count;
        return true;
    case kCustomColors:
    case kDefaultColors: {
        const int most = kind == kCustomColors ? kCustomColorMax : kDefaultColorMax;
        if (m_carId < 0 || count < 0 || count > most) {
            return false;
        }
        (kind == kCustomColors ? m_customCount : m_defaultCount) = count;
        return true;
    }
    default:
        return false;
    }
}

// The car kinds are bounded by the array size and not by the count in use, so a record can be
// filled before the count is raised over it. The library is bounded by both its count and its
// slots, and an empty slot also answers null.
const BodyColor* BodyColorData::Find(int kind, int index) const {
    switch (kind) {
    case kDefaultColors:
        return index >= 0 && index < kDefaultColorMax ? &m_defaults[index] : nullptr;
    case kCustomColors:
        return index >= 0 && index < kCustomColorMax ? &m_customs[index] : nullptr;
    case kLibraryColors:
        return index >= 0 && index < m_libraryCount && index < std::ssize(m_library) ? m_library[index].get() : nullptr;
    default:
        return nullptr;
    }
}

BodyColor* BodyColorData::Find(int kind, int index) {
    // The cast is sound because this overload runs on a non-const object; the range rules stay in
    // one place.
    return const_cast<BodyColor*>(std::as_const(*this).Find(kind, index));
}

const BodyColor* BodyColorData::GetRecord(int kind, int index) const {
    return Find(kind, index);
}

bool BodyColorData::GetColor(CarShaderParam* param, int kind, int index) const {
    const BodyColor* color = Find(kind, index);
    if (param == nullptr || color == nullptr) {
        return false;
    }
    color->CopyTo(*param);
    return true;
}

bool BodyColorData::SetColor(const CarShaderParam* param, int kind, int index) {
    BodyColor* color = Find(kind, index);
    if (param == nullptr || color == nullptr) {
        return false;
    }
    // The two structures number the body colours differently: bodyColor1 goes to bodycolor0, and
    // bodyColor2 to bodycolor1.
    color->bodycolor0 = param->bodyColor1;
    color->bodycolor1 = param->bodyColor2;
    color->specColor = param->specularColor;
    color->specular = param->scalars[kPaintSpecular];
    color->reflect = param->scalars[kPaintReflect];
    color->cosinepower = param->scalars[kPaintCosinePower];
    color->fresnelColDef = param->scalars[kPaintFresnel];
    return true;
}

// A missing record answers 0, which is also a valid icon, so a caller that must tell them apart
// checks GetRecord.
int BodyColorData::GetIconId(int kind, int index) const {
    const BodyColor* color = Find(kind, index);
    return color != nullptr ? color->iconId : 0;
}

int BodyColorData::GetLibraryNum(int kind, int index) const {
    const BodyColor* color = Find(kind, index);
    return color != nullptr ? color->libraryNum : 0;
}

int BodyColorData::GetFeelType(int kind, int index) const {
    const BodyColor* color = Find(kind, index);
    return color != nullptr ? color->feelType : 0;
}

bool BodyColorData::SetIconId(int value, int kind, int index) {
    BodyColor* color = Find(kind, index);
    if (color == nullptr || value > 2) {
        return false;
    }
    color->iconId = value;
    return true;
}

bool BodyColorData::SetLibraryNum(int value, int kind, int index) {
    BodyColor* color = Find(kind, index);
    // A custom colour is a reference into the library: it may only name a colour that the library holds.
    if (color == nullptr || (kind == kCustomColors && Find(kLibraryColors, value) == nullptr)) {
        return false;
    }
    // Only the number changes. The paint stays until SetColor or a load replaces it.
    color->libraryNum = value;
    return true;
}

bool BodyColorData::SetFeelType(int value, int kind, int index) {
    BodyColor* color = Find(kind, index);
    if (color == nullptr) {
        return false;
    }
    color->feelType = value;
    return true;
}

bool BodyColorData::GetPlainColor(CarShaderParam* param, bool isWhite) {
    if (param == nullptr) {
        return false;
    }
    const float value = isWhite ? 1.0f : 0.03f;
    param->bodyColor1 = {value, value, value, 1};
    param->bodyColor2 = {value, value, value, 1};
    param->specularColor = {0.6f, 0.6f, 0.6f, 1.0f};
    param->scalars[kPaintSpecular] = 1.0f;
    param->scalars[kPaintReflect] = 0.5f;
    param->scalars[kPaintCosinePower] = 0.4f;
    param->scalars[kPaintFresnel] = 0.155f;
    return true;
}

// Opens the file on each call, so colours added in memory count only after Write has saved them.
int BodyColorData::GetLibraryColorMax() {
    LuaObject file(getBodyColorPath(kLibraryColors, "").c_str());
    return file.isError() ? 0 : std::max(readBodyColorCount(file), 0);
}

int BodyColorData::Write(int kind) {
    const auto finish = [](BodyColorFileWrite& writer) {
        if (writer.Write(false) == 0) {
            // Without this the writer's destructor would close the file and rename a text without
            // its variables over the old one.
            writer.Abandon();
            return 0;
        }
        return writer.Close() ? 1 : 0;
    };
    if (kind == kLibraryColors) {
        if (m_libraryCount <= 0) {
            return 0;
        }
        const std::string path = getBodyColorPath(kLibraryColors, "");
        BodyColorFileWrite writer(path, FileWriteBase::kLibraryColorFile, &m_library, m_libraryCount);
        Sys::Printf(Sys::kLogInfo, "BodyColorData::Write() Library Color: %s\n\n", path.c_str());
        return finish(writer);
    }
    const bool isCustom = kind == kCustomColors;
    const int count = isCustom ? m_customCount : m_defaultCount;
    if (count <= 0 || m_carId < 0) {
        return 0;
    }
    const std::string path = GetCarPath(m_carId, kind);
    BodyColorFileWrite writer(path, isCustom ? FileWriteBase::kCustomColorFile : FileWriteBase::kDefaultColorFile,
                              isCustom ? m_customs.data() : m_defaults.data(), count);
    Sys::Printf(
        Sys::kLogInfo,
        isCustom ? "BodyColorData::Write() Custom Color: %s\n\n" : "BodyColorData::Write() Default Color: %s\n\n",
        path.c_str());
    return finish(writer);
}
