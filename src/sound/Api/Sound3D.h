// Sounds placed around a listener: distance and cone set the level, direction the pan, velocity the pitch.
#pragma once

#include "common/ByteReader.h"
#include "sound/Api/Types.h"

/// What one distance means for a 3D type.
struct qoSound2_3DPoint {
    // With a distance factor of 100, a sound 500 world units away is at distance 5 here.
    float distance = 0;      ///< In curve units: world units over the distance factor.
    float volume = 1;        ///< Amplitude.
    // The offset makes 0 the stored form of -90 dB, so the default is a send of -90 dB; -12 dB is
    // stored as 78.
    float send = 0;          ///< dB + 90.
    float lowFrequency = 0;  ///< Amplitude.
    float aux1 = 1;          ///< Limit.
    float aux2 = 1;          ///< Limit.
    // Being a factor, 1 leaves the priority as it is.
    float priority = 1;      ///< Factor.
};

// The context's loader reads this struct straight from the configuration image, so the order,
// types and number of its members are also a file format. Changing them changes which images can
// be read.
struct qoSound2_3DType {
    // Each index ties one distance to its other values. The column setters replace a single field
    // across all points, so new distances take over the volumes and sends already stored at the
    // same indices.
    std::array<qoSound2_3DPoint, QO::Sound2::k3DCurvePoints> points;
    float focusDistance = 4;      ///< Nearer sounds spread over all speakers; negative: farther ones do.
    float coneInnerAngle = 30;    ///< Degrees.
    float coneOuterAngle = 120;   ///< Degrees.
    float coneOuterDecibel = -1;  ///< At and beyond the outer angle.
    // An offset of 90 turns an emitter angle of 10 into 100 for the cone.
    float coneOffset = 0;         ///< Degrees added to the emitter's angle.
    float maxDecibel = -12;       ///< What exceeds this is scaled by the rolloff.
};

using qoSound2_3DColumn = std::array<float, QO::Sound2::k3DCurvePoints>;

/// The context stays when the image is refused.
qoSound2Result qoSound2_3DInit(common::ByteSpan config);
// Drops the types and settings along with the context. A second call answers k3DNotInitialized.
qoSound2Result qoSound2_3DTerm();
// Test for k3DNotInitialized rather than for kOk, because an open context has its own number here.
qoSound2Result qoSound2_3DIsInit();  ///< 10, or k3DNotInitialized.

/// Getters answer 0 without a context, or for a type that is none.
qoSound2Result qoSound2_3DSetDistanceFactor(float worldUnitsPerCurveUnit);
// Must be above zero. The unit is the curve's, not the world's: with a world in centimetres and a
// distance factor of 100, sound at 340 metres per second is passed as 340.
qoSound2Result qoSound2_3DSetSoundSpeed(float curveUnitsPerSecond);
// Accepts 1 to 99, both included. A refused value leaves the earlier one in place.
qoSound2Result qoSound2_3DSetDopplerMax(float ratio);
// Accepts 0 to 9.9, both included.
qoSound2Result qoSound2_3DSetRolloff(float share);
// qoSound2Update calls this with its own elapsed time, so a value set by hand lasts until the next
// update.
qoSound2Result qoSound2_3DSetInterval(int ms);
// The setter refuses 0, so an answer of 0 here means that there's no context.
float qoSound2_3DGetDistanceFactor();
float qoSound2_3DGetSoundSpeed();
float qoSound2_3DGetDopplerMax();
// Unlike the three above, 0 is also a setting that can be chosen, so it doesn't prove that the
// context is missing.
float qoSound2_3DGetRolloff();

// Replaces the whole record as it stands. Sends must already be in the stored form, dB + 90,
// because nothing is converted on this path; qoSound2_3DSetTypeSendCurve takes plain dB instead. A
// null record gives kFailed.
qoSound2Result qoSound2_3DSetType(int type, const qoSound2_3DType* record);
// Hands out the stored form, sends included, so a record read here can be changed and given back
// to qoSound2_3DSetType without conversion.
qoSound2Result qoSound2_3DGetType(int type, qoSound2_3DType* record);
// This setter and the five after it check the context and the type number but not the value, which
// is stored as given.
qoSound2Result qoSound2_3DSetTypeFocusDistance(int type, float value);
qoSound2Result qoSound2_3DSetTypeConeInnerAngle(int type, float value);
qoSound2Result qoSound2_3DSetTypeConeOuterAngle(int type, float value);
qoSound2Result qoSound2_3DSetTypeConeOuterDecibel(int type, float value);
qoSound2Result qoSound2_3DSetTypeConeOffset(int type, float value);
qoSound2Result qoSound2_3DSetTypeMaxDecibel(int type, float value);
// For this getter and the five after it, 0 may be a real value or mean a missing context or bad
// type. Use qoSound2_3DGetType where the difference matters, since it returns a result code.
float qoSound2_3DGetTypeFocusDistance(int type);
float qoSound2_3DGetTypeConeInnerAngle(int type);
float qoSound2_3DGetTypeConeOuterAngle(int type);
float qoSound2_3DGetTypeConeOuterDecibel(int type);
float qoSound2_3DGetTypeConeOffset(int type);
float qoSound2_3DGetTypeMaxDecibel(int type);

/// One column of a type's curve. Sends are in dB here.
qoSound2Result qoSound2_3DSetTypeDistances(int type, const qoSound2_3DColumn* values);
// A null column has its own code here and for the distances; the other columns answer kFailed.
qoSound2Result qoSound2_3DSetTypeVolumeCurve(int type, const qoSound2_3DColumn* values);
// Adds the offset of 90 while storing: an entry of -12 ends up as 78 in the point's send.
qoSound2Result qoSound2_3DSetTypeSendCurve(int type, const qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DSetTypeLfeCurve(int type, const qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DSetTypeAux1Curve(int type, const qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DSetTypeAux2Curve(int type, const qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DSetTypePriorityCurve(int type, const qoSound2_3DColumn* values);
// The getters fill all k3DCurvePoints entries, or leave the array alone when the context is
// missing or the type is bad.
qoSound2Result qoSound2_3DGetTypeDistances(int type, qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DGetTypeVolumeCurve(int type, qoSound2_3DColumn* values);
// Takes the offset off again, so a type with default points reads as -90 throughout.
qoSound2Result qoSound2_3DGetTypeSendCurve(int type, qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DGetTypeLfeCurve(int type, qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DGetTypeAux1Curve(int type, qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DGetTypeAux2Curve(int type, qoSound2_3DColumn* values);
qoSound2Result qoSound2_3DGetTypePriorityCurve(int type, qoSound2_3DColumn* values);

// Errors are tested in a fixed order: context, type number, listener, emitter. With both pointers
// null the answer is kNullListener; with only the emitter null it's kNullPosition.
qoSound2Result qoSound2_3DGetDecibel(const qoSound2Listener* listener, const qoSound2Emitter* emitter, int type,
                                     float* decibel);
// Takes the amplitude from the same level calculation that gives qoSound2_3DGetDecibel its
// decibels.
qoSound2Result qoSound2_3DGetVolume(const qoSound2Listener* listener, const qoSound2Emitter* emitter, int type,
                                    float* amplitude);
/// The angle between a - b and a direction, 0 to 180 degrees.
qoSound2Result qoSound2_3DGetAngle(const qoSound2Vector* a, const qoSound2Vector* b, const qoSound2Vector* direction,
                                   float* angle);
// For the point (3, 4, 0) and a segment from (0, 0, 0) to (10, 0, 0) the nearest point is (3, 0,
// 0). For (-3, 4, 0) it's the start, because the segment doesn't go on beyond its ends.
qoSound2Result qoSound2_3DGetSegmentNearest(const qoSound2Vector* point, const qoSound2Vector* start,
                                            const qoSound2Vector* end, qoSound2Vector* nearest);
// In the same example the distances are 4 for the first point and 5 for the second.
qoSound2Result qoSound2_3DGetSegmentDistance(const qoSound2Vector* point, const qoSound2Vector* start,
                                             const qoSound2Vector* end, float* distance);

/// Key-ons. The Seg forms put the emitter at the point of a segment that is nearest to the listener.
qoSound2Result qoSound2_3DKeyOnHandle(int slot, int tone, const qoSound2Listener* listener,
                                      const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                      qoSound2Handle* handle);
// Has a volume and a pitch but no pan, since the emitter's direction decides the pan.
qoSound2Result qoSound2_3DKeySetOnHandle(int slot, int tone, float volume, int pitch, const qoSound2Listener* listener,
                                         const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                         qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeyOnGroupHandle(int slot, int tone, int group, const qoSound2Listener* listener,
                                           const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                           qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeySetOnGroupHandle(int slot, int tone, int group, float volume, int pitch,
                                              const qoSound2Listener* listener, const qoSound2Vector* position,
                                              const qoSound2Vector* velocity, float angle, qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeyOnParamHandle(int slot, int tone, const qoSound2KeyOnParam* param,
                                           const qoSound2Listener* listener, const qoSound2Vector* position,
                                           const qoSound2Vector* velocity, float angle, qoSound2Handle* handle);
// Suits long sources such as a river or a road: the listener hears the closest part of the line,
// whichever end is nearer.
qoSound2Result qoSound2_3DKeyOnHandleSeg(int slot, int tone, const qoSound2Listener* listener,
                                         const qoSound2Vector* start, const qoSound2Vector* end,
                                         const qoSound2Vector* velocity, float angle, qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeySetOnHandleSeg(int slot, int tone, float volume, int pitch,
                                            const qoSound2Listener* listener, const qoSound2Vector* start,
                                            const qoSound2Vector* end, const qoSound2Vector* velocity, float angle,
                                            qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeyOnParamHandleSeg(int slot, int tone, const qoSound2KeyOnParam* param,
                                              const qoSound2Listener* listener, const qoSound2Vector* start,
                                              const qoSound2Vector* end, const qoSound2Vector* velocity, float angle,
                                              qoSound2Handle* handle);
// The ById forms match the slot forms argument for argument; only the way of naming the bank
// differs.
qoSound2Result qoSound2_3DKeyOnHandleById(uint32_t id, int tone, const qoSound2Listener* listener,
                                          const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                          qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeySetOnHandleById(uint32_t id, int tone, float volume, int pitch,
                                             const qoSound2Listener* listener, const qoSound2Vector* position,
                                             const qoSound2Vector* velocity, float angle, qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeyOnGroupHandleById(uint32_t id, int tone, int group, const qoSound2Listener* listener,
                                               const qoSound2Vector* position, const qoSound2Vector* velocity,
                                               float angle, qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeySetOnGroupHandleById(uint32_t id, int tone, int group, float volume, int pitch,
                                                  const qoSound2Listener* listener, const qoSound2Vector* position,
                                                  const qoSound2Vector* velocity, float angle, qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeyOnParamHandleById(uint32_t id, int tone, const qoSound2KeyOnParam* param,
                                               const qoSound2Listener* listener, const qoSound2Vector* position,
                                               const qoSound2Vector* velocity, float angle, qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeyOnHandleSegById(uint32_t id, int tone, const qoSound2Listener* listener,
                                             const qoSound2Vector* start, const qoSound2Vector* end,
                                             const qoSound2Vector* velocity, float angle, qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeySetOnHandleSegById(uint32_t id, int tone, float volume, int pitch,
                                                const qoSound2Listener* listener, const qoSound2Vector* start,
                                                const qoSound2Vector* end, const qoSound2Vector* velocity, float angle,
                                                qoSound2Handle* handle);
qoSound2Result qoSound2_3DKeyOnParamHandleSegById(uint32_t id, int tone, const qoSound2KeyOnParam* param,
                                                  const qoSound2Listener* listener, const qoSound2Vector* start,
                                                  const qoSound2Vector* end, const qoSound2Vector* velocity,
                                                  float angle, qoSound2Handle* handle);

/// A 3D voice keeps its placement until one of these moves it.
qoSound2Result qoSound2_3DSetUpdate(qoSound2Handle handle, float volume, int pitch, const qoSound2Listener* listener,
                                    const qoSound2Vector* position, const qoSound2Vector* velocity, float angle);
// The send is in plain dB, without the offset that qoSound2_3DPoint stores.
qoSound2Result qoSound2_3DSetUpdateSend(qoSound2Handle handle, float volume, int pitch, float sendDecibel,
                                        const qoSound2Listener* listener, const qoSound2Vector* position,
                                        const qoSound2Vector* velocity, float angle);
qoSound2Result qoSound2_3DSetUpdateSeg(qoSound2Handle handle, float volume, int pitch, const qoSound2Listener* listener,
                                       const qoSound2Vector* start, const qoSound2Vector* end,
                                       const qoSound2Vector* velocity, float angle);
// Moves the voice without naming a volume or pitch, for callers that have only a new place to
// report.
qoSound2Result qoSound2_3DSetPosition(qoSound2Handle handle, const qoSound2Listener* listener,
                                      const qoSound2Vector* position, const qoSound2Vector* velocity, float angle);
qoSound2Result qoSound2_3DSetPositionSeg(qoSound2Handle handle, const qoSound2Listener* listener,
                                         const qoSound2Vector* start, const qoSound2Vector* end,
                                         const qoSound2Vector* velocity, float angle);
// Takes a ready emitter and a pan, where the update calls take position, velocity and angle one by
// one.
qoSound2Result qoSound2_3DSetParam(qoSound2Handle handle, float volume, float pan, int pitch, float sendDecibel,
                                   const qoSound2Listener* listener, const qoSound2Emitter* emitter);
qoSound2Result qoSound2_3DSetParamDecibel(qoSound2Handle handle, float decibel, float pan, int pitch, float sendDecibel,
                                          const qoSound2Listener* listener, const qoSound2Emitter* emitter);
qoSound2Result qoSound2_3DKeyOff(qoSound2Handle handle);
qoSound2Result qoSound2_3DKeyRelease(qoSound2Handle handle);
