// Sound banks: registering their images, and asking about their tones.
//
// A bank is named by its slot, or in the ById forms by the id in its image. The caller owns an image and keeps it in
// place until the bank is freed; an image that points outside itself is refused with kFailed.
#pragma once

#include "common/ByteReader.h"
#include "sound/Api/Types.h"

using qoSound2BankImage = std::span<uint8_t>;

enum class qoSound2BankState { Invalid = -1, Empty = 0, Registered = 3 };

/// Register takes the first empty slot, Push the top of the bank stack. `slot` may be null.
qoSound2Result qoSound2BankRegister(qoSound2BankImage image, int* slot);
qoSound2Result qoSound2BankRegisterWithWave(qoSound2BankImage image, common::ByteSpan waveData, int* slot);
qoSound2Result qoSound2BankPush(qoSound2BankImage image, int* slot);
qoSound2Result qoSound2BankPushWithWave(qoSound2BankImage image, common::ByteSpan waveData, int* slot);

/// These stop the banks' voices, and return once the mixer no longer reads the images.
qoSound2Result qoSound2BankFree(int slot);
qoSound2Result qoSound2BankFreeLast();
qoSound2Result qoSound2BankFreeAll();

int qoSound2GetBankCount();
qoSound2Result qoSound2GetBankState(int slot, qoSound2BankState* state);
qoSound2Result qoSound2GetBankId(int slot, uint32_t* id);
int qoSound2GetBankSlotById(uint32_t id);  ///< The lowest slot, or kUnknownBankId.

qoSound2Result qoSound2GetToneVolume(int slot, int tone, float* decibel);
qoSound2Result qoSound2SetToneVolume(int slot, int tone, float decibel);  ///< Writes into the image.
qoSound2Result qoSound2GetToneGroup(int slot, int tone, int* group);
qoSound2Result qoSound2GetToneUserData(int slot, int tone, int index, int32_t* word);
/// The tones chained behind this one: as many as fit into `tones`, and how many there are.
qoSound2Result qoSound2GetToneElements(int slot, int tone, std::span<int> tones, int* count);
qoSound2Result qoSound2GetToneLength(int slot, int tone, uint32_t* ms);
qoSound2Result qoSound2GetToneSampleCount(int slot, int tone, uint32_t* samples);
int qoSound2GetToneFormat(int slot, int tone);  ///< -1 when not found.
bool qoSound2IsToneLoop(int slot, int tone);
float qoSound2GetToneCenterLevel(int slot, int tone);  ///< -1 when not found.
int qoSound2GetTone3DType(int slot, int tone);         ///< -1 when not found.

qoSound2Result qoSound2GetToneVolumeById(uint32_t id, int tone, float* decibel);
qoSound2Result qoSound2SetToneVolumeById(uint32_t id, int tone, float decibel);
qoSound2Result qoSound2GetToneGroupById(uint32_t id, int tone, int* group);
qoSound2Result qoSound2GetToneUserDataById(uint32_t id, int tone, int index, int32_t* word);
qoSound2Result qoSound2GetToneElementsById(uint32_t id, int tone, std::span<int> tones, int* count);
qoSound2Result qoSound2GetToneLengthById(uint32_t id, int tone, uint32_t* ms);
qoSound2Result qoSound2GetToneSampleCountById(uint32_t id, int tone, uint32_t* samples);
int qoSound2GetToneFormatById(uint32_t id, int tone);
bool qoSound2IsToneLoopById(uint32_t id, int tone);
float qoSound2GetToneCenterLevelById(uint32_t id, int tone);
int qoSound2GetTone3DTypeById(uint32_t id, int tone);

/// An image, registered or not.
bool qoSound2BankImageIsValid(common::ByteSpan image);
qoSound2Result qoSound2BankImageGetToneCount(common::ByteSpan image, uint32_t* count);
qoSound2Result qoSound2BankImageGetWaveOffset(common::ByteSpan image, uint32_t* offset);
qoSound2Result qoSound2BankImageGetWaveSize(common::ByteSpan image, uint32_t* size);
qoSound2Result qoSound2BankImageSetWaveSize(qoSound2BankImage image, uint32_t size);
qoSound2Result qoSound2BankImageGetToneWaveSize(common::ByteSpan image, int tone, uint32_t* size);
qoSound2Result qoSound2BankImageSetToneWaveSize(qoSound2BankImage image, int tone, uint32_t size);
qoSound2Result qoSound2BankImageGetToneWaveOffset(common::ByteSpan image, int tone, uint32_t* offset);
qoSound2Result qoSound2BankImageSetToneWaveOffset(qoSound2BankImage image, int tone, uint32_t offset);
qoSound2Result qoSound2BankImageGetToneVolume(common::ByteSpan image, int tone, float* decibel);
qoSound2Result qoSound2BankImageGetToneUserData(common::ByteSpan image, int tone, int index, int32_t* word);
int qoSound2BankImageGetTone3DType(common::ByteSpan image, int tone);  ///< -1 when not found.

/// The name tables that development tools read. What is missing is -1 or empty.
int qoSound2ToneStrGetCount(common::ByteSpan table);
int qoSound2ToneStrGetVersion(common::ByteSpan table);
std::string_view qoSound2ToneStrGetTitle(common::ByteSpan table);
std::string_view qoSound2ToneStrGetName(common::ByteSpan table, int index);
common::ByteSpan qoSound2ToneStrGetData(common::ByteSpan table, int index);
int qoSound2LabelGetCount(common::ByteSpan table);
int qoSound2LabelGetId(common::ByteSpan table, int index);
common::ByteSpan qoSound2LabelGetData(common::ByteSpan table, int index);
common::ByteSpan qoSound2LabelFind(common::ByteSpan table, int id);
