/*
 * Keeps registered banks in fixed slots, with running totals of waves and wave bytes that limit
 * how much may be held. Register takes the lowest free slot and Push the slot at the stack top;
 * both leave the checks to RegisterAt, which changes the table only after the last check has
 * passed. An empty image marks a free slot, and Check, Find and Count go by that.
 */
#include "sound/Core/BankTable.h"

namespace QO::Sound2 {
namespace {

constexpr uint32_t kWaveMax = 4096;
constexpr uint64_t kWaveBytesMax = 0x20000000;

}  // namespace

common::ByteSpan Bank::WaveOf(const Tone& tone) const {
    return common::ByteReader(waveData).At(tone.record.waveOffset).ReadBytes(tone.record.waveSize);
}

qoSound2Result BankTable::Register(qoSound2BankImage image, std::optional<common::ByteSpan> waveData, int* output) {
    for (int slot = 0; slot < kBankMax; ++slot) {
        if (!Find(slot)) {
            return RegisterAt(slot, image, waveData, output);
        }
    }
    return kBankTableFull;
}

// The top moves only on success. Pop lowers it without emptying the slot, so the bank there must
// be released before the next Push, which otherwise gets kBankSlotInUse.
qoSound2Result BankTable::Push(qoSound2BankImage image, std::optional<common::ByteSpan> waveData, int* output) {
    const qoSound2Result result =
        m_niStackTop < kBankMax ? RegisterAt(m_niStackTop, image, waveData, output) : kBankTableFull;
    if (result == kOk) {
        ++m_niStackTop;
    }
    return result;
}

std::optional<int> BankTable::Pop() {
    return m_niStackTop > 0 ? std::optional(--m_niStackTop) : std::nullopt;
}

qoSound2Result BankTable::RegisterAt(int slot, qoSound2BankImage image, std::optional<common::ByteSpan> waveData,
                                     int* output) {
    if (Find(slot)) {
        return kBankSlotInUse;
    }
    if (image.empty()) {
        return kNullBankImage;
    }
    common::ByteReader reader(image);
    const auto header = reader.Read<BankHeader>();
    if (header.version != BankHeader().version) {
        return kBadBankVersion;
    }
    if (header.kind != BankHeader().kind) {
        return kBadBankKind;
    }
    // Without separate wave data, the waves are taken from the image itself, where the header
    // places them.
    if (!waveData) {
        reader.Seek(header.waveOffset);
        waveData = reader.ReadBytes(header.waveSize);
    }
    if (!reader.IsOk() || !IsBankSound(image, waveData->size())) {
        return kFailed;
    }
    // A total of exactly kWaveMax still fits: with 4000 waves held, a bank of 96 tones is taken
    // and one of 97 refused.
    if (m_uiWaveCount + header.toneCount > kWaveMax) {
        return kWaveTableFull;
    }
    if (m_waveBytes + header.waveSize > kWaveBytesMax) {
        return kWaveMemoryFull;
    }

    m_banks[slot] = {image, *waveData, header};
    m_uiWaveCount += header.toneCount;
    m_waveBytes += header.waveSize;
    if (output) {
        *output = slot;
    }
    return kOk;
}

qoSound2Result BankTable::Release(int slot) {
    const qoSound2Result result = Check(slot);
    if (result == kOk) {
        // The header copy gives back just what RegisterAt added, even if the image's memory has
        // changed since.
        m_uiWaveCount -= m_banks[slot].header.toneCount;
        m_waveBytes -= m_banks[slot].header.waveSize;
        m_banks[slot] = {};
    }
    return result;
}

qoSound2Result BankTable::Check(int slot) const {
    if (!IsIndex(slot, kBankMax)) {
        return kBadBankSlot;
    }
    return m_banks[slot].image.empty() ? kBankSlotEmpty : kOk;
}

std::optional<Tone> BankTable::FindTone(int slot, int tone) const {
    const Bank* bank = Find(slot);
    return bank ? ReadTone(bank->image, tone) : std::nullopt;
}

// When banks share an id, the lowest slot wins.
int BankTable::FindSlot(uint32_t id) const {
    for (int slot = 0; slot < kBankMax; ++slot) {
        if (Find(slot) && m_banks[slot].header.id == id) {
            return slot;
        }
    }
    return kUnknownBankId;
}

int BankTable::Count() const {
    return std::count_if(m_banks.begin(), m_banks.end(), [](const Bank& bank) { return !bank.image.empty(); });
}

}  // namespace QO::Sound2
