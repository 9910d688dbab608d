// How a page writes a confirmation table into its movie. Entries that a table leaves unused have an empty label and
// are skipped, so that no field of the movie is named "".
#pragma once

#include <cstdint>

#include "APP/Layout/Confirm/ConfirmLabels.h"

class FlashCommonInOut;
struct ConfirmText;

namespace Mode::PageWriter {

/// As the menu text of its label.
void WriteText(const LabelText& entry);
/// As an integer variable.
void WriteValue(FlashCommonInOut& layout, const LabelValue& entry);
/// As a string variable, which the movie keeps.
void WriteString(FlashCommonInOut& layout, const LabelText& entry);
/// The picture named by the label shows the texture; none for a texture below 0.
void WriteImage(FlashCommonInOut& layout, const LabelValue& entry);
/// A text or a number, as the time-attack page's rows hold them.
void Write(FlashCommonInOut& layout, const ConfirmText& entry);

/// The server's counts are unsigned; the pages' are not. Large ones are cut to the largest page count.
std::int32_t ToInt(std::uint64_t value);
/// An error line: `line` names the missing piece and takes the operation.
void LogMissing(const char* operation, const char* line);

}  // namespace Mode::PageWriter
