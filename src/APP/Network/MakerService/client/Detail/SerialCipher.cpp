// The serial number goes out under a key made from the day's date: a format the service expects, not a protection.
// The date's eight digits, rearranged in the order that the key-order setting gives, are both key and IV.

// The block cipher's own calls: the providers offer it only with the legacy provider loaded.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>

#include <cstring>
#include <vector>

#include "APP/Network/MakerService/client/Detail/FormPosts.h"

namespace {

constexpr std::size_t kDigits = 8;
constexpr std::size_t kBlock = 8;

bool IsDigits(const char* text, char last) {
    if (text == nullptr || std::strlen(text) != kDigits) {
        return false;
    }
    for (std::size_t i = 0; i < kDigits; ++i) {
        if (text[i] < '0' || text[i] > last) {
            return false;
        }
    }
    return true;
}

/// False unless both texts are eight digits and every place of the order names one of the date's.
bool MakeKey(unsigned char (&key)[kDigits], const char* keyDate, const char* keyOrder) {
    if (!IsDigits(keyDate, '9') || !IsDigits(keyOrder, '0' + kDigits - 1)) {
        return false;
    }
    for (std::size_t i = 0; i < kDigits; ++i) {
        key[i] = static_cast<unsigned char>(keyDate[keyOrder[i] - '0']);
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::int32_t vantu_serial_encrypt(char* output, std::size_t* length, const char* plain, const char* keyDate,
                                  const char* keyOrder) {
    unsigned char key[kDigits];
    if (!MakeKey(key, keyDate, keyOrder)) {
        return -7;
    }
    const std::size_t size = std::strlen(plain);
    const std::size_t blocks = size / kBlock + 1;
    if (*length < 2 * kBlock * blocks + 1) {
        return -3;
    }
    std::vector<unsigned char> padded(blocks * kBlock, static_cast<unsigned char>(kBlock - size % kBlock));
    std::memcpy(padded.data(), plain, size);
    std::vector<unsigned char> cipher(padded.size());
    BF_KEY schedule;
    BF_set_key(&schedule, sizeof(key), key);
    unsigned char iv[kBlock];
    std::memcpy(iv, key, kBlock);
    BF_cbc_encrypt(padded.data(), cipher.data(), static_cast<long>(padded.size()), &schedule, iv, BF_ENCRYPT);
    OPENSSL_cleanse(&schedule, sizeof(schedule));
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < cipher.size(); ++i) {
        output[2 * i] = kHex[cipher[i] >> 4];
        output[2 * i + 1] = kHex[cipher[i] & 0x0F];
    }
    output[2 * cipher.size()] = '\0';
    *length = 2 * cipher.size();
    return 0;
}

bool vantu_serial_decrypt(std::string& plain, std::string_view hex, const char* keyDate, const char* keyOrder) {
    unsigned char key[kDigits];
    if (!MakeKey(key, keyDate, keyOrder) || hex.empty() || hex.size() % (2 * kBlock) != 0) {
        return false;
    }
    std::vector<unsigned char> cipher(hex.size() / 2);
    for (std::size_t i = 0; i < cipher.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        cipher[i] = static_cast<unsigned char>(high << 4 | low);
    }
    std::vector<unsigned char> padded(cipher.size());
    BF_KEY schedule;
    BF_set_key(&schedule, sizeof(key), key);
    unsigned char iv[kBlock];
    std::memcpy(iv, key, kBlock);
    BF_cbc_encrypt(cipher.data(), padded.data(), static_cast<long>(cipher.size()), &schedule, iv, BF_DECRYPT);
    OPENSSL_cleanse(&schedule, sizeof(schedule));
    const std::size_t pad = padded.back();
    if (pad == 0 || pad > kBlock) {
        return false;
    }
    for (std::size_t i = padded.size() - pad; i < padded.size(); ++i) {
        if (padded[i] != pad) {
            return false;
        }
    }
    plain.assign(reinterpret_cast<const char*>(padded.data()), padded.size() - pad);
    return true;
}
