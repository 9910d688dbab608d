// The base library's service over the sound library: banks loaded from files, and loops kept under request ids.
// A failure is a false result, as a rule with an error line. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "APP/System/File/File.h"
#include "sound/qoSound2.h"

namespace Sys {

class Sound {
public:
    static constexpr qoSound2Handle kNoVoice = static_cast<qoSound2Handle>(-1);

    struct Setup {
        unsigned bankCount = 0;
        unsigned requestIdCount = 0;
        unsigned streamCount = 0;
        common::ByteSpan config;
        common::ByteSpan config3D;
    };

    /// What the library refuses is logged, and the service goes on without it.
    static bool Initialize(const Setup& setup);
    static void Finalize();
    static Sound* GetInstance();

    explicit Sound(const Setup& setup);
    ~Sound();

    /// Once a frame: steps the library, and registers the banks that have arrived.
    void update();

    bool loadBank(int bank, const char* path);
    bool registerBank(int bank, qoSound2BankImage image);  ///< The image stays the caller's.
    bool unloadBank(int bank);                             ///< Refused while it is loading.
    bool readyBank(int bank) const;
    bool isBankLoading(int bank) const;

    // Volume is linear on the library's level curve: 0 is silent and 1 the tone as recorded. Pan is in degrees,
    // clockwise from straight ahead. Pitch is in cents, 0 as recorded. A 3D tone's angle is the way that its emitter
    // faces, in degrees; its position and velocity are in world units, as the listener's are.

    /// A bank that is not ready plays nothing, without a word.
    bool playSe(int bank, int tone, qoSound2Handle* voice = nullptr);
    bool playSe(int bank, int tone, float volume, float pan, int pitch, qoSound2Handle* voice = nullptr);

    /// A request id that is busy keeps its loop, and the answer is true.
    bool playSeLoop(int bank, int tone, int requestId);
    bool playSeLoop(int bank, int tone, float volume, float pan, int pitch, int requestId);
    /// Starts silent: update3DSeLoop gives it its volume.
    bool play3DSeLoop(int bank, int tone, int requestId, const qoSound2Vector& position, const qoSound2Vector& velocity,
                      float angle);
    bool update3DSeLoop(int requestId, float volume, int pitch, const qoSound2Vector& position,
                        const qoSound2Vector& velocity, float angle);
    /// Frees the id; false when its sound had ended already.
    bool stopSeLoop(int requestId);
    bool setDecibel(int requestId, float decibel);  ///< dB, 0 as recorded.
    bool setPitch(int requestId, int pitch);        ///< Cents.
    qoSound2Handle GetSeLoopVoice(int requestId) const;

    /// Plays one entry of a bank file, by its host path.
    bool playStream(int stream, const char* path, int entry);
    bool stopStream(int stream, int fadeMs);

    qoSound2Listener& GetListener() { return m_listener; }

    static void* MemAllocFunc(size_t size);
    static void MemFreeFunc(void* address);

private:
    enum class BankState { Empty, Loading, NotRegistered, Registered };

    struct Bank {
        BankState state = BankState::Empty;
        File::Handle file;
        std::string path;  ///< Of the file being loaded.
        int slot = 0;      ///< In the library.
    };

    bool IsBank(int bank) const { return QO::Sound2::IsIndex(bank, m_banks.size()); }
    bool IsRequestId(int id) const { return QO::Sound2::IsIndex(id, m_loops.size()); }
    void FinishLoad(int bank);

    std::vector<Bank> m_banks;
    std::vector<qoSound2Handle> m_loops;  ///< By request id.
    qoSound2Listener m_listener;
};

}  // namespace Sys
