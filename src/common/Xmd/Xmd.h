// The XMD container: several entries in one file that is loaded whole and used in place.
// Call XmdSetup once on the freshly loaded file; the accessors rely on its checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/Xmd/XmdFormat.h"

/// Checks a 16-byte aligned file of `length` bytes: its head, and that every table and entry lies inside it.
/// The tables of a big-endian file are converted in place; entries are never touched.
bool XmdSetup(void* buffer, std::size_t length);

/// The same checks without the alignment test and without converting.
bool XmdIsValid(const void* buffer, std::size_t length);

bool XmdHasFlag(const void* container, std::uint32_t mask);
std::uint32_t XmdGetCount(const void* container);

/// Null when there is no such entry.
const void* XmdGetData(const void* container, std::uint32_t index);
void* XmdGetData(void* container, std::uint32_t index);

/// 0 when there is no such entry or the container has no such table.
std::uint32_t XmdGetSize(const void* container, std::uint32_t index);
std::uint32_t XmdGetId(const void* container, std::uint32_t index);

/// The bytes that a reader of the entry may look at: its recorded size or, without a size table, the rest of the
/// file. Empty when there is no such entry.
std::span<const std::uint8_t> XmdGetBytes(const void* container, std::size_t length, std::uint32_t index);
