// The registered banks, and the waves that they offer to the voices.
#pragma once

#include "sound/Api/Banks.h"
#include "sound/Format/BankFormat.h"

namespace QO::Sound2 {

struct Bank {
    qoSound2BankImage image;  ///< Empty: the slot is free.
    common::ByteSpan waveData;
    BankHeader header;  ///< As it was registered.

    /// Empty when the record has been changed to point outside the wave data.
    common::ByteSpan WaveOf(const Tone& tone) const;
};

/// A slot, or the code with which looking it up by bank id failed.
struct BankChoice {
    int slot = 0;
    qoSound2Result failure = kOk;
};

class BankTable {
public:
    qoSound2Result Register(qoSound2BankImage image, std::optional<common::ByteSpan> waveData, int* slot);
    qoSound2Result Push(qoSound2BankImage image, std::optional<common::ByteSpan> waveData, int* slot);
    qoSound2Result Release(int slot);

    /// Lowers the top of the stack and answers the slot that was below it.
    std::optional<int> Pop();

    /// kOk for a slot that holds a bank.
    qoSound2Result Check(int slot) const;
    const Bank* Find(int slot) const { return Check(slot) == kOk ? &m_banks[slot] : nullptr; }
    std::optional<Tone> FindTone(int slot, int tone) const;
    int FindSlot(uint32_t id) const;
    int Count() const;

private:
    qoSound2Result RegisterAt(int slot, qoSound2BankImage image, std::optional<common::ByteSpan> waveData, int* output);

    std::array<Bank, kBankMax> m_banks;
    int m_niStackTop = 0;
    uint32_t m_uiWaveCount = 0;  ///< Of all banks; every tone counts as one wave.
    uint64_t m_waveBytes = 0;
};

inline BankChoice BankBySlot(int slot) {
    return {slot};
}

inline BankChoice BankById(uint32_t id) {
    const int slot = qoSound2GetBankSlotById(id);
    return {slot, slot < 0 ? slot : kOk};
}

}  // namespace QO::Sound2
