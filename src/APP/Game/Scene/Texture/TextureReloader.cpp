/*
 * Swaps the pixels of a texture at run time through a small state machine per slot. The caller
 * fills the buffer while the slot is ready, Acquire hands it to the texture loader, and the
 * following Update calls count down until the buffer can be freed. The slot then stays replaced
 * until Replace releases the bank and makes it ready again. The manager owns a fixed array of
 * slots, forwards the frame's Update to them and finds them by bank.
 */
#include "APP/Game/Scene/Texture/TextureReloader.h"

#include <array>
#include <memory>
#include <new>

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Texture/Texture.h"

namespace {

// Counted in calls of Update, which spends one on each step of the countdown and changes state on
// the call after it.
constexpr int kWaitFrames = 3;

}  // namespace

bool TextureReloader::Initialize(std::uint32_t texture, int bankOffset, int width, int height, std::uint32_t format,
                                 int bytesPerPixel) {
    // The bank is checked before any member is written, so a refused call leaves the slot as it
    // was.
    const int bank = kFirstBank + bankOffset;
    if (bank < kFirstBank || bank > kLastBank) {
        Sys::Printf(Sys::kLogError, "TextureReloader::Initialize():TextureBank Over! %d \n", bank);
        return false;
    }
    m_uiTexture = texture;
    m_niBank = bank;
    m_niWidth = width;
    m_niHeight = height;
    m_uiFormat = format;
    m_niBytesPerPixel = bytesPerPixel;
    m_pPixels.reset();
    Enter(State::Ready);
    Sys::Printf(Sys::kLogInfo, "TextureReloader::Initialize(): Success! [%x] \n", texture);
    return true;
}

void TextureReloader::Finalize() {
    if (m_uiTexture != kNone) {
        Sys::Util::SysTextureReleaseBank(m_niBank);
        Sys::Printf(Sys::kLogInfo, "TextureReloader::Finalize() %x \n", m_uiTexture);
    }
    *this = {};
}

// Allocates on the first call and returns the same buffer afterwards. In any state but ready the
// answer is null, so a caller cannot fetch the buffer for writing once it is handed over.
std::byte* TextureReloader::GetBuffer() {
    if (m_eState != State::Ready) {
        return nullptr;
    }
    if (!m_pPixels) {
        // Widening the first factor makes the whole product std::size_t: 1024 x 1024 at 4 bytes
        // gives 4194304.
        const std::size_t size = static_cast<std::size_t>(m_niWidth) * m_niHeight * m_niBytesPerPixel;
        m_pPixels.reset(static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, 0, size)));
    }
    return m_pPixels.get();
}

bool TextureReloader::Acquire() {
    if (m_eState != State::Ready) {
        Sys::Printf(Sys::kLogWarning, "TextureReloader::Acquire():TextureReloader is not ready!\n");
        return false;
    }
    if (!m_pPixels) {
        Sys::Printf(Sys::kLogWarning, "TextureReloader::Acquire():no TextureBuffer!\n");
        return false;
    }
    // The loader gets the pointer itself, so the slot keeps the pixels allocated until Update has
    // passed the settling state.
    qoTextureLoadFromMemoryPointer(m_pPixels.get(), m_uiTexture, m_niWidth, m_niHeight, m_uiFormat, 0, m_niBank);
    Enter(State::HandedOver, kWaitFrames);
    Sys::Printf(Sys::kLogInfo, "TextureReloader::Acquire():[%x]\n", m_uiTexture);
    return true;
}

// Works from any state. The old buffer goes too, so the next GetBuffer allocates a new one.
bool TextureReloader::Replace() {
    if (m_uiTexture != kNone) {
        Sys::Util::SysTextureReleaseBank(m_niBank);
        Sys::Printf(Sys::kLogInfo, "TextureReloader::Replace() [%x] \n", m_uiTexture);
    }
    m_pPixels.reset();
    Enter(State::Ready);
    return true;
}

// Takes at most one step a call. After Acquire, three calls bring the countdown from 3 to 0 and
// the fourth enters the loading state; settling waits the same way before the pixels are freed.
// Ready and replaced slots stay as they are.
void TextureReloader::Update() {
    if (m_niCountdown > 0) {
        --m_niCountdown;
    } else if (m_eState == State::HandedOver) {
        Enter(State::Loading);
    } else if (m_eState == State::Loading) {
        Enter(State::Settling, kWaitFrames);
        Sys::Printf(Sys::kLogInfo, "TTextureReloader::Update():qoTextureLoadFromMemoryPointer() success!\n");
    } else if (m_eState == State::Settling) {
        m_pPixels.reset();
        Enter(State::Replaced);
        Sys::Printf(Sys::kLogInfo, "TTextureReloader::Update():qoMemoryFree() success!\n");
    }
}

void TextureReloader::Enter(State state, int countdown) {
    m_eState = state;
    m_niCountdown = countdown;
}

namespace Game::TextureReloaderManager {
namespace {

using Slots = std::array<TextureReloader, kSlotCount>;
std::unique_ptr<Slots> g_pSlots;

/// Logs the caller's whole line when there is none.
bool Exists(const char* missingText) {
    // The text goes through "%s", so a percent sign in it is not read as a format.
    if (!g_pSlots) {
        Sys::Printf(Sys::kLogError, "%s", missingText);
    }
    return g_pSlots != nullptr;
}

// Needs the slots to exist, which both callers test first. Without a slot for the bank the answer
// is false; if several share it, the operation runs on each and the last answer counts.
bool ForBank(int bank, bool (TextureReloader::*operation)()) {
    bool answer = false;
    for (TextureReloader& slot : *g_pSlots) {
        if (slot.GetBank() == bank) {
            answer = (slot.*operation)();
        }
    }
    return answer;
}

}  // namespace

bool Initialize() {
    g_pSlots.reset(new (std::nothrow) Slots());
    if (!g_pSlots) {
        Sys::Printf(Sys::kLogError,
                    "Game::TextureReloaderManager::Initialize() : failed construct Game::TextureReloaderManager\n");
        return false;
    }
    return true;
}

void Finalize() {
    if (Exists("Game::TextureReloaderManager::Finalize() : It has not been generated yet\n")) {
        // Each slot gives back its bank before the array is destroyed.
        for (TextureReloader& slot : *g_pSlots) {
            slot.Finalize();
        }
        g_pSlots.reset();
    }
}

void Update() {
    if (g_pSlots) {
        for (TextureReloader& slot : *g_pSlots) {
            slot.Update();
        }
    }
}

// The existence test comes first, so a missing manager is logged whatever the slot number, while a
// number out of range gives null silently. The pointer refers into the manager's array and dies
// with it in Finalize.
TextureReloader* GetTextureReloader(int slot) {
    return Exists("Game::TextureReloaderManager::GetTextureReloader() : It has not been generated yet\n") &&
                   slot >= 0 && slot < kSlotCount
               ? &(*g_pSlots)[slot]
               : nullptr;
}

// Without a manager this answers false and logs nothing, unlike ReplaceTexture.
bool AcquireTexture(int bank) {
    return g_pSlots && ForBank(bank, &TextureReloader::Acquire);
}

bool ReplaceTexture(int bank) {
    return Exists("Game::TextureReloaderManager::ReplaceTexture() : It has not been generated yet\n") &&
           ForBank(bank, &TextureReloader::Replace);
}

}  // namespace Game::TextureReloaderManager
