/*
 * Starts, moves and releases sounds that have a place in 3D space. The positional calls differ in
 * how they name the bank, the place and the levels, but each turns its arguments into a Where and
 * hands it to a small set of helpers. Key-ons end in KeyOn3D, which passes the scene to KeyOn.
 * Moves go through Move, directly or behind MoveKeepingSend and MoveOnly, and end in
 * qoSound2_3DSetParam, which renews the stored scene and places the running voices again. A
 * missing listener or vector travels inside the Where as a result code, and the helpers return it
 * instead of changing the sound.
 */
#include "sound/Core/Core.h"

using namespace QO::Sound2;

namespace {

/// A scene put together from a call's arguments, or what is wrong with them.
struct Where {
    // The scene is worth reading only while this is kOk, so KeyOn3D and Move test it before they
    // use the scene.
    qoSound2Result failure = kOk;
    Scene3D scene;
};

// The first null in the order position, velocity, listener decides the result: with all three null
// the answer is kNullPosition. On success the values are copied into the scene, so the caller's
// pointers are not needed afterwards.
Where AtPoint(const qoSound2Listener* listener, const qoSound2Vector* position, const qoSound2Vector* velocity,
              float angle) {
    if (!position) {
        return {kNullPosition};
    }
    if (!velocity) {
        return {kNullVelocity};
    }
    if (!listener) {
        return {kNullListener};
    }
    // The inner braces build the emitter from position, velocity and angle, and the outer pair
    // joins it to the listener.
    return {kOk, {*listener, {*position, *velocity, angle}}};
}

// Reduces the segment to the one point that the nearest-point lookup gives for the listener, then
// carries on as if that point had been passed to AtPoint.
Where OnSegment(const qoSound2Listener* listener, const qoSound2Vector* start, const qoSound2Vector* end,
                const qoSound2Vector* velocity, float angle) {
    qoSound2Vector nearest;
    // The listener may be null, so it is tested before its position is taken. The null is handed
    // on and the lookup decides which result it gives.
    const qoSound2Result result =
        qoSound2_3DGetSegmentNearest(listener ? &listener->position : nullptr, start, end, &nearest);
    // The point has no value until the lookup succeeds, so it is read only after kOk. A null
    // velocity is therefore noticed later than a failed lookup, because only AtPoint checks it.
    return result == kOk ? AtPoint(listener, &nearest, velocity, angle) : Where{result};
}

// Takes param by value, so clearing the pan does not show in the caller's struct. A pan given
// through one of the Param calls has no effect, since the direction of the sound is left to the
// scene.
qoSound2Result KeyOn3D(BankChoice bank, int tone, qoSound2KeyOnParam param, const Where& where,
                       qoSound2Handle* handle) {
    param.pan = 0;
    // A failed scene is reported without calling KeyOn, so problems with the bank or tone do not
    // come up and the handle is not written.
    return where.failure == kOk ? KeyOn(bank, tone, param, where.scene, handle) : where.failure;
}

qoSound2Result Move(qoSound2Handle handle, float volume, int pitch, float sendDecibel, const Where& where) {
    if (where.failure != kOk) {
        return where.failure;
    }
    // Pan goes in as 0, as at key-on, so a move also clears a pan that was set on the sound in
    // between. Both pointers lead into the Where and cannot be null, so the scene is updated as
    // well as the levels.
    return qoSound2_3DSetParam(handle, volume, 0, pitch, sendDecibel, &where.scene.listener, &where.scene.emitter);
}

// qoSound2_3DSetParam writes volume, pan, pitch and send together, so a caller that names no send
// level needs the present one read and written back. If both that read and the scene have failed,
// the read's result is the one returned.
qoSound2Result MoveKeepingSend(qoSound2Handle handle, float volume, int pitch, const Where& where) {
    float sendDecibel = 0;
    const qoSound2Result result = qoSound2GetSendDecibel(handle, &sendDecibel);
    return result == kOk ? Move(handle, volume, pitch, sendDecibel, where) : result;
}

// Changes the place alone by reading volume and pitch first and writing the same values back. Pan
// is not among the kept values, because Move sets it to 0.
qoSound2Result MoveOnly(qoSound2Handle handle, const Where& where) {
    float volume = 0;
    int pitch = 0;
    // The results of these two reads are not looked at. The send read in MoveKeepingSend is
    // checked, and if it fails the call ends before the zeros above could be written to the sound.
    qoSound2GetVolume(handle, &volume);
    qoSound2GetPitch(handle, &pitch);
    return MoveKeepingSend(handle, volume, pitch, where);
}

}  // namespace

// With either listener or emitter null, the levels are still set and their result is returned. A
// null here means that the place stays as it was, whereas AtPoint treats a null as an error.
qoSound2Result qoSound2_3DSetParam(qoSound2Handle handle, float volume, float pan, int pitch, float sendDecibel,
                                   const qoSound2Listener* listener, const qoSound2Emitter* emitter) {
    // A negative volume is refused before any level is written, while 0 is accepted. The levels
    // must succeed before the scene is touched.
    const qoSound2Result result =
        volume < 0 ? kNegativeVolume : qoSound2SetVolPanPitchSend(handle, volume, pan, pitch, sendDecibel);
    if (result != kOk || !listener || !emitter) {
        return result;
    }

    // A sound that was not keyed on in 3D stays as it is panned.
    const Scene3D scene{*listener, *emitter};
    // The scene is renewed in the request first, and then the placements of the voices that carry
    // this handle are worked out from the same scene.
    VoicePool& pool = GetCore().voices;
    pool.Change(handle, [&scene](Request& request) {
        if (request.scene) {
            request.scene = scene;
        }
    });
    // A missing context counts as a failure only once a voice of this handle with a placement
    // turns up. Without such a voice the call still gives kOk.
    const Context3D* context = GetContext3D();
    // The loop runs on after a match, so several voices under one handle all follow the move. The
    // scene is the same for them, but tone and drawn focus are taken from the voice itself.
    for (Voice& voice : pool.Voices()) {
        if (voice.request.handle == handle && voice.placement &&
            (!context || context->Place(scene, voice.request.tone, voice.drawn.focus, *voice.placement) != kOk)) {
            // The first voice that cannot be placed ends the call. The levels and the request's
            // scene written above stay changed, and the voices after it are not tried.
            return kPlacementFailed;
        }
    }
    return kOk;
}

// The decibel value is converted first, so the check for a negative volume applies to the
// converted level and not to the sign of the decibel argument.
qoSound2Result qoSound2_3DSetParamDecibel(qoSound2Handle handle, float decibel, float pan, int pitch, float sendDecibel,
                                          const qoSound2Listener* listener, const qoSound2Emitter* emitter) {
    return qoSound2_3DSetParam(handle, qoSound2DecibelToVolume(decibel), pan, pitch, sendDecibel, listener, emitter);
}

// Sets volume, pitch and place, and keeps the send level the sound has now.
qoSound2Result qoSound2_3DSetUpdate(qoSound2Handle handle, float volume, int pitch, const qoSound2Listener* listener,
                                    const qoSound2Vector* position, const qoSound2Vector* velocity, float angle) {
    return MoveKeepingSend(handle, volume, pitch, AtPoint(listener, position, velocity, angle));
}

// Goes to Move directly, since the caller supplies the send level and nothing has to be read back
// from the sound.
qoSound2Result qoSound2_3DSetUpdateSend(qoSound2Handle handle, float volume, int pitch, float sendDecibel,
                                        const qoSound2Listener* listener, const qoSound2Vector* position,
                                        const qoSound2Vector* velocity, float angle) {
    return Move(handle, volume, pitch, sendDecibel, AtPoint(listener, position, velocity, angle));
}

// Like qoSound2_3DSetUpdate, except that the place is worked out again from the segment for the
// listener position of this call.
qoSound2Result qoSound2_3DSetUpdateSeg(qoSound2Handle handle, float volume, int pitch, const qoSound2Listener* listener,
                                       const qoSound2Vector* start, const qoSound2Vector* end,
                                       const qoSound2Vector* velocity, float angle) {
    return MoveKeepingSend(handle, volume, pitch, OnSegment(listener, start, end, velocity, angle));
}

// Volume, pitch and send keep their present values; the listener, position, velocity and angle all
// have to be given afresh.
qoSound2Result qoSound2_3DSetPosition(qoSound2Handle handle, const qoSound2Listener* listener,
                                      const qoSound2Vector* position, const qoSound2Vector* velocity, float angle) {
    return MoveOnly(handle, AtPoint(listener, position, velocity, angle));
}

qoSound2Result qoSound2_3DSetPositionSeg(qoSound2Handle handle, const qoSound2Listener* listener,
                                         const qoSound2Vector* start, const qoSound2Vector* end,
                                         const qoSound2Vector* velocity, float angle) {
    return MoveOnly(handle, OnSegment(listener, start, end, velocity, angle));
}

qoSound2Result qoSound2_3DKeyOff(qoSound2Handle handle) {
    return qoSound2KeyOff(handle);
}

// Has the same effect as qoSound2_3DKeyOff, because both pass the handle to qoSound2KeyOff.
qoSound2Result qoSound2_3DKeyRelease(qoSound2Handle handle) {
    return qoSound2KeyOff(handle);
}

// The empty braces leave volume, pitch, group and the other key-on values at the defaults of
// qoSound2KeyOnParam.
qoSound2Result qoSound2_3DKeyOnHandle(int slot, int tone, const qoSound2Listener* listener,
                                      const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                      qoSound2Handle* handle) {
    return KeyOn3D(BankBySlot(slot), tone, {}, AtPoint(listener, position, velocity, angle), handle);
}

// Only volume and pitch are named in the initializer, so the group and the remaining values keep
// their defaults.
qoSound2Result qoSound2_3DKeySetOnHandle(int slot, int tone, float volume, int pitch, const qoSound2Listener* listener,
                                         const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                         qoSound2Handle* handle) {
    return KeyOn3D(BankBySlot(slot), tone, {.volume = volume, .pitch = pitch},
                   AtPoint(listener, position, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeyOnGroupHandle(int slot, int tone, int group, const qoSound2Listener* listener,
                                           const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                           qoSound2Handle* handle) {
    return KeyOn3D(BankBySlot(slot), tone, {.group = group}, AtPoint(listener, position, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeySetOnGroupHandle(int slot, int tone, int group, float volume, int pitch,
                                              const qoSound2Listener* listener, const qoSound2Vector* position,
                                              const qoSound2Vector* velocity, float angle, qoSound2Handle* handle) {
    return KeyOn3D(BankBySlot(slot), tone, {.volume = volume, .pitch = pitch, .group = group},
                   AtPoint(listener, position, velocity, angle), handle);
}

// A null param gives kFailed before the scene is built, so it wins over a null position or
// listener. Otherwise a copy of *param is used, with its pan replaced by 0.
qoSound2Result qoSound2_3DKeyOnParamHandle(int slot, int tone, const qoSound2KeyOnParam* param,
                                           const qoSound2Listener* listener, const qoSound2Vector* position,
                                           const qoSound2Vector* velocity, float angle, qoSound2Handle* handle) {
    return param ? KeyOn3D(BankBySlot(slot), tone, *param, AtPoint(listener, position, velocity, angle), handle)
                 : kFailed;
}

// The segment is searched once, at key-on. For a listener that moves on, the place has to be
// refreshed through one of the Seg update calls.
qoSound2Result qoSound2_3DKeyOnHandleSeg(int slot, int tone, const qoSound2Listener* listener,
                                         const qoSound2Vector* start, const qoSound2Vector* end,
                                         const qoSound2Vector* velocity, float angle, qoSound2Handle* handle) {
    return KeyOn3D(BankBySlot(slot), tone, {}, OnSegment(listener, start, end, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeySetOnHandleSeg(int slot, int tone, float volume, int pitch,
                                            const qoSound2Listener* listener, const qoSound2Vector* start,
                                            const qoSound2Vector* end, const qoSound2Vector* velocity, float angle,
                                            qoSound2Handle* handle) {
    return KeyOn3D(BankBySlot(slot), tone, {.volume = volume, .pitch = pitch},
                   OnSegment(listener, start, end, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeyOnParamHandleSeg(int slot, int tone, const qoSound2KeyOnParam* param,
                                              const qoSound2Listener* listener, const qoSound2Vector* start,
                                              const qoSound2Vector* end, const qoSound2Vector* velocity, float angle,
                                              qoSound2Handle* handle) {
    return param ? KeyOn3D(BankBySlot(slot), tone, *param, OnSegment(listener, start, end, velocity, angle), handle)
                 : kFailed;
}

// From here on the bank is found by id through BankById instead of by slot; scene, defaults and
// errors work as in the slot calls.
qoSound2Result qoSound2_3DKeyOnHandleById(uint32_t id, int tone, const qoSound2Listener* listener,
                                          const qoSound2Vector* position, const qoSound2Vector* velocity, float angle,
                                          qoSound2Handle* handle) {
    return KeyOn3D(BankById(id), tone, {}, AtPoint(listener, position, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeySetOnHandleById(uint32_t id, int tone, float volume, int pitch,
                                             const qoSound2Listener* listener, const qoSound2Vector* position,
                                             const qoSound2Vector* velocity, float angle, qoSound2Handle* handle) {
    return KeyOn3D(BankById(id), tone, {.volume = volume, .pitch = pitch}, AtPoint(listener, position, velocity, angle),
                   handle);
}

qoSound2Result qoSound2_3DKeyOnGroupHandleById(uint32_t id, int tone, int group, const qoSound2Listener* listener,
                                               const qoSound2Vector* position, const qoSound2Vector* velocity,
                                               float angle, qoSound2Handle* handle) {
    return KeyOn3D(BankById(id), tone, {.group = group}, AtPoint(listener, position, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeySetOnGroupHandleById(uint32_t id, int tone, int group, float volume, int pitch,
                                                  const qoSound2Listener* listener, const qoSound2Vector* position,
                                                  const qoSound2Vector* velocity, float angle, qoSound2Handle* handle) {
    return KeyOn3D(BankById(id), tone, {.volume = volume, .pitch = pitch, .group = group},
                   AtPoint(listener, position, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeyOnParamHandleById(uint32_t id, int tone, const qoSound2KeyOnParam* param,
                                               const qoSound2Listener* listener, const qoSound2Vector* position,
                                               const qoSound2Vector* velocity, float angle, qoSound2Handle* handle) {
    return param ? KeyOn3D(BankById(id), tone, *param, AtPoint(listener, position, velocity, angle), handle) : kFailed;
}

qoSound2Result qoSound2_3DKeyOnHandleSegById(uint32_t id, int tone, const qoSound2Listener* listener,
                                             const qoSound2Vector* start, const qoSound2Vector* end,
                                             const qoSound2Vector* velocity, float angle, qoSound2Handle* handle) {
    return KeyOn3D(BankById(id), tone, {}, OnSegment(listener, start, end, velocity, angle), handle);
}

qoSound2Result qoSound2_3DKeySetOnHandleSegById(uint32_t id, int tone, float volume, int pitch,
                                                const qoSound2Listener* listener, const qoSound2Vector* start,
                                                const qoSound2Vector* end, const qoSound2Vector* velocity, float angle,
                                                qoSound2Handle* handle) {
    return KeyOn3D(BankById(id), tone, {.volume = volume, .pitch = pitch},
                   OnSegment(listener, start, end, velocity, angle), handle);
}

// Combines the three variations: bank by id, caller's own param and a place on a segment. The null
// check on param comes before the segment lookup here too.
qoSound2Result qoSound2_3DKeyOnParamHandleSegById(uint32_t id, int tone, const qoSound2KeyOnParam* param,
                                                  const qoSound2Listener* listener, const qoSound2Vector* start,
                                                  const qoSound2Vector* end, const qoSound2Vector* velocity,
                                                  float angle, qoSound2Handle* handle) {
    return param ? KeyOn3D(BankById(id), tone, *param, OnSegment(listener, start, end, velocity, angle), handle)
                 : kFailed;
}
