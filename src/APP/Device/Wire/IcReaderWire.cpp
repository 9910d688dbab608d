/*
 * Turns an IC card answer into bytes and back. The bytes carry no field names or tags, so
 * WriteCard and ReadCard must keep the same fields, widths and order. The chip id does not travel:
 * ReadCard makes it again with ToChipId.
 */
#include "APP/Device/Wire/IcReaderWire.h"

namespace Sys::Device::IcReaderWire {

void WriteCard(common::ByteWriter& writer, const IcCardResponse& card) {
    writer.Write(card.family);
    writer.Write(card.felicaOsVersion);
    writer.Write(card.cardId);
    writer.Write(card.cardType);
    writer.Write(card.idNumber);
    writer.Write(card.typeCode);
    writer.Write(card.regionCode);
    writer.WriteTerminatedText(card.accessCode);
    writer.WriteTerminatedText(card.productId);
}

IcCardResponse ReadCard(common::ByteReader& reader) {
    IcCardResponse card;
    card.family = reader.Read<std::int32_t>();
    card.felicaOsVersion = reader.Read<std::int32_t>();
    card.cardId = reader.Read<decltype(card.cardId)>();
    card.cardType = reader.Read<std::int32_t>();
    card.idNumber = reader.Read<std::int32_t>();
    card.typeCode = reader.Read<std::uint16_t>();
    card.regionCode = reader.Read<std::uint8_t>();
    card.accessCode = reader.ReadTerminatedText();
    card.productId = reader.ReadTerminatedText();
    card.chipId = ToChipId(card.cardId);
    return card;
}

std::string ToChipId(common::ByteSpan cardId) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : cardId) {
        // The high four bits come first, and a small byte keeps its leading zero: 0x0A gives "0A",
        // 0x4F gives "4F".
        text += kDigits[byte / kDigits.size()];
        text += kDigits[byte % kDigits.size()];
    }
    return text;
}

}  // namespace Sys::Device::IcReaderWire
