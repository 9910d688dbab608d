/*
 * Loads seven files in table order and maps each texture's bank position to a fixed effect slot.
 * Load is polled: a pass empties the bank, then reads and registers file after file, and
 * CheckTexNum turns each accepted file into slot entries. The running texture count ties these
 * steps together, being both the offset of the next global index and the next bank position to
 * read. One failing file ends the pass, and the next call starts over.
 */
#include "APP/Game/Effect/Manager/EffectResTexture.h"

#include <cstdio>
#include <string>

#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Texture/Texture.h"

namespace {

struct TextureFile {
    const char* name;
    int count;
    int firstSlot;
};

// Listed in load order, which differs from slot order: CarLightspot loads fourth but owns slots 0
// to 9. The counts add up to 48, and the ranges fill the table without gap or overlap.
constexpr TextureFile kFiles[EffectResTexture::kFileCount] = {
    {"AfterFire", 9, 23},  {"CarEffect", 7, 10},    {"CarSpark", 6, 17},   {"CarLightspot", 10, 0},
    {"StagEffect", 6, 32}, {"SunLensFlare", 6, 38}, {"RaceEffect", 4, 44},
};

constexpr std::uint32_t kNumberFromFirst = 0x01;

// Why a pass stopped.
constexpr const char* kUnread = "cannot be read";
constexpr const char* kEmpty = "holds no texture";
constexpr const char* kWrongCount = "holds a wrong number of textures";

}  // namespace

EffectResTexture::EffectResTexture() {
    m_globalIndex.fill(-1);
}

void EffectResTexture::Init() {
    Sys::Util::SysTextureReleaseBank(kBank);
    m_globalIndex.fill(-1);
    m_niTextureCount = 0;
    m_bPending = true;
    m_lastFailure = {};
}

bool EffectResTexture::Load() {
    if (!m_bPending) {
        return false;
    }
    // A pass that failed half way leaves earlier files registered: start every pass from an empty bank.
    Sys::Util::SysTextureReleaseBank(kBank);
    m_niTextureCount = 0;
    for (int order = 0; order < kFileCount; ++order) {
        char path[256];
        std::snprintf(path, sizeof path, "sim:data/Effect/tex/%s.qot", kFiles[order].name);
        Sys::File::Handle file;
        Sys::File::InitHandle(file);
        Sys::File::LoadSync(path, file);
        const auto fail = [&](const char* why) {
            // Reasons are compared by address, which works because why is one of the three
            // constants above; a text built on the spot could be logged again at each retry.
            if (m_lastFailure.order != order || m_lastFailure.why != why) {
                Sys::Printf(Sys::kLogError, "EffectResTexture::Load() : %s %s\n", path, why);
                m_lastFailure = {order, why};
            }
            Sys::File::FreeData(file);
            return true;
        };
        if (file.result != Sys::File::Handle::kSucceeded || file.data == nullptr) {
            return fail(kUnread);
        }
        // After AfterFire and CarEffect, 9 + 7 = 16 textures are registered, so CarSpark starts at
        // 0x46000010.
        const std::uint32_t first = kFirstIndex + static_cast<std::uint32_t>(m_niTextureCount);
        const int count = Sys::Util::SysTextureLoadBank(file.GetBytes(), first, kNumberFromFirst, kBank);
        if (count <= 0) {
            return fail(kEmpty);
        }
        // A count that was wrong in the last pass already has its line.
        const bool knownWrong =
            m_lastFailure.order == order && m_lastFailure.why == kWrongCount && count != kFiles[order].count;
        // A repeated wrong count skips CheckTexNum and so its log line; a right count leaves
        // knownWrong false, so the slots are filled once the file is good.
        if (knownWrong || !CheckTexNum(order, count, kBank)) {
            return fail(kWrongCount);
        }
        Sys::File::FreeData(file);
    }
    m_bPending = false;
    m_lastFailure = {};
    return false;
}

std::int32_t EffectResTexture::GetGlobalIndex(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_globalIndex[slot] : -1;
}

// Needs the files in table order, because the counter is the bank position. A false result leaves
// slots and counter untouched.
bool EffectResTexture::CheckTexNum(int order, int count, int bank) {
    if (order < 0 || order >= kFileCount) {
        Sys::Printf(Sys::kLogError, "Error: no effect list index [ %d ] in EffectResTexture::SetGlobalIndex...\n",
                    order);
        return false;
    }
    const TextureFile& file = kFiles[order];
    if (count != file.count) {
        Sys::Printf(Sys::kLogError, "Error: qotTexNum[ %d ] or listTexNum[ %d ] in EffectResTexture::CheckTexNum...\n",
                    count, file.count);
        return false;
    }
    // The counter runs over all files, so that the k-th texture registered in the bank fills the k-th slot taken.
    for (int slot = file.firstSlot; slot < file.firstSlot + file.count; ++slot) {
        m_globalIndex[slot] = static_cast<std::int32_t>(qoTextureGetIndex(bank, m_niTextureCount));
        ++m_niTextureCount;
    }
    return true;
}
