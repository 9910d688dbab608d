/*
 * Owns the single 3D context and guards access to its settings and sound types. The public setters
 * and getters are thin: they pass a pointer to a member, or a Column describing one, to a few
 * helpers that hold the checks for a missing context, a bad type number and a null array. Init
 * creates the context with its defaults and then loads an image over them, while Term frees it.
 * Code elsewhere reaches the context through GetContext3D, which answers null when there is none.
 */
#include <utility>

#include "sound/Core/Core.h"
#include "sound/Core/Levels.h"
#include "sound/Support/Memory.h"

using namespace QO::Sound2;

namespace {

// Null means that 3D is off. The context is owned through this raw pointer from Init until Term
// wraps it in an Owned again.
Context3D* g_pContext = nullptr;

// Describes one field of the curve points: where it is, what to answer for a null array, and what
// to add when storing. The same offset is subtracted when reading, so both directions must use the
// same Column.
struct Column {
    float qoSound2_3DPoint::*field;
    qoSound2Result whenNull = kFailed;
    float storedOffset = 0;
};

constexpr Column kDistances = {&qoSound2_3DPoint::distance, kNullDistanceColumn};
constexpr Column kVolumes = {&qoSound2_3DPoint::volume, kNullVolumeColumn};
// The one column with an offset, which lets callers work in plain dB while the points hold the
// shifted value.
constexpr Column kSends = {&qoSound2_3DPoint::send, kFailed, kStoredSendOffset};
constexpr Column kLowFrequencies = {&qoSound2_3DPoint::lowFrequency};
constexpr Column kAux1 = {&qoSound2_3DPoint::aux1};
constexpr Column kAux2 = {&qoSound2_3DPoint::aux2};
constexpr Column kPriorities = {&qoSound2_3DPoint::priority};

// A missing context is reported ahead of a bad value. On refusal nothing is written, so the
// earlier setting stays.
template <typename T>
qoSound2Result SetSetting(T Context3D::*setting, T value, bool isAllowed, qoSound2Result refusal) {
    if (!g_pContext) {
        return k3DNotInitialized;
    }
    return isAllowed ? Answer(&(g_pContext->*setting), value) : refusal;
}

float GetSetting(float Context3D::*setting) {
    return g_pContext ? g_pContext->*setting : 0;
}

/// Answers `use(type)`.
template <typename Use>
qoSound2Result WithType(int number, Use use) {
    // Both checks come before `use` is called, so the callbacks can rely on g_pContext and on a
    // valid type. They get a reference into the context, and what they write takes effect at once.
    if (!g_pContext) {
        return k3DNotInitialized;
    }
    return IsIndex(number, k3DTypeMax) ? use(g_pContext->types[number]) : kBad3DType;
}

qoSound2Result SetParameter(int number, float qoSound2_3DType::*parameter, float value) {
    return WithType(number, [=](qoSound2_3DType& type) { return Answer(&(type.*parameter), value); });
}

// Repeats the checks of WithType because it has to answer a float, which leaves no room for a
// result code.
float GetParameter(int number, float qoSound2_3DType::*parameter) {
    return g_pContext && IsIndex(number, k3DTypeMax) ? g_pContext->types[number].*parameter : 0;
}

// The null array is dealt with inside the callback, so a missing context or bad type is reported
// first. The loop condition makes a null array skip the loop and fall through to the column's own
// code.
qoSound2Result SetColumn(int number, const Column& column, const qoSound2_3DColumn* values) {
    return WithType(number, [&](qoSound2_3DType& type) {
        for (int i = 0; values && i < k3DCurvePoints; ++i) {
            type.points[i].*column.field = (*values)[i] + column.storedOffset;
        }
        return values ? kOk : column.whenNull;
    });
}

qoSound2Result GetColumn(int number, const Column& column, qoSound2_3DColumn* values) {
    return WithType(number, [&](const qoSound2_3DType& type) {
        for (int i = 0; values && i < k3DCurvePoints; ++i) {
            (*values)[i] = type.points[i].*column.field - column.storedOffset;
        }
        return values ? kOk : column.whenNull;
    });
}

qoSound2Result AnswerLevel(const qoSound2Listener* listener, const qoSound2Emitter* emitter, int number,
                           float Level3D::*field, float* answer) {
    return WithType(number, [=](const qoSound2_3DType& type) {
        // The listener is judged first, so kNullPosition means that the listener was there and the
        // emitter wasn't.
        if (!listener || !emitter) {
            return listener ? kNullPosition : kNullListener;
        }
        return Answer(answer, g_pContext->LevelOf({*listener, *emitter}, type).*field);
    });
}

// Runs on a fresh context that already has usable defaults, so an early return leaves those in
// force. Version is judged before kind: an image wrong in both answers kBad3DConfigVersion.
qoSound2Result LoadConfig(common::ByteSpan image) {
    if (image.empty()) {
        return kNull3DConfig;
    }
    common::ByteReader reader(image);
    const auto header = reader.Read<Config3DHeader>();
    if (header.signature.version != ConfigSignature().version) {
        return kBad3DConfigVersion;
    }
    if (header.signature.kind != ConfigSignature().kind) {
        return kBad3DConfigKind;
    }

    // Records are read into a copy, so an image that breaks off at its third record doesn't leave
    // two new types among the old ones.
    auto types = g_pContext->types;
    // Records beyond k3DTypeMax are ignored, and types beyond the image's count keep their
    // defaults.
    for (int number = 0; number < std::min(header.typeCount, k3DTypeMax); ++number) {
        // Each record gets a reader over its own typeRecordSize bytes. A larger record has its
        // tail skipped and the next one still starts in the right place; a smaller one fails the
        // check below.
        common::ByteReader record(reader.ReadBytes(header.typeRecordSize));
        // Converted before the check, which does no harm because a failed record discards the
        // whole copy.
        types[number] = TypeFromDecibels(record.Read<qoSound2_3DType>());
        if (!record.IsOk()) {
            return kFailed;
        }
    }
    if (!reader.IsOk()) {
        return kFailed;
    }
    g_pContext->types = types;
    // A value that is refused leaves its default.
    qoSound2_3DSetDistanceFactor(header.distanceFactor);
    // Goes through the public setters so that the image's values meet the same limits as a
    // caller's.
    qoSound2_3DSetSoundSpeed(header.soundSpeed);
    qoSound2_3DSetDopplerMax(header.dopplerLimit);
    qoSound2_3DSetRolloff(header.rolloff);
    return kOk;
}

}  // namespace

Context3D* QO::Sound2::GetContext3D() {
    return g_pContext;
}

// A refused image doesn't close the context: another Init then answers k3DAlreadyInitialized, and
// qoSound2_3DTerm must come first. If the allocation fails, the pointer stays null and nothing
// needs ending.
qoSound2Result qoSound2_3DInit(common::ByteSpan config) {
    if (g_pContext) {
        return k3DAlreadyInitialized;
    }
    g_pContext = MakeOwned<Context3D>().release();
    return g_pContext ? LoadConfig(config) : kFailed;
}

// Clears the global before the context is destroyed. The local owner frees it when the function
// returns, after the result has been chosen.
qoSound2Result qoSound2_3DTerm() {
    const Owned<Context3D> context(std::exchange(g_pContext, nullptr));
    return context ? kOk : k3DNotInitialized;
}

qoSound2Result qoSound2_3DIsInit() {
    constexpr qoSound2Result kInitialized = 10;
    return g_pContext ? kInitialized : k3DNotInitialized;
}

// Zero can't be allowed because world distances are divided by this factor. A NaN is refused too,
// since it compares false.
qoSound2Result qoSound2_3DSetDistanceFactor(float factor) {
    return SetSetting(&Context3D::distanceFactor, factor, factor > 0, kBadDistanceFactor);
}

qoSound2Result qoSound2_3DSetSoundSpeed(float speed) {
    return SetSetting(&Context3D::soundSpeed, speed, speed > 0, kBadSoundSpeed);
}

qoSound2Result qoSound2_3DSetDopplerMax(float ratio) {
    constexpr float kLargest = 99;
    return SetSetting(&Context3D::dopplerLimit, ratio, ratio >= 1 && ratio <= kLargest, kBadDopplerLimit);
}

qoSound2Result qoSound2_3DSetRolloff(float share) {
    constexpr float kLargest = 9.9f;
    return SetSetting(&Context3D::rolloff, share, share >= 0 && share <= kLargest, kBadRolloff);
}

// A refused interval, zero or negative, leaves the previous one in place.
qoSound2Result qoSound2_3DSetInterval(int ms) {
    return SetSetting(&Context3D::intervalMs, ms, ms > 0, kFailed);
}

qoSound2Result qoSound2_3DGetDecibel(const qoSound2Listener* listener, const qoSound2Emitter* emitter, int type,
                                     float* decibel) {
    return AnswerLevel(listener, emitter, type, &Level3D::decibel, decibel);
}

qoSound2Result qoSound2_3DGetVolume(const qoSound2Listener* listener, const qoSound2Emitter* emitter, int type,
                                    float* amplitude) {
    return AnswerLevel(listener, emitter, type, &Level3D::amplitude, amplitude);
}

// The null test sits inside the callback, so a bad type number is reported ahead of a missing
// record.
qoSound2Result qoSound2_3DSetType(int number, const qoSound2_3DType* record) {
    return WithType(number, [=](qoSound2_3DType& type) { return record ? Answer(&type, *record) : kFailed; });
}

qoSound2Result qoSound2_3DGetType(int number, qoSound2_3DType* record) {
    return WithType(number, [=](const qoSound2_3DType& type) { return Answer(record, type); });
}

float qoSound2_3DGetDistanceFactor() {
    return GetSetting(&Context3D::distanceFactor);
}

float qoSound2_3DGetSoundSpeed() {
    return GetSetting(&Context3D::soundSpeed);
}

float qoSound2_3DGetDopplerMax() {
    return GetSetting(&Context3D::dopplerLimit);
}

float qoSound2_3DGetRolloff() {
    return GetSetting(&Context3D::rolloff);
}

qoSound2Result qoSound2_3DSetTypeFocusDistance(int type, float value) {
    return SetParameter(type, &qoSound2_3DType::focusDistance, value);
}

qoSound2Result qoSound2_3DSetTypeConeInnerAngle(int type, float value) {
    return SetParameter(type, &qoSound2_3DType::coneInnerAngle, value);
}

qoSound2Result qoSound2_3DSetTypeConeOuterAngle(int type, float value) {
    return SetParameter(type, &qoSound2_3DType::coneOuterAngle, value);
}

qoSound2Result qoSound2_3DSetTypeConeOuterDecibel(int type, float value) {
    return SetParameter(type, &qoSound2_3DType::coneOuterDecibel, value);
}

// Stored as given, without wrapping into a range of degrees.
qoSound2Result qoSound2_3DSetTypeConeOffset(int type, float value) {
    return SetParameter(type, &qoSound2_3DType::coneOffset, value);
}

qoSound2Result qoSound2_3DSetTypeMaxDecibel(int type, float value) {
    return SetParameter(type, &qoSound2_3DType::maxDecibel, value);
}

float qoSound2_3DGetTypeFocusDistance(int type) {
    return GetParameter(type, &qoSound2_3DType::focusDistance);
}

float qoSound2_3DGetTypeConeInnerAngle(int type) {
    return GetParameter(type, &qoSound2_3DType::coneInnerAngle);
}

float qoSound2_3DGetTypeConeOuterAngle(int type) {
    return GetParameter(type, &qoSound2_3DType::coneOuterAngle);
}

float qoSound2_3DGetTypeConeOuterDecibel(int type) {
    return GetParameter(type, &qoSound2_3DType::coneOuterDecibel);
}

float qoSound2_3DGetTypeConeOffset(int type) {
    return GetParameter(type, &qoSound2_3DType::coneOffset);
}

float qoSound2_3DGetTypeMaxDecibel(int type) {
    return GetParameter(type, &qoSound2_3DType::maxDecibel);
}

// The distances are stored in the order given; nothing here sorts them or compares neighbours.
qoSound2Result qoSound2_3DSetTypeDistances(int type, const qoSound2_3DColumn* values) {
    return SetColumn(type, kDistances, values);
}

qoSound2Result qoSound2_3DSetTypeVolumeCurve(int type, const qoSound2_3DColumn* values) {
    return SetColumn(type, kVolumes, values);
}

qoSound2Result qoSound2_3DSetTypeSendCurve(int type, const qoSound2_3DColumn* values) {
    return SetColumn(type, kSends, values);
}

qoSound2Result qoSound2_3DSetTypeLfeCurve(int type, const qoSound2_3DColumn* values) {
    return SetColumn(type, kLowFrequencies, values);
}

qoSound2Result qoSound2_3DSetTypeAux1Curve(int type, const qoSound2_3DColumn* values) {
    return SetColumn(type, kAux1, values);
}

qoSound2Result qoSound2_3DSetTypeAux2Curve(int type, const qoSound2_3DColumn* values) {
    return SetColumn(type, kAux2, values);
}

qoSound2Result qoSound2_3DSetTypePriorityCurve(int type, const qoSound2_3DColumn* values) {
    return SetColumn(type, kPriorities, values);
}

qoSound2Result qoSound2_3DGetTypeDistances(int type, qoSound2_3DColumn* values) {
    return GetColumn(type, kDistances, values);
}

qoSound2Result qoSound2_3DGetTypeVolumeCurve(int type, qoSound2_3DColumn* values) {
    return GetColumn(type, kVolumes, values);
}

// Undoes the offset added by the setter, so a column written and read back comes out in the
// caller's dB.
qoSound2Result qoSound2_3DGetTypeSendCurve(int type, qoSound2_3DColumn* values) {
    return GetColumn(type, kSends, values);
}

qoSound2Result qoSound2_3DGetTypeLfeCurve(int type, qoSound2_3DColumn* values) {
    return GetColumn(type, kLowFrequencies, values);
}

qoSound2Result qoSound2_3DGetTypeAux1Curve(int type, qoSound2_3DColumn* values) {
    return GetColumn(type, kAux1, values);
}

qoSound2Result qoSound2_3DGetTypeAux2Curve(int type, qoSound2_3DColumn* values) {
    return GetColumn(type, kAux2, values);
}

// Has no offset, so the stored factors come out unchanged.
qoSound2Result qoSound2_3DGetTypePriorityCurve(int type, qoSound2_3DColumn* values) {
    return GetColumn(type, kPriorities, values);
}
