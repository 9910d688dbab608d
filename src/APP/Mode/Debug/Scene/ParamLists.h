// The lists of the scene tools' parameter files: "<LIST>" blocks, each with its "<LIST_TYPE>" and then its seeds,
// which each file reads in its own way. Any one thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class ScannerBase;

/// Puts `scanner` on the first list of `text`, which it reads from then on.
void OpenParamLists(ScannerBase& scanner, std::span<const std::uint8_t> text);
/// The type of the next list, on which the scanner then stands; false when no list follows.
bool ReadListType(ScannerBase& scanner, std::string& type);
