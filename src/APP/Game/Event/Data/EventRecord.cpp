#include "APP/Game/Event/Data/EventRecord.h"

#include <cstring>
#include <iterator>
#include <string>

#include "APP/Game/Event/Data/ScannerBase.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr std::string_view kTypeLabels[kEventTypeCount] = {
    "POEM_1",     "CAR_VIS_1",  "CAR_VIS_2", "CAR_VIS_3", "CAR_VIS_4",      "CAM_SHAKE_1", "SOUND_SE",   "POST_EF",
    "DEPTH_BL",   "SLOW_EF",    "LAYOUT",    "MESSAGE_1", "FLASH_FONT_EFF", "BGM",         "VOLUME_BGM", "VOLUME_ENV",
    "CAR_EFFECT", "RACE_CUTIN", "C_HIT0",    "C_HIT1",    "C_RANGE0",       "C_RANGE1",
};

constexpr const char* kSeedEnd = "</SEED>";
constexpr const char* kListEnd = "</LIST>";
constexpr int kLowestCarId = 1;
constexpr int kHighestCarId = 4;

/// The values of one list reader. A lookup that finds nothing leaves its scratch value, so a missing value repeats
/// the last one of its kind read in this list; the files rely on that.
class SeedReader {
public:
    SeedReader(ScannerBase& scanner, const char* limit) : m_scanner(scanner), m_pLimit(limit) {}

    void SetLimit(const char* limit) { m_pLimit = limit; }
    void ClearDecimal() { m_fDecimal = 0.0f; }

    int Whole(const char* tag) {
        m_scanner.ReadInt(m_niWhole, tag, m_pLimit);
        return m_niWhole;
    }
    int Whole(const char* tag, int fallback) {
        m_niWhole = fallback;
        return Whole(tag);
    }
    float WholeAsFloat(const char* tag) { return static_cast<float>(Whole(tag)); }
    float WholeAsFloat(const char* tag, int fallback) { return static_cast<float>(Whole(tag, fallback)); }
    float Decimal(const char* tag) {
        m_scanner.ReadFloat(m_fDecimal, tag, m_pLimit);
        return m_fDecimal;
    }
    float Decimal(const char* tag, float fallback) {
        m_fDecimal = fallback;
        return Decimal(tag);
    }
    /// Keeps the field when the tag is missing.
    bool Text(char (&field)[kEventNameSize], const char* tag) {
        return m_scanner.ReadText(field, kEventNameSize, tag, m_pLimit);
    }
    /// Clears the field first; false when it stays empty.
    bool RequiredText(char (&field)[kEventNameSize], const char* tag) {
        field[0] = '\0';
        Text(field, tag);
        return field[0] != '\0';
    }
    /// "<START_FRAME>" and "<END_FRAME>", the second as a length.
    void StartEnd(EventRecord& record) {
        record.startFrame = Whole("<START_FRAME>");
        record.length = static_cast<float>(Whole("<END_FRAME>")) - static_cast<float>(record.startFrame);
    }

private:
    ScannerBase& m_scanner;
    const char* m_pLimit;
    std::int32_t m_niWhole = 0;
    float m_fDecimal = 0.0f;
};

/// Fills the working record from one seed; false drops the seed.
using SeedFill = bool (*)(SeedReader& read, EventRecord& record, int listNumber);

struct ListReader {
    const char* name;
    EventType type;
    bool unbounded;  ///< Its lookups run past the seed to the end of the text, as the files expect.
    SeedFill fill;
};

bool FillCameraShake(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    record.startFrame = read.Whole("<START_FRAME>");
    record.p[0] = read.WholeAsFloat("<TYPE_ID>");
    record.length = 0.0f;
    return true;
}

bool FillCarVisible(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[0] = read.WholeAsFloat("<TYPE_ID>");
    const int car = read.Whole("<CAR_ID>");
    record.p[1] = static_cast<float>(car);
    // Another id would make another record type.
    if (car > kHighestCarId) {
        return false;
    }
    record.type = std::max(car, kLowestCarId);
    return true;
}

bool FillPostEffect(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.ClearDecimal();
    read.StartEnd(record);
    record.p[0] = read.WholeAsFloat("<TYPE_ID>");
    record.p[2] = read.Decimal("<C_R>");
    record.p[3] = read.Decimal("<C_G>");
    record.p[4] = read.Decimal("<C_B>");
    record.p[5] = read.Decimal("<C_A>");
    record.p[6] = read.Decimal("<START_P>");
    record.p[7] = read.Decimal("<END_P>");
    record.p[8] = read.Decimal("<BLUR_S>", 1.0f);
    record.p[9] = read.Decimal("<BLUR_R>");
    record.p[10] = read.Decimal("<CAR_ID>");
    record.p[11] = read.Decimal("<AURA>");
    return true;
}

bool FillDepthBlend(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[0] = static_cast<float>(std::max(read.Whole("<START_ID>") - 1, 0));
    record.p[1] = static_cast<float>(std::max(read.Whole("<END_ID>") - 1, 0));
    record.p[2] = read.Decimal("<START_PF>");
    record.p[3] = read.Decimal("<END_PF>");
    record.p[4] = read.Decimal("<START_PO>");
    record.p[5] = read.Decimal("<END_PO>");
    record.p[6] = read.Decimal("<START_P>");
    record.p[7] = read.Decimal("<END_P>");
    return true;
}

bool FillSlow(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[0] = read.WholeAsFloat("<TYPE_ID>");
    return true;
}

bool FillLayout(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[0] = read.WholeAsFloat("<TYPE_ID>");
    const bool named = read.RequiredText(record.m_FileName, "<FILE_NAME>");
    record.p[1] = read.WholeAsFloat("<OFFSET_X>", 0);
    record.p[2] = read.WholeAsFloat("<OFFSET_Y>", 0);
    return named;
}

bool FillMessage(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[0] = read.WholeAsFloat("<POS>");
    record.p[1] = read.WholeAsFloat("<MES_ID>");
    const bool named = read.RequiredText(record.m_FileName, "<FACE_NAME>");
    record.p[2] = read.WholeAsFloat("<OFFSET_X>", 0);
    record.p[3] = read.WholeAsFloat("<OFFSET_Y>", 0);
    return named;
}

bool FillLettering(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    record.startFrame = read.Whole("<START_FRAME>");
    const int end = read.Whole("<END_FRAME>", 0);
    record.length = end == 0 ? 0.0f : static_cast<float>(end) - static_cast<float>(record.startFrame);
    record.p[0] = read.WholeAsFloat("<TYPE_ID>");
    read.Text(record.m_FileName, "<FILE_NAME>");
    record.p[1] = read.WholeAsFloat("<ANIM>", 0);
    record.p[2] = read.WholeAsFloat("<LAYOUT>", 0);
    return true;
}

bool FillSoundEffect(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[1] = read.WholeAsFloat("<BANK>", 0);
    record.p[2] = read.WholeAsFloat("<ID>", 0);
    record.p[3] = read.Decimal("<VOL>", 1.0f);
    record.p[4] = read.Decimal("<PAN>", 1.0f);
    record.p[5] = read.WholeAsFloat("<PITCH>", 0);
    record.p[6] = read.WholeAsFloat("<LOOP>", 0);
    return true;
}

bool FillBgm(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[1] = read.WholeAsFloat("<ID>");
    return true;
}

bool FillBgmVolume(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.StartEnd(record);
    record.p[1] = read.WholeAsFloat("<BANK>");
    record.p[2] = read.Decimal("<VOL>", 0.0f);
    record.p[3] = read.Decimal("<START_VOL>", 0.0f);
    record.p[4] = read.Decimal("<END_VOL>", 0.0f);
    return true;
}

bool FillEnvVolume(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    read.ClearDecimal();
    read.StartEnd(record);
    record.p[2] = read.Decimal("<VOLUME>");
    record.p[3] = read.Decimal("<PAN>");
    record.p[4] = read.Decimal("<PITCH>");
    record.p[5] = read.Decimal("<DECIBEL>");
    record.p[6] = read.Decimal("<START_VOL>");
    record.p[7] = read.Decimal("<END_VOL>");
    return true;
}

bool FillCarEffect(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    record.startFrame = read.Whole("<START_FRAME>");
    record.p[1] = read.WholeAsFloat("<EFFECT_ON_OFF>");
    record.p[2] = read.WholeAsFloat("<EFFECT_ID>");
    record.p[3] = read.WholeAsFloat("<EFFECT_CAR_ID>");
    record.length = 1.0f;
    return true;
}

bool FillRaceCutIn(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    record.p[1] = read.WholeAsFloat("<CUT_IN_ID>", 0);
    record.p[2] = read.WholeAsFloat("<CUT_IN_TYPE>", 0);
    record.p[3] = read.WholeAsFloat("<CUT_IN_MES_ID>", 0);
    record.p[4] = read.WholeAsFloat("<CUT_IN_HIT_ID>", -1);
    return read.RequiredText(record.m_FileName, "<FACE_NAME_1>");
}

float CarSlotOf(int carId) {
    return static_cast<float>(carId > 0 ? carId - 1 : carId);
}

bool FillCutInHit0(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    record.p[0] = CarSlotOf(read.Whole("<CAR_ID>"));
    record.p[1] = read.WholeAsFloat("<MES_ID>", 0);
    record.p[2] = read.WholeAsFloat("<POS>", 0);
    return read.RequiredText(record.m_FileName, "<FACE_NAME>");
}

bool FillCutInHit1(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    record.p[0] = CarSlotOf(read.Whole("<CAR_ID>"));
    const bool named = read.RequiredText(record.m_FileName, "<FILE_NAME>");
    record.p[1] = read.WholeAsFloat("<OFFSET_X>", 0);
    record.p[2] = read.WholeAsFloat("<OFFSET_Y>", 0);
    return named;
}

bool FillCutInRange(SeedReader& read, EventRecord& record, int listNumber) {
    record.p[0] = read.WholeAsFloat("<RANGE>");
    record.p[1] = read.WholeAsFloat("<MES_ID>", 0);
    record.p[2] = static_cast<float>(listNumber);
    if (read.Text(record.m_FileName0, "<TEX_NAME_0>")) {
        std::memcpy(record.m_FileName, record.m_FileName0, kEventNameSize);
    }
    read.Text(record.m_FileName1, "<TEX_NAME_1>");
    read.Text(record.m_FileName2, "<TEX_NAME_2>");
    read.Text(record.m_FileName3, "<TEX_NAME_3>");
    record.p[3] = read.WholeAsFloat("<EX_DATA_0>", 0);
    record.p[4] = read.WholeAsFloat("<EX_DATA_1>");
    return true;
}

constexpr ListReader kReaders[] = {
    {"CAM_SHAKE", EventType::CameraShake, true, FillCameraShake},
    {"CAR_VISIBLE", EventType::CarVisible1, true, FillCarVisible},
    {"POST_EFFECT", EventType::PostEffect, false, FillPostEffect},
    {"DEPTH_BLEND", EventType::DepthBlend, false, FillDepthBlend},
    {"SLOW", EventType::Slow, false, FillSlow},
    {"FLASH", EventType::Layout, false, FillLayout},
    {"MESSAGE", EventType::Message, false, FillMessage},
    {"LETTERING", EventType::Lettering, false, FillLettering},
    {"SE", EventType::SoundEffect, false, FillSoundEffect},
    {"BGM", EventType::Bgm, false, FillBgm},
    {"BGM_VOL", EventType::BgmVolume, false, FillBgmVolume},
    {"ENV_VOLUME", EventType::EnvVolume, false, FillEnvVolume},
    {"CAR_EFFECT", EventType::CarEffect, false, FillCarEffect},
    {"RACE_CUT_IN", EventType::RaceCutIn, false, FillRaceCutIn},
    {"CUT_IN_HIT_0", EventType::CutInHit0, false, FillCutInHit0},
    {"CUT_IN_HIT_1", EventType::CutInHit1, false, FillCutInHit1},
};

constexpr const char* kRangeListNames[] = {"CUT_IN_RANGE_0", "CUT_IN_RANGE_1", "CUT_IN_RANGE_2",  "CUT_IN_RANGE_3",
                                           "CUT_IN_RANGE_4", "CUT_IN_RANGE_5", "CUT_IN_RANGE_6",  "CUT_IN_RANGE_7",
                                           "CUT_IN_RANGE_8", "CUT_IN_RANGE_9", "CUT_IN_RANGE_10", "CUT_IN_RANGE_11"};
static_assert(std::size(kRangeListNames) == kCutInRangeLists);

/// The range number of a range list's name, or -1.
int RangeListNumber(const std::string& name) {
    for (int number = 0; number < kCutInRangeLists; ++number) {
        if (name == kRangeListNames[number]) {
            return number;
        }
    }
    return -1;
}

/// Reads the seeds of the list at the cursor when it is of this reader's kind.
void ReadList(ScannerBase& scanner, const ListReader& reader, int listNumber, std::vector<EventRecord>& records) {
    EventRecord working;
    working.type = static_cast<std::int32_t>(reader.type);
    SeedReader read(scanner, reader.unbounded ? nullptr : kSeedEnd);
    while (scanner.HasBefore("<SEED>", kListEnd)) {
        const bool accepted = reader.fill(read, working, listNumber);
        // A seed that is never closed ends the list: nothing after it can be told apart.
        if (!scanner.SkipTo(kSeedEnd)) {
            return;
        }
        if (accepted) {
            records.push_back(working);
        }
    }
}

void RunReaders(ScannerBase& scanner, std::vector<EventRecord>& records) {
    for (const ListReader& reader : kReaders) {
        std::string name;
        if (scanner.ReadText(name, "<LIST_TYPE>", nullptr) && name == reader.name) {
            ReadList(scanner, reader, 0, records);
        }
    }
    std::string name;
    if (scanner.ReadText(name, "<LIST_TYPE>", nullptr)) {
        if (const int number = RangeListNumber(name); number >= 0) {
            ListReader range{"CUT_IN_RANGE", EventType::CutInRange0, false, FillCutInRange};
            ReadList(scanner, range, number, records);
        }
    }
}

}  // namespace

std::string_view GetEventTypeLabel(int type) {
    return type >= 0 && type < kEventTypeCount ? kTypeLabels[type] : std::string_view();
}

void parseEventList(std::span<const std::uint8_t> text, std::vector<EventRecord>& records) {
    records.clear();
    ScannerBase scanner;
    scanner.SetText(text);
    scanner.SkipTo("<LIST>");
    while (scanner.HasBefore("<LIST_TYPE>", nullptr)) {
        std::string name;
        scanner.ReadText(name, "<LIST_TYPE>", nullptr);
        Sys::Printf(Sys::kLogInfo, "===========WhileLOOP [%s] \n", name.c_str());
        RunReaders(scanner, records);
        // Without its end the list cannot be left; the loop would read it again for ever.
        if (!scanner.SkipTo(kListEnd)) {
            return;
        }
        scanner.SkipTo("<LIST>");
    }
}

bool loadEventList(std::string_view path, std::vector<EventRecord>& records) {
    Sys::File::Handle handle;
    Sys::File::LoadSync(path, handle);
    if (handle.result != Sys::File::Handle::kSucceeded || handle.data == nullptr) {
        Sys::File::FreeData(handle);
        Sys::Printf(Sys::kLogInfo, "file Load Err  no file [%s]  \n", std::string(path).c_str());
        return false;
    }
    parseEventList(handle.GetBytes(), records);
    Sys::File::FreeData(handle);
    return true;
}
