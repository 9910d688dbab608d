#include "APP/Network/MakerService/engine/Base/Coding.h"

#include <openssl/evp.h>
#include <zlib.h>

namespace kovra {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr std::size_t kGroupBytes = 3;
constexpr std::size_t kGroupCharacters = 4;
constexpr int kCharacterBits = 6;
constexpr int kByteBits = 8;

}  // namespace

std::uint32_t Crc32Update(std::span<const std::uint8_t> data, std::uint32_t crc) {
    return data.empty() ? crc : static_cast<std::uint32_t>(crc32_z(crc, data.data(), data.size()));
}

Md5 Md5Compute(common::ByteSpan data) {
    Md5 digest{};
    EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return digest;
}

std::string Base64Encode(std::string_view data) {
    std::string text((data.size() + kGroupBytes - 1) / kGroupBytes * kGroupCharacters, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), common::AsBytes(data).data(),
                    static_cast<int>(data.size()));
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    const std::size_t padding = text.find(kPadding);
    if (padding != std::string_view::npos && padding % kGroupCharacters < 2) {
        return std::nullopt;
    }
    std::string data;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char character : text.substr(0, padding)) {
        const std::size_t value = kAlphabet.find(character);
        if (value == std::string_view::npos) {
            return std::nullopt;
        }
        bits = bits << kCharacterBits | static_cast<std::uint32_t>(value);
        bitCount += kCharacterBits;
        if (bitCount >= kByteBits) {
            bitCount -= kByteBits;
            data.push_back(static_cast<char>(bits >> bitCount));
        }
    }
    return data;
}

}  // namespace kovra
