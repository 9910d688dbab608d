/*
 * Owns the single instance that starts the sound library, loads banks into it and plays tones,
 * loops and streams. A bank goes from loadBank() through the Loading state to update(), which
 * notices the finished file and has FinishLoad() register it; only a Registered bank can play.
 * Loops are kept as voice handles under request ids in m_loops, so later calls change or stop them
 * by id. Initialize() must come before any use of GetInstance()'s result, and update() has to keep
 * running for loads to complete.
 */
#include "APP/System/Sound/Sound.h"

#include <memory>
#include <utility>

#include "APP/System/Log/Log.h"
#include "engine/Memory/Memory.h"

namespace Sys {
namespace {

using QO::Sound2::kOk;

// The step is fixed, not measured: the library advances by this much at each update(), however
// long the frame took.
constexpr uint32_t kFrameMs = 16;
constexpr size_t kAlignment = 16;
// 44100 samples x 2 channels x 2 bytes = 176400.
constexpr uint32_t kStreamReadSize = 176400;  ///< A second of stereo at 44.1 kHz.
constexpr uint32_t kStreamRingFactor = 4;
constexpr int kOutputMode = 4;

/// Not a smart pointer: the engine's memory is gone by the time static objects are destroyed.
Sound* g_pInstance = nullptr;

/// Logs a failure with its code, followed by the further values.
template <typename... Values>
bool Succeeded(qoSound2Result result, const char* failureFormat, Values... values) {
    // The result code is the first value printed, so a format begins its conversions with %08x and
    // lists the others after it: "%08x bank:%d tone:%d" takes result, bank, tone. The bool lets
    // callers chain this with && after their own checks.
    if (result != kOk) {
        Printf(kLogError, failureFormat, result, values...);
    }
    return result == kOk;
}

}  // namespace

bool Sound::Initialize(const Setup& setup) {
    // A second call keeps the existing instance, ignores the new setup and still returns true.
    if (!g_pInstance) {
        g_pInstance = new (std::nothrow) Sound(setup);
    }
    if (!g_pInstance) {
        Printf(kLogError, "Sys::Sound::Initialize() : failed construct Sys::Sound\n");
        return false;
    }
    Printf(kLogInfo, "Sys::Sound::Initialize() : finish\n");
    return true;
}

void Sound::Finalize() {
    if (!g_pInstance) {
        Printf(kLogError, "Sys::Sound::Finalize() : It has not been generated yet\n");
    }
    // The pointer is cleared before the destructor runs, so GetInstance() already gives null
    // during the teardown. Without an instance this deletes null, which does nothing.
    delete std::exchange(g_pInstance, nullptr);
}

Sound* Sound::GetInstance() {
    // Callers get null here, not a fresh instance, and have to check for it.
    if (!g_pInstance) {
        Printf(kLogError, "Sys::Sound::GetInstance() : It has not been generated yet\n");
    }
    return g_pInstance;
}

Sound::Sound(const Setup& setup) : m_banks(setup.bankCount), m_loops(setup.requestIdCount, kNoVoice) {
    // The allocator hooks go in before the first init call, so that what the library allocates
    // from then on comes from the engine's memory and is released through the matching function.
    qoSound2SetMemAllocFunc(MemAllocFunc);
    qoSound2SetMemFreeFunc(MemFreeFunc);

    Printf(kLogInfo, "Sys::Sound() : call qoSound2Init()\n");
    // The result is dropped on purpose: a failed step is logged and the constructor carries on
    // with the next one.
    Succeeded(qoSound2Init(setup.config), "Sys::Sound() : failed qoSound2Init() %08x\n");
    Printf(kLogInfo, "Sys::Sound() : call qoSound2_3DInit()\n");
    Succeeded(qoSound2_3DInit(setup.config3D), "Sys::Sound() : failed qoSound2_3DInit() %08x\n");
    Printf(kLogInfo, "Sys::Sound() : call qoSound2StreamInit()\n");
    Succeeded(qoSound2StreamInit(setup.streamCount), "Sys::Sound() : failed qoSound2StreamInit() %08x\n");
    // Each stream's buffer is described between StreamInit and StreamAllocate, since the
    // allocation has to know the sizes.
    for (unsigned stream = 0; stream < setup.streamCount; ++stream) {
        Succeeded(qoSound2StreamSetBuffer(stream, kStreamReadSize, 0, 0, 0, kStreamRingFactor),
                  "Sys::Sound() : failed qoSound2StreamSetBuffer() %08x\n");
    }
    Printf(kLogInfo, "Sys::Sound() : call qoSound2StreamAllocate()\n");
    Succeeded(qoSound2StreamAllocate(), "Sys::Sound() : failed qoSound2StreamAllocate() %08x\n");
    Printf(kLogInfo, "Sys::Sound() : call qoSound2SetOutputMode()\n");
    Succeeded(qoSound2SetOutputMode(kOutputMode), "Sys::Sound() : failed qoSound2SetOutputMode() %08x\n");
    Printf(kLogInfo, "Sys::Sound() : finish\n");
}

Sound::~Sound() {
    // The library shuts down in the reverse order of its start, and before the bank files are
    // freed, because registered banks were given images that lie in those files.
    qoSound2StreamTerm();
    qoSound2_3DTerm();
    qoSound2Term();
    for (Bank& bank : m_banks) {
        File::FreeData(bank.file);
    }
}

void* Sound::MemAllocFunc(size_t size) {
    // A zero size is answered with null here and never reaches the engine's allocator.
    if (size == 0) {
        Printf(kLogError, "Sys::Sound::MemAllocFunc() : Zero size request\n");
        return nullptr;
    }
    void* address = qoMemoryAlloc(qoMemoryKind::Main, kAlignment, size);
    if (!address) {
        Printf(kLogError, "Sys::Sound::MemAllocFunc() : Memory allocation failed %d\n", static_cast<int>(size));
    }
    Printf(kLogInfo, "Sys::Sound::MemAllocFunc() : Allocate address %p / size %x\n", address,
           static_cast<unsigned>(size));
    return address;
}

void Sound::MemFreeFunc(void* address) {
    if (!address) {
        Printf(kLogError, "Sys::Sound::MemFreeFunc() : NULL pointer request\n");
        return;
    }
    Printf(kLogInfo, "Sys::Sound::MemFreeFunc() : Release address %p\n", address);
    qoMemoryFree(address);
}

void Sound::update() {
    qoSound2Update(kFrameMs);
    // IsBank() doubles as the loop's end: it turns false at the first number past m_banks.
    for (int bank = 0; IsBank(bank); ++bank) {
        if (isBankLoading(bank) && !File::IsLoading(m_banks[bank].file)) {
            FinishLoad(bank);
        }
    }
}

void Sound::FinishLoad(int number) {
    Bank& bank = m_banks[number];
    // The state must leave Loading before registerBank() is called, which refuses a loading bank.
    // It must not be Registered either, or registerBank() would unload the bank and free the file
    // that has just arrived.
    bank.state = BankState::NotRegistered;
    if (bank.file.result != File::Handle::kSucceeded) {
        Printf(kLogError, "Sys::Sound::update() : bank file load failed %d\n", number);
        // None of the bank's sounds can be played: content to restore, which the slot number alone does not name.
        Printf(kLogError, "Sys::Sound : %s cannot be read: the sounds of bank %d are not played\n", bank.path.c_str(),
               number);
    } else if (!registerBank(number, bank.file.GetBytes())) {
        // On success the file stays in memory as the registered image, until unloadBank() or the
        // destructor frees it. A refused image is of no further use.
        File::FreeData(bank.file);
    }
}

// Only requests the file: true means that the load has begun, and readyBank() tells later whether
// the bank can play. The sounds of a bank already registered under this number are gone from this
// call on, even if the new request fails.
bool Sound::loadBank(int number, const char* path) {
    if (!IsBank(number)) {
        Printf(kLogError, "Sys::Sound::loadBank() : Invalid bank no %d\n", number);
        return false;
    }
    if (!path) {
        Printf(kLogError, "Sys::Sound::loadBank() : Filename is NULL\n");
        return false;
    }
    if (isBankLoading(number)) {
        Printf(kLogError, "Sys::Sound::loadBank() : Bank %d is loading now\n", number);
        return false;
    }
    // A bank that the library will not release keeps its state and file, and the new load is not
    // started.
    if (readyBank(number) && !unloadBank(number)) {
        return false;
    }
    Bank& bank = m_banks[number];
    File::InitHandle(bank.file);
    // Kept as a copy because FinishLoad() names the file in a later frame, when the caller's
    // string may be gone.
    bank.path = path;
    if (!File::Load(path, bank.file, nullptr, kAlignment)) {
        Printf(kLogError, "Sys::Sound::loadBank() : Load request failed %s\n", path);
        return false;
    }
    // Set only once the request is accepted, as update() polls the file of each bank in this
    // state.
    bank.state = BankState::Loading;
    return true;
}

// Serves both FinishLoad() and callers that bring their own image. The bank's state changes to
// Registered only after the library has filled in the slot, which the play calls use.
bool Sound::registerBank(int number, qoSound2BankImage image) {
    if (!IsBank(number)) {
        Printf(kLogError, "Sys::Sound::registerBank() : Invalid bank no %d\n", number);
        return false;
    }
    if (image.empty()) {
        Printf(kLogError, "Sys::Sound::registerBank() : Invalid buffer address\n");
        return false;
    }
    if (isBankLoading(number)) {
        Printf(kLogError, "Sys::Sound::registerBank() : Bank %d is loading now\n", number);
        return false;
    }
    Bank& bank = m_banks[number];
    if ((readyBank(number) && !unloadBank(number)) ||
        !Succeeded(qoSound2BankRegister(image, &bank.slot),
                   "Sys::Sound::registerBank() : qoSound2BankRegister() failed %08x\n")) {
        return false;
    }
    bank.state = BankState::Registered;
    Printf(kLogInfo, "Sys::Sound::registerBank() : Success bank %d regist\n", number);
    return true;
}

bool Sound::unloadBank(int number) {
    if (!IsBank(number)) {
        Printf(kLogError, "Sys::Sound::unloadBank() : Invalid bank no %d\n", number);
        return false;
    }
    if (!readyBank(number)) {
        Printf(kLogError, "Sys::Sound::unloadBank() : Bank %d is not reggisted\n", number);
        return false;
    }
    Bank& bank = m_banks[number];
    // The library lets go first, and the file is freed after that. If it refuses, the bank stays
    // Registered with its image intact, so the call can be repeated.
    if (!Succeeded(qoSound2BankFree(bank.slot), "Sys::Sound::unloadBank() : unloadBank() qoSound2BankFree %08x\n")) {
        return false;
    }
    File::FreeData(bank.file);
    bank.state = BankState::Empty;
    return true;
}

bool Sound::readyBank(int bank) const {
    if (!IsBank(bank)) {
        Printf(kLogError, "Sys::Sound::readyBank() : Invalid bank no %d\n", bank);
        return false;
    }
    return m_banks[bank].state == BankState::Registered;
}

bool Sound::isBankLoading(int bank) const {
    // An invalid number is simply not loading; unlike readyBank(), this logs nothing.
    return IsBank(bank) && m_banks[bank].state == BankState::Loading;
}

bool Sound::playSe(int bank, int tone, qoSound2Handle* voice) {
    qoSound2Handle handle = kNoVoice;
    // readyBank() comes first as it also checks the number that indexes m_banks.
    const bool played =
        readyBank(bank) &&
        Succeeded(qoSound2KeyOnHandle(m_banks[bank].slot, tone, &handle),
                  "Sys::Sound::playSe() : qoSound2KeyOnHandle() failed %08x bank:%d tone:%d\n", bank, tone);
    // The caller's handle is written on failure too, so it never keeps the value of an earlier
    // sound.
    if (voice) {
        *voice = played ? handle : kNoVoice;
    }
    return played;
}

bool Sound::playSe(int bank, int tone, float volume, float pan, int pitch, qoSound2Handle* voice) {
    qoSound2Handle handle = kNoVoice;
    const bool played =
        readyBank(bank) &&
        Succeeded(qoSound2KeySetOnHandle(m_banks[bank].slot, tone, volume, pan, pitch, &handle),
                  "Sys::Sound::playSe() : qoSound2KeySetOnHandle() failed %08x bank:%d tone:%d\n", bank, tone);
    if (voice) {
        *voice = played ? handle : kNoVoice;
    }
    return played;
}

bool Sound::playSeLoop(int bank, int tone, int requestId) {
    // Full volume, no pan and no pitch change.
    return playSeLoop(bank, tone, 1, 0, 0, requestId);
}

bool Sound::playSeLoop(int bank, int tone, float volume, float pan, int pitch, int requestId) {
    if (!readyBank(bank)) {
        return false;
    }
    if (!IsRequestId(requestId)) {
        Printf(kLogError, "Sys::Sound::playSeLoop() : Invalid request id %d bank:%d tone:%d\n", requestId, bank, tone);
        return false;
    }
    qoSound2Handle handle = kNoVoice;
    // An id counts as busy until stopSeLoop() clears it, even when its sound has ended by itself.
    // If id 3 holds tone 5, asking for tone 7 under id 3 starts nothing and returns true.
    if (m_loops[requestId] == kNoVoice &&
        Succeeded(qoSound2KeySetOnHandle(m_banks[bank].slot, tone, volume, pan, pitch, &handle),
                  "Sys::Sound::playSeLoop() : qoSound2KeyOnHandle() failed %08x bank:%d tone:%d\n", bank, tone)) {
        m_loops[requestId] = handle;
    }
    return m_loops[requestId] != kNoVoice;
}

bool Sound::play3DSeLoop(int bank, int tone, int requestId, const qoSound2Vector& position,
                         const qoSound2Vector& velocity, float angle) {
    if (!readyBank(bank)) {
        return false;
    }
    if (!IsRequestId(requestId)) {
        Printf(kLogError, "Sys::Sound::play3DSeLoop() : Invalid request id %d bank:%d tone:%d\n", requestId, bank,
               tone);
        return false;
    }
    qoSound2Handle handle = kNoVoice;
    // 2D and 3D loops share the same ids, so stopSeLoop(), setDecibel() and setPitch() serve both.
    // The listener passed here is the one that callers change through GetListener().
    if (m_loops[requestId] == kNoVoice &&
        Succeeded(qoSound2_3DKeySetOnHandle(m_banks[bank].slot, tone, 0, 0, &m_listener, &position, &velocity, angle,
                                            &handle),
                  "Sys::Sound::play3DSeLoop() : qoSound2_3DKeyOnHandle() failed %08x bank:%d tone:%d\n", bank, tone)) {
        m_loops[requestId] = handle;
    }
    return m_loops[requestId] != kNoVoice;
}

bool Sound::update3DSeLoop(int requestId, float volume, int pitch, const qoSound2Vector& position,
                           const qoSound2Vector& velocity, float angle) {
    // An id out of range and an id without a loop both come back as kNoVoice, hence one message
    // for both.
    const qoSound2Handle voice = GetSeLoopVoice(requestId);
    if (voice == kNoVoice) {
        Printf(kLogError, "Sys::Sound::update3DSeLoop() : Invalid request id %d\n", requestId);
        return false;
    }
    return Succeeded(qoSound2_3DSetUpdate(voice, volume, pitch, &m_listener, &position, &velocity, angle),
                     "Sys::Sound::update3DSeLoop() : qoSound2_3DSetUpdate() failed %08x\n");
}

bool Sound::stopSeLoop(int requestId) {
    // The id is cleared before the library is asked, so it can be used again whatever the key-off
    // returns. The activity check spares an error line for a sound that has already ended.
    const qoSound2Handle voice = IsRequestId(requestId) ? std::exchange(m_loops[requestId], kNoVoice) : kNoVoice;
    return voice != kNoVoice && qoSound2IsHandleActive(voice) &&
           Succeeded(qoSound2KeyOff(voice), "Sys::Sound::stopSeLoop() : qoSound2KeyOff() failed %08x\n");
}

bool Sound::setDecibel(int requestId, float decibel) {
    const qoSound2Handle voice = GetSeLoopVoice(requestId);
    return voice != kNoVoice && Succeeded(qoSound2SetDecibel(voice, decibel),
                                          "Sys::Sound::setDecibel() : qoSound2SetDecibel() failed %08x\n");
}

bool Sound::setPitch(int requestId, int pitch) {
    const qoSound2Handle voice = GetSeLoopVoice(requestId);
    return voice != kNoVoice &&
           Succeeded(qoSound2SetPitch(voice, pitch), "Sys::Sound::setPitch() : qoSound2SetPitch() failed %08x\n");
}

qoSound2Handle Sound::GetSeLoopVoice(int requestId) const {
    // The handle may belong to a sound that has ended; only stopSeLoop() forgets it.
    return IsRequestId(requestId) ? m_loops[requestId] : kNoVoice;
}

bool Sound::playStream(int stream, const char* path, int entry) {
    // Streams bypass the banks: the library reads the file itself, and no bank has to be loaded.
    return Succeeded(qoSound2StreamStartEx(stream, path, 0, entry),
                     "Sys::Sound::playStream() : qoSound2StreamStartEx() failed %08x\n");
}

bool Sound::stopStream(int stream, int fadeMs) {
    return Succeeded(qoSound2StreamFadeOut(stream, fadeMs),
                     "Sys::Sound::stopStream() : qoSound2StreamFadeOut() failed %08x\n");
}

}  // namespace Sys
