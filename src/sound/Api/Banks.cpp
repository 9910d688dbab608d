/*
 * Answers the sound interface's questions about banks and tones, and changes them. The slot forms
 * look in the core's shared bank table, the image forms read the caller's bytes directly, and the
 * ById forms first turn the id into a slot and then call the slot form. Tones and headers are read
 * as copies, so a setter must write its change back into the image. Freeing a bank stops its
 * voices before the table lets go of it.
 */
#include "sound/Api/Banks.h"

#include "sound/Core/Core.h"

using namespace QO::Sound2;
using common::ByteSpan;

namespace {

BankTable& Banks() {
    return GetCore().banks;
}

/// Answers `ask(tone)`.
template <typename Ask>
qoSound2Result AskTone(int slot, int number, Ask ask) {
    // The slot is tested first, so that an empty slot answers kBadBankSlot and a missing tone in a
    // registered bank kToneNotFound.
    if (!Banks().Find(slot)) {
        return kBadBankSlot;
    }
    const std::optional<Tone> tone = Banks().FindTone(slot, number);
    return tone ? ask(*tone) : kToneNotFound;
}

// The caller picks the code for a missing tone: volume and user data answer kToneNotFound, the
// wave fields and all changes kFailed. An empty image is kNullBankImage for all of them.
template <typename Ask>
qoSound2Result AskImageTone(ByteSpan image, int number, qoSound2Result missing, Ask ask) {
    if (image.empty()) {
        return kNullBankImage;
    }
    const std::optional<Tone> tone = ReadTone(image, number);
    return tone ? ask(*tone) : missing;
}

// Lets `change` alter a copy of the tone's record, then writes the whole record back; the rest of
// the image stays as it was.
template <typename Change>
qoSound2Result ChangeImageTone(qoSound2BankImage image, int number, Change change) {
    return AskImageTone(image, number, kFailed, [&](Tone tone) {
        change(tone.record);
        // The difference is the record's offset: one that lies 96 bytes into the image goes back
        // to image[96]. memcpy is used because the record need not be aligned there.
        std::memcpy(&image[tone.address - image.data()], &tone.record, sizeof(tone.record));
        return kOk;
    });
}

// The member pointer chooses the field, so one function serves all the header's getters. Whatever
// ReadBankHeader refuses is answered with kNullBankImage, and `value` is then left alone.
qoSound2Result GetHeaderField(ByteSpan image, uint32_t BankHeader::*field, uint32_t* value) {
    const std::optional<BankHeader> header = ReadBankHeader(image);
    return header ? Answer(value, *header.*field) : kNullBankImage;
}

qoSound2Result GetToneField(ByteSpan image, int number, uint32_t ToneRecord::*field, uint32_t* value) {
    // Zero is answered first, so that the caller does not read an old value when the image is
    // empty or the tone is missing.
    Answer(value, 0);
    return AskImageTone(image, number, kFailed, [&](const Tone& tone) { return Answer(value, tone.record.*field); });
}

// An index outside the tone's user data is kFailed, which a caller can tell from the codes for a
// missing bank or tone.
qoSound2Result GetUserWord(const Tone& tone, int index, int32_t* word) {
    const auto& words = tone.record.parameters.userData;
    return IsIndex(index, words.size()) ? Answer(word, words[index]) : kFailed;
}

/// Calls the slot form of a query that answers a code.
template <typename Query, typename... Arguments>
qoSound2Result ById(Query query, uint32_t id, Arguments... arguments) {
    // When the id leads to no bank, the lookup's own failure code is returned and the query is not
    // called.
    const BankChoice bank = BankById(id);
    return bank.failure == kOk ? query(bank.slot, arguments...) : bank.failure;
}

}  // namespace

qoSound2Result qoSound2BankRegister(qoSound2BankImage image, int* slot) {
    return Banks().Register(image, std::nullopt, slot);
}

qoSound2Result qoSound2BankRegisterWithWave(qoSound2BankImage image, ByteSpan waveData, int* slot) {
    // Empty wave data is refused before the table is touched. It is not the same as none given,
    // which the plain form passes as std::nullopt.
    return waveData.empty() ? kNullWaveData : Banks().Register(image, waveData, slot);
}

qoSound2Result qoSound2BankPush(qoSound2BankImage image, int* slot) {
    return Banks().Push(image, std::nullopt, slot);
}

qoSound2Result qoSound2BankPushWithWave(qoSound2BankImage image, ByteSpan waveData, int* slot) {
    return waveData.empty() ? kNullWaveData : Banks().Push(image, waveData, slot);
}

// Voices read the image, so they are stopped, and the waiting ones dropped, before the slot is
// released. In the other order a voice could still be using a bank whose image the caller is about
// to discard. The result is that of Release.
qoSound2Result qoSound2BankFree(int slot) {
    GetCore().voices.Stop(OfSlot(slot));
    GetCore().voices.DropWaiting(OfSlot(slot));
    return Banks().Release(slot);
}

qoSound2Result qoSound2BankFreeLast() {
    // Pop names the slot on top of the bank stack; the voices still have to be stopped and the
    // slot released by qoSound2BankFree.
    const std::optional<int> slot = Banks().Pop();
    if (!slot) {
        return kBankStackEmpty;
    }
    qoSound2BankFree(*slot);
    return kOk;
}

qoSound2Result qoSound2BankFreeAll() {
    const qoSound2Result result = qoSound2KeyStopAll();
    // The table, with its slots and its stack, is emptied at one stroke, but only once all voices
    // have stopped. If stopping fails, every bank stays registered, since its image may still be
    // read.
    if (result == kOk) {
        Banks() = {};
    }
    return result;
}

int qoSound2GetBankCount() {
    return Banks().Count();
}

qoSound2Result qoSound2GetBankState(int slot, qoSound2BankState* state) {
    if (!state) {
        return kNullStateOutput;
    }
    // A slot number out of range is Invalid and an error, while an empty slot within the range is
    // an ordinary answer.
    if (!IsIndex(slot, kBankMax)) {
        *state = qoSound2BankState::Invalid;
        return kBadBankSlot;
    }
    return Answer(state, Banks().Find(slot) ? qoSound2BankState::Registered : qoSound2BankState::Empty);
}

qoSound2Result qoSound2GetBankId(int slot, uint32_t* id) {
    if (!id) {
        return kNullIdOutput;
    }
    // Without a bank the id becomes UINT32_MAX, and the code from Check tells the caller why.
    const Bank* bank = Banks().Find(slot);
    *id = bank ? bank->header.id : UINT32_MAX;
    return Banks().Check(slot);
}

int qoSound2GetBankSlotById(uint32_t id) {
    return Banks().FindSlot(id);
}

qoSound2Result qoSound2GetToneVolume(int slot, int number, float* decibel) {
    return AskTone(slot, number, [=](const Tone& tone) { return Answer(decibel, tone.record.parameters.decibel); });
}

qoSound2Result qoSound2SetToneVolume(int slot, int number, float decibel) {
    // AskTone has already found the bank and the tone, so the pointer from Find is not null here,
    // and failures carry the codes of the slot forms.
    return AskTone(slot, number, [=](const Tone&) {
        return ChangeImageTone(Banks().Find(slot)->image, number,
                               [=](ToneRecord& record) { record.parameters.decibel = decibel; });
    });
}

qoSound2Result qoSound2GetToneGroup(int slot, int number, int* group) {
    return AskTone(slot, number, [=](const Tone& tone) { return Answer(group, tone.record.parameters.group); });
}

qoSound2Result qoSound2GetToneUserData(int slot, int number, int index, int32_t* word) {
    return AskTone(slot, number, [=](const Tone& tone) { return GetUserWord(tone, index, word); });
}

qoSound2Result qoSound2GetToneElements(int slot, int number, std::span<int> tones, int* count) {
    return AskTone(slot, number, [=](const Tone& first) {
        std::optional<Tone> element = first;
        // With three further elements and room for two, two numbers are written and the count is
        // 3. An empty span therefore just asks for the count.
        for (int& each : tones.first(std::min<size_t>(tones.size(), first.record.furtherElements))) {
            element = Banks().FindTone(slot, element->NextElement());
            // A broken chain ends the walk: the numbers found so far stay in `tones`, and `count`
            // is not answered.
            if (!element) {
                return kToneNotFound;
            }
            each = element->number;
        }
        return Answer(count, first.record.furtherElements);
    });
}

qoSound2Result qoSound2GetToneLength(int slot, int number, uint32_t* ms) {
    return AskTone(slot, number, [=](const Tone& tone) {
        // 66150 samples at 44100 a second give 1500 ms. The product is taken in 64 bits, since in
        // 32 it would overflow from 4,294,968 samples, about 97 seconds at that rate. A rate of 0
        // answers 0 instead of dividing by it.
        const uint32_t rate = tone.SampleRate();
        return tone.subHeader.empty() ? kToneNotFound
                                      : Answer(ms, rate == 0 ? 0 : uint64_t{tone.SampleCount()} * 1000 / rate);
    });
}

qoSound2Result qoSound2GetToneSampleCount(int slot, int number, uint32_t* samples) {
    return AskTone(slot, number, [=](const Tone& tone) {
        return tone.subHeader.empty() ? kToneNotFound : Answer(samples, tone.SampleCount());
    });
}

int qoSound2GetToneFormat(int slot, int number) {
    const std::optional<Tone> tone = Banks().FindTone(slot, number);
    return tone ? static_cast<int>(tone->record.waveCode) : -1;
}

bool qoSound2IsToneLoop(int slot, int number) {
    const std::optional<Tone> tone = Banks().FindTone(slot, number);
    // A missing bank or tone answers false, just like a tone that does not loop.
    return tone && (tone->record.flags & ToneRecord::kLoops);
}

float qoSound2GetToneCenterLevel(int slot, int number) {
    const std::optional<Tone> tone = Banks().FindTone(slot, number);
    return tone ? tone->record.parameters.centreShare : -1;
}

int qoSound2GetTone3DType(int slot, int number) {
    const Bank* bank = Banks().Find(slot);
    // Reads through the registered image, so the slot form and the image form give the same
    // answer.
    return bank ? qoSound2BankImageGetTone3DType(bank->image, number) : -1;
}

qoSound2Result qoSound2GetToneVolumeById(uint32_t id, int tone, float* decibel) {
    return ById(qoSound2GetToneVolume, id, tone, decibel);
}

qoSound2Result qoSound2SetToneVolumeById(uint32_t id, int tone, float decibel) {
    return ById(qoSound2SetToneVolume, id, tone, decibel);
}

qoSound2Result qoSound2GetToneGroupById(uint32_t id, int tone, int* group) {
    return ById(qoSound2GetToneGroup, id, tone, group);
}

qoSound2Result qoSound2GetToneUserDataById(uint32_t id, int tone, int index, int32_t* word) {
    return ById(qoSound2GetToneUserData, id, tone, index, word);
}

qoSound2Result qoSound2GetToneElementsById(uint32_t id, int tone, std::span<int> tones, int* count) {
    return ById(qoSound2GetToneElements, id, tone, tones, count);
}

qoSound2Result qoSound2GetToneLengthById(uint32_t id, int tone, uint32_t* ms) {
    return ById(qoSound2GetToneLength, id, tone, ms);
}

qoSound2Result qoSound2GetToneSampleCountById(uint32_t id, int tone, uint32_t* samples) {
    return ById(qoSound2GetToneSampleCount, id, tone, samples);
}

int qoSound2GetToneFormatById(uint32_t id, int tone) {
    // ById serves queries that answer a code, and this one answers a value. An unknown id goes on
    // as a slot number for which no tone is found, and so ends as -1.
    return qoSound2GetToneFormat(qoSound2GetBankSlotById(id), tone);
}

bool qoSound2IsToneLoopById(uint32_t id, int tone) {
    return qoSound2IsToneLoop(qoSound2GetBankSlotById(id), tone);
}

float qoSound2GetToneCenterLevelById(uint32_t id, int tone) {
    return qoSound2GetToneCenterLevel(qoSound2GetBankSlotById(id), tone);
}

int qoSound2GetTone3DTypeById(uint32_t id, int tone) {
    return qoSound2GetTone3DType(qoSound2GetBankSlotById(id), tone);
}

bool qoSound2BankImageIsValid(ByteSpan image) {
    // Compares the first byte with the kind in a default header and nothing more; sizes and
    // offsets are not looked at.
    return !image.empty() && image.front() == BankHeader().kind;
}

qoSound2Result qoSound2BankImageGetToneCount(ByteSpan image, uint32_t* value) {
    return GetHeaderField(image, &BankHeader::toneCount, value);
}

qoSound2Result qoSound2BankImageGetWaveOffset(ByteSpan image, uint32_t* value) {
    return GetHeaderField(image, &BankHeader::waveOffset, value);
}

qoSound2Result qoSound2BankImageGetWaveSize(ByteSpan image, uint32_t* value) {
    return GetHeaderField(image, &BankHeader::waveSize, value);
}

qoSound2Result qoSound2BankImageSetWaveSize(qoSound2BankImage image, uint32_t size) {
    std::optional<BankHeader> header = ReadBankHeader(image);
    if (!header) {
        return kNullBankImage;
    }
    header->waveSize = size;
    // The header read above is a copy, so it is written back whole over the start of the image,
    // the other fields unchanged.
    std::memcpy(image.data(), &*header, sizeof(BankHeader));
    return kOk;
}

qoSound2Result qoSound2BankImageGetToneWaveSize(ByteSpan image, int tone, uint32_t* size) {
    return GetToneField(image, tone, &ToneRecord::waveSize, size);
}

qoSound2Result qoSound2BankImageSetToneWaveSize(qoSound2BankImage image, int tone, uint32_t size) {
    return ChangeImageTone(image, tone, [=](ToneRecord& record) { record.waveSize = size; });
}

qoSound2Result qoSound2BankImageGetToneWaveOffset(ByteSpan image, int tone, uint32_t* offset) {
    return GetToneField(image, tone, &ToneRecord::waveOffset, offset);
}

qoSound2Result qoSound2BankImageSetToneWaveOffset(qoSound2BankImage image, int tone, uint32_t offset) {
    // Changes the number in the record; the wave data itself is not moved.
    return ChangeImageTone(image, tone, [=](ToneRecord& record) { record.waveOffset = offset; });
}

qoSound2Result qoSound2BankImageGetToneVolume(ByteSpan image, int number, float* decibel) {
    return AskImageTone(image, number, kToneNotFound,
                        [=](const Tone& tone) { return Answer(decibel, tone.record.parameters.decibel); });
}

qoSound2Result qoSound2BankImageGetToneUserData(ByteSpan image, int number, int index, int32_t* word) {
    return AskImageTone(image, number, kToneNotFound, [=](const Tone& tone) { return GetUserWord(tone, index, word); });
}

int qoSound2BankImageGetTone3DType(ByteSpan image, int number) {
    const std::optional<Tone> tone = ReadTone(image, number);
    return tone ? tone->record.parameters.type3D : -1;
}
