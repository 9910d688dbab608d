/*
 * Turns the public key-on calls into one shared KeyOn. A call names its bank by slot or by id;
 * BankBySlot or BankById resolves that into a BankChoice, and a failure found there is returned
 * before the voices are reached. The other arguments are packed into a qoSound2KeyOnParam, where
 * whatever the call doesn't carry keeps its default. The Ex forms may add a scene; the rest pass
 * none.
 */
#include "sound/Core/Core.h"

using namespace QO::Sound2;

namespace {

// Both pointers are needed for a scene. With either one null the result is empty, so an Ex call
// with a listener but no emitter goes on without a scene and isn't refused here.
std::optional<Scene3D> SceneOf(const qoSound2Listener* listener, const qoSound2Emitter* emitter) {
    return listener && emitter ? std::optional(Scene3D{*listener, *emitter}) : std::nullopt;
}

}  // namespace

// GetCore is evaluated only when the choice succeeded, so a failed choice's slot is never used and
// the handle isn't written on that path.
qoSound2Result QO::Sound2::KeyOn(BankChoice bank, int tone, const qoSound2KeyOnParam& param,
                                 const std::optional<Scene3D>& scene, qoSound2Handle* handle) {
    return bank.failure == kOk ? GetCore().voices.KeyOn(bank.slot, tone, param, scene, handle) : bank.failure;
}

qoSound2Result qoSound2InitKeyOnParam(qoSound2KeyOnParam* param) {
    return Answer(param, {});
}

// The initialiser is positional and group comes last in the struct, although it's third in the
// argument list. Two swapped floats would still compile.
qoSound2Result qoSound2KeyOnHandleEx(int slot, int tone, int group, float volume, float pan, int pitch,
                                     float sendDecibel, float aux1, float aux2, const qoSound2Listener* listener,
                                     const qoSound2Emitter* emitter, qoSound2Handle* handle) {
    return KeyOn(BankBySlot(slot), tone, {volume, pan, pitch, sendDecibel, aux1, aux2, group},
                 SceneOf(listener, emitter), handle);
}

// The null test comes first, so a null param gives kFailed even when the slot is bad too.
qoSound2Result qoSound2KeyOnParamHandle(int slot, int tone, const qoSound2KeyOnParam* param, qoSound2Handle* handle) {
    return param ? KeyOn(BankBySlot(slot), tone, *param, std::nullopt, handle) : kFailed;
}

// Send and aux levels aren't named and keep their defaults. Designators must follow the order of
// declaration, hence group at the end.
qoSound2Result qoSound2KeySetOnGroupHandle(int slot, int tone, int group, float volume, float pan, int pitch,
                                           qoSound2Handle* handle) {
    return KeyOn(BankBySlot(slot), tone, {.volume = volume, .pan = pan, .pitch = pitch, .group = group}, std::nullopt,
                 handle);
}

qoSound2Result qoSound2KeyOnGroupHandle(int slot, int tone, int group, qoSound2Handle* handle) {
    return KeyOn(BankBySlot(slot), tone, {.group = group}, std::nullopt, handle);
}

// Fills the first three members by position; the group and the sends keep their defaults.
qoSound2Result qoSound2KeySetOnHandle(int slot, int tone, float volume, float pan, int pitch, qoSound2Handle* handle) {
    return KeyOn(BankBySlot(slot), tone, {volume, pan, pitch}, std::nullopt, handle);
}

qoSound2Result qoSound2KeyOnHandle(int slot, int tone, qoSound2Handle* handle) {
    return KeyOn(BankBySlot(slot), tone, {}, std::nullopt, handle);
}

qoSound2Result qoSound2KeyOnHandleExById(uint32_t id, int tone, int group, float volume, float pan, int pitch,
                                         float sendDecibel, float aux1, float aux2, const qoSound2Listener* listener,
                                         const qoSound2Emitter* emitter, qoSound2Handle* handle) {
    return KeyOn(BankById(id), tone, {volume, pan, pitch, sendDecibel, aux1, aux2, group}, SceneOf(listener, emitter),
                 handle);
}

// As in the slot form, a null param is refused before the id is looked up.
qoSound2Result qoSound2KeyOnParamHandleById(uint32_t id, int tone, const qoSound2KeyOnParam* param,
                                            qoSound2Handle* handle) {
    return param ? KeyOn(BankById(id), tone, *param, std::nullopt, handle) : kFailed;
}

qoSound2Result qoSound2KeySetOnGroupHandleById(uint32_t id, int tone, int group, float volume, float pan, int pitch,
                                               qoSound2Handle* handle) {
    return KeyOn(BankById(id), tone, {.volume = volume, .pan = pan, .pitch = pitch, .group = group}, std::nullopt,
                 handle);
}

qoSound2Result qoSound2KeyOnGroupHandleById(uint32_t id, int tone, int group, qoSound2Handle* handle) {
    return KeyOn(BankById(id), tone, {.group = group}, std::nullopt, handle);
}

qoSound2Result qoSound2KeySetOnHandleById(uint32_t id, int tone, float volume, float pan, int pitch,
                                          qoSound2Handle* handle) {
    return KeyOn(BankById(id), tone, {volume, pan, pitch}, std::nullopt, handle);
}

qoSound2Result qoSound2KeyOnHandleById(uint32_t id, int tone, qoSound2Handle* handle) {
    return KeyOn(BankById(id), tone, {}, std::nullopt, handle);
}
