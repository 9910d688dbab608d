/*
 * Turns tagged event text into a flat vector of records. The loader hands the file's bytes to the
 * parser, which walks list by list, matches each list's type name against a table of readers and
 * lets the matching fill function turn each seed into a record. One working record and one set of
 * scratch values serve all seeds of a list, so what a seed leaves out can come from an earlier
 * lookup. The order of the reads inside a fill function is therefore part of the format: moving
 * one changes what a missing tag yields.
 */
#include "APP/Game/Event/Data/EventRecord.h"

#include <cstring>
#include <iterator>
#include <string>

#include "APP/Game/Event/Data/ScannerBase.h"
#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"

namespace {

// Indexed by the numeric EventType, so the order must follow the enum: 5 is CAM_SHAKE_1, 12 is
// FLASH_FONT_EFF.
constexpr std::string_view kTypeLabels[kEventTypeCount] = {
    "POEM_1",     "CAR_VIS_1",  "CAR_VIS_2", "CAR_VIS_3", "CAR_VIS_4",      "CAM_SHAKE_1", "SOUND_SE",   "POST_EF",
    "DEPTH_BL",   "SLOW_EF",    "LAYOUT",    "MESSAGE_1", "FLASH_FONT_EFF", "BGM",         "VOLUME_BGM", "VOLUME_ENV",
    "CAR_EFFECT", "RACE_CUTIN", "C_HIT0",    "C_HIT1",    "C_RANGE0",       "C_RANGE1",
};

// Serves twice: as the limit of a bounded reader's lookups, and as the tag that the cursor passes
// to leave a seed.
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
    // Stops decimals from carrying over from the previous seed. The whole-number scratch is
    // separate and keeps its value.
    void ClearDecimal() { m_fDecimal = 0.0f; }

    int Whole(const char* tag) {
        m_scanner.ReadInt(m_niWhole, tag, m_pLimit);
        return m_niWhole;
    }
    int Whole(const char* tag, int fallback) {
        // The fallback goes into the scratch itself, so a later lookup without a fallback repeats
        // it when its own tag is missing too.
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
        // The working record still holds the previous seed's name here; without the clearing, a
        // seed with no name would pass with that one.
        field[0] = '\0';
        Text(field, tag);
        return field[0] != '\0';
    }
    /// "<START_FRAME>" and "<END_FRAME>", the second as a length.
    void StartEnd(EventRecord& record) {
        record.startFrame = Whole("<START_FRAME>");
        // Start 30 and end 90 give 60. When no end is found the scratch still holds the start, so
        // the length is 30 - 30 = 0.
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

// Ties a list name to its fill function. The type is what the working record starts with; a fill
// function may replace it, as the car visibility one does.
struct ListReader {
    const char* name;
    EventType type;
    bool unbounded;  ///< Its lookups run past the seed to the end of the text, as the files expect.
    SeedFill fill;
};

// An instant event, so its length is 0. The start frame is read first and is what the strength
// repeats if no TYPE_ID is found.
bool FillCameraShake(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    CameraShakeParams& params = record.Set<CameraShakeParams>();
    record.startFrame = read.Whole("<START_FRAME>");
    params.strength = read.WholeAsFloat("<TYPE_ID>");
    record.length = 0.0f;
    return true;
}

bool FillCarVisible(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    CarVisibleParams& params = record.Set<CarVisibleParams>();
    read.StartEnd(record);
    params.typeId = read.WholeAsFloat("<TYPE_ID>");
    const int car = read.Whole("<CAR_ID>");
    params.carId = static_cast<float>(car);
    // Another id would make another record type.
    if (car > kHighestCarId) {
        return false;
    }
    // The car number doubles as the record type: car 3 gives type 3. Ids of 0 and below become
    // type 1, while the parameter keeps the number as read.
    record.type = std::max(car, kLowestCarId);
    return true;
}

bool FillPostEffect(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    PostEffectParams& params = record.Set<PostEffectParams>();
    // A seed's colours start from 0 rather than from the last seed's AURA. Within the seed missing
    // values still chain: with C_R at 0.5 and no other decimal tag, green, blue, alpha and both
    // strengths become 0.5 as well.
    read.ClearDecimal();
    read.StartEnd(record);
    params.pass = read.WholeAsFloat("<TYPE_ID>");
    params.red = read.Decimal("<C_R>");
    params.green = read.Decimal("<C_G>");
    params.blue = read.Decimal("<C_B>");
    params.alpha = read.Decimal("<C_A>");
    params.startStrength = read.Decimal("<START_P>");
    params.endStrength = read.Decimal("<END_P>");
    // The fallback of 1 also feeds the three reads below: if all four tags are missing, the blur
    // range, car and aura are 1 too. CAR_ID is read as a decimal and so belongs to this chain.
    params.blurScale = read.Decimal("<BLUR_S>", 1.0f);
    params.blurRange = read.Decimal("<BLUR_R>");
    params.carId = read.Decimal("<CAR_ID>");
    params.aura = read.Decimal("<AURA>");
    return true;
}

bool FillDepthBlend(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    DepthBlendParams& params = record.Set<DepthBlendParams>();
    read.StartEnd(record);
    // Ids count from 1 and slots from 0, and 0 or less is held at slot 0. The scratch keeps the id
    // before the subtraction, so START_ID 3 without an END_ID gives slot 2 for both.
    params.firstCar = static_cast<float>(std::max(read.Whole("<START_ID>") - 1, 0));
    params.secondCar = static_cast<float>(std::max(read.Whole("<END_ID>") - 1, 0));
    // The decimals are not cleared here, so a missing START_PF repeats the last decimal of the
    // previous seed, its END_P.
    params.startPf = read.Decimal("<START_PF>");
    params.endPf = read.Decimal("<END_PF>");
    params.startOffset = read.Decimal("<START_PO>");
    params.endOffset = read.Decimal("<END_PO>");
    params.startRange = read.Decimal("<START_P>");
    params.endRange = read.Decimal("<END_P>");
    return true;
}

bool FillSlow(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    SlowParams& params = record.Set<SlowParams>();
    read.StartEnd(record);
    params.speed = read.WholeAsFloat("<TYPE_ID>");
    return true;
}

bool FillLayout(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    LayoutParams& params = record.Set<LayoutParams>();
    read.StartEnd(record);
    params.typeId = read.WholeAsFloat("<TYPE_ID>");
    // The result is kept and the offsets are still read before returning, because they set the
    // whole-number scratch that the next seed may fall back on.
    const bool named = read.RequiredText(record.m_FileName, "<FILE_NAME>");
    params.offsetX = read.WholeAsFloat("<OFFSET_X>", 0);
    params.offsetY = read.WholeAsFloat("<OFFSET_Y>", 0);
    return named;
}

bool FillMessage(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    MessageParams& params = record.Set<MessageParams>();
    read.StartEnd(record);
    params.position = read.WholeAsFloat("<POS>");
    params.messageId = read.WholeAsFloat("<MES_ID>");
    // Here the name field holds the face, and a message without one is dropped.
    const bool named = read.RequiredText(record.m_FileName, "<FACE_NAME>");
    params.offsetX = read.WholeAsFloat("<OFFSET_X>", 0);
    params.offsetY = read.WholeAsFloat("<OFFSET_Y>", 0);
    return named;
}

bool FillLettering(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    LetteringParams& params = record.Set<LetteringParams>();
    record.startFrame = read.Whole("<START_FRAME>");
    const int end = read.Whole("<END_FRAME>", 0);
    // An end of 0, read or missing, means no length. Without this case a start of 30 would give
    // -30.
    record.length = end == 0 ? 0.0f : static_cast<float>(end) - static_cast<float>(record.startFrame);
    params.typeId = read.WholeAsFloat("<TYPE_ID>");
    // Unlike a layout, a lettering seed without a name is accepted: it keeps the name of the seed
    // before it, or an empty one if it is the first.
    read.Text(record.m_FileName, "<FILE_NAME>");
    params.anim = read.WholeAsFloat("<ANIM>", 0);
    params.layout = read.WholeAsFloat("<LAYOUT>", 0);
    return true;
}

bool FillSoundEffect(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    SoundEffectParams& params = record.Set<SoundEffectParams>();
    read.StartEnd(record);
    // From here on each value has its own fallback, so only the frames can repeat an earlier
    // number. A seed with no VOL plays at volume 1.
    params.bank = read.WholeAsFloat("<BANK>", 0);
    params.tone = read.WholeAsFloat("<ID>", 0);
    params.volume = read.Decimal("<VOL>", 1.0f);
    params.pan = read.Decimal("<PAN>", 1.0f);
    params.pitch = read.WholeAsFloat("<PITCH>", 0);
    params.loop = read.WholeAsFloat("<LOOP>", 0);
    return true;
}

bool FillBgm(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    BgmParams& params = record.Set<BgmParams>();
    read.StartEnd(record);
    params.music = read.WholeAsFloat("<ID>");
    return true;
}

bool FillBgmVolume(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    BgmVolumeParams& params = record.Set<BgmVolumeParams>();
    read.StartEnd(record);
    params.bank = read.WholeAsFloat("<BANK>");
    // With a fallback on each decimal, a missing start volume gives 0 and not the value of VOL.
    params.volume = read.Decimal("<VOL>", 0.0f);
    params.startVolume = read.Decimal("<START_VOL>", 0.0f);
    params.endVolume = read.Decimal("<END_VOL>", 0.0f);
    return true;
}

bool FillEnvVolume(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    EnvVolumeParams& params = record.Set<EnvVolumeParams>();
    // A missing tag repeats the decimal before it in this seed: VOLUME 0.8 alone puts 0.8 in the
    // other five fields. With none of them present all are 0.
    read.ClearDecimal();
    read.StartEnd(record);
    params.volume = read.Decimal("<VOLUME>");
    params.pan = read.Decimal("<PAN>");
    params.pitch = read.Decimal("<PITCH>");
    params.decibel = read.Decimal("<DECIBEL>");
    params.startVolume = read.Decimal("<START_VOL>");
    params.endVolume = read.Decimal("<END_VOL>");
    return true;
}

bool FillCarEffect(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    CarEffectParams& params = record.Set<CarEffectParams>();
    record.startFrame = read.Whole("<START_FRAME>");
    params.onOff = read.WholeAsFloat("<EFFECT_ON_OFF>");
    params.effectId = read.WholeAsFloat("<EFFECT_ID>");
    params.carSlot = read.WholeAsFloat("<EFFECT_CAR_ID>");
    // The list has no end frame; each record gets a length of one frame.
    record.length = 1.0f;
    return true;
}

// Reads no frames, so start and length stay at the working record's 0.
bool FillRaceCutIn(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    RaceCutInParams& params = record.Set<RaceCutInParams>();
    params.cutInId = read.WholeAsFloat("<CUT_IN_ID>", 0);
    params.cutInType = read.WholeAsFloat("<CUT_IN_TYPE>", 0);
    params.messageId = read.WholeAsFloat("<CUT_IN_MES_ID>", 0);
    params.hitId = read.WholeAsFloat("<CUT_IN_HIT_ID>", -1);
    return read.RequiredText(record.m_FileName, "<FACE_NAME_1>");
}

float CarSlotOf(int carId) {
    // Only positive ids are shifted: 1 gives 0 and 4 gives 3, while 0 and negative ids pass
    // unchanged.
    return static_cast<float>(carId > 0 ? carId - 1 : carId);
}

bool FillCutInHit0(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    CutInHit0Params& params = record.Set<CutInHit0Params>();
    // No fallback: a missing CAR_ID repeats the last whole number read, which from the second seed
    // on is the POS lookup's.
    params.carSlot = CarSlotOf(read.Whole("<CAR_ID>"));
    params.messageId = read.WholeAsFloat("<MES_ID>", 0);
    params.position = read.WholeAsFloat("<POS>", 0);
    return read.RequiredText(record.m_FileName, "<FACE_NAME>");
}

bool FillCutInHit1(SeedReader& read, EventRecord& record, int /*listNumber*/) {
    CutInHit1Params& params = record.Set<CutInHit1Params>();
    params.carSlot = CarSlotOf(read.Whole("<CAR_ID>"));
    const bool named = read.RequiredText(record.m_FileName, "<FILE_NAME>");
    params.offsetX = read.WholeAsFloat("<OFFSET_X>", 0);
    params.offsetY = read.WholeAsFloat("<OFFSET_Y>", 0);
    return named;
}

bool FillCutInRange(SeedReader& read, EventRecord& record, int listNumber) {
    CutInRangeParams& params = record.Set<CutInRangeParams>();
    params.range = read.WholeAsFloat("<RANGE>");
    params.messageId = read.WholeAsFloat("<MES_ID>", 0);
    // The place comes from the list's name, not from a tag: each seed of CUT_IN_RANGE_7 gets 7.
    params.position = static_cast<float>(listNumber);
    if (read.Text(record.m_FileName0, "<TEX_NAME_0>")) {
        // The first texture goes into both fields. When its tag is missing neither is touched, so
        // the two stay equal, with the previous seed's name.
        std::memcpy(record.m_FileName, record.m_FileName0, kEventNameSize);
    }
    read.Text(record.m_FileName1, "<TEX_NAME_1>");
    read.Text(record.m_FileName2, "<TEX_NAME_2>");
    read.Text(record.m_FileName3, "<TEX_NAME_3>");
    params.selif = read.WholeAsFloat("<EX_DATA_0>", 0);
    // Without EX_DATA_1 this repeats the EX_DATA_0 value just read, or its fallback 0.
    params.extra = read.WholeAsFloat("<EX_DATA_1>");
    return true;
}

// Names are compared whole, so BGM does not catch a BGM_VOL list. The type given for CAR_VISIBLE
// is only a start, since its fill function sets the type per seed.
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

// The position in this array is the range number that ends up in the record, so the order matters
// as well as the count.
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
    // Lives for the whole list. Fields that a fill function leaves alone keep what an earlier seed
    // put there, even one that was rejected.
    EventRecord working;
    working.type = static_cast<std::int32_t>(reader.type);
    working.params = MakeEventParams(reader.type);
    SeedReader read(scanner, reader.unbounded ? nullptr : kSeedEnd);
    while (scanner.HasBefore("<SEED>", kListEnd)) {
        const bool accepted = reader.fill(read, working, listNumber);
        // A seed that is never closed ends the list: nothing after it can be told apart.
        if (!scanner.SkipTo(kSeedEnd)) {
            // The seed just filled is not appended either, even if it was accepted.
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
        // The name is read anew for each reader, because a reader that matched has moved the
        // cursor past its seeds.
        if (scanner.ReadText(name, "<LIST_TYPE>", nullptr) && name == reader.name) {
            ReadList(scanner, reader, 0, records);
        }
    }
    std::string name;
    if (scanner.ReadText(name, "<LIST_TYPE>", nullptr)) {
        if (const int number = RangeListNumber(name); number >= 0) {
            // All twelve range lists share the type CutInRange0; only the number passed on tells
            // their records apart.
            ListReader range{"CUT_IN_RANGE", EventType::CutInRange0, false, FillCutInRange};
            ReadList(scanner, range, number, records);
        }
    }
}

}  // namespace

std::string_view GetEventTypeLabel(int type) {
    return type >= 0 && type < kEventTypeCount ? kTypeLabels[type] : std::string_view();
}

EventParams MakeEventParams(EventType type) {
    // Has no default case: the two types without parameters and numbers outside the enum all end
    // at the empty state below.
    switch (type) {
    case EventType::CarVisible1:
    case EventType::CarVisible2:
    case EventType::CarVisible3:
    case EventType::CarVisible4:
        return CarVisibleParams{};
    case EventType::CameraShake:
        return CameraShakeParams{};
    case EventType::SoundEffect:
        return SoundEffectParams{};
    case EventType::PostEffect:
        return PostEffectParams{};
    case EventType::DepthBlend:
        return DepthBlendParams{};
    case EventType::Slow:
        return SlowParams{};
    case EventType::Layout:
        return LayoutParams{};
    case EventType::Message:
        return MessageParams{};
    case EventType::Lettering:
        return LetteringParams{};
    case EventType::Bgm:
        return BgmParams{};
    case EventType::BgmVolume:
        return BgmVolumeParams{};
    case EventType::EnvVolume:
        return EnvVolumeParams{};
    case EventType::CarEffect:
        return CarEffectParams{};
    case EventType::RaceCutIn:
        return RaceCutInParams{};
    case EventType::CutInHit0:
        return CutInHit0Params{};
    case EventType::CutInHit1:
        return CutInHit1Params{};
    case EventType::CutInRange0:
        return CutInRangeParams{};
    case EventType::Poem:
    case EventType::CutInRange1:
        break;
    }
    return std::monostate{};
}

void parseEventList(std::span<const std::uint8_t> text, std::vector<EventRecord>& records) {
    records.clear();
    ScannerBase scanner;
    scanner.SetText(text);
    // Passes the first list's opening tag; the loop's end does the same for each later one. The
    // loop condition decides whether there is anything to read, so text without a list type gives
    // an empty result.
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
        // The handle is released on the failure path too. The records have not been touched yet,
        // as only the parser clears them.
        Sys::File::FreeData(handle);
        Sys::Printf(Sys::kLogInfo, "file Load Err  no file [%s]  \n", std::string(path).c_str());
        return false;
    }
    parseEventList(handle.GetBytes(), records);
    // The buffer can go now: the records hold numbers and their own character arrays, with no
    // pointers into the text.
    Sys::File::FreeData(handle);
    return true;
}
