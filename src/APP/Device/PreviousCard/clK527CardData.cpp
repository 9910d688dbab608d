#include "APP/Device/PreviousCard/clK527CardData.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include "APP/System/Data/BitBuffers.h"
#include "APP/System/Log/Log.h"
#include "platform/Site/SiteSettings.h"

namespace {

using Digest = std::array<std::uint8_t, 32>;

/// One enciphered half of the record.
struct Section {
    std::array<std::uint8_t, 16> iv;
    std::array<std::uint8_t, 64> data;
};

struct Sections {
    Section identity;
    Section progress;
};

struct ImageLayout {
    Sections sections;
    std::array<std::uint8_t, 13> reserved;  ///< Zero.
    Digest checkValue;                      ///< Keyed, of all before it.
    std::array<std::uint8_t, 2> sum;        ///< Of all bytes before it, little-endian.
};
static_assert(sizeof(ImageLayout) == clK527CardData::kImageSize);

constexpr std::uint32_t kFirstDressableCarCode = 15;

std::mutex g_passPhraseMutex;
std::optional<std::string> g_passPhrase;

void Require(bool succeeded) {
    if (!succeeded) {
        throw std::runtime_error("the cipher library failed");
    }
}

Digest KeyedHash(common::ByteSpan key, common::ByteSpan bytes) {
    Digest digest{};
    Require(HMAC(EVP_sha256(), key.data(), key.size(), bytes.data(), bytes.size(), digest.data(), nullptr) != nullptr);
    return digest;
}

Digest DeriveKey(std::string_view purpose) {
    const std::lock_guard lock(g_passPhraseMutex);
    if (!g_passPhrase) {
        g_passPhrase = platform::SiteSetting("previous_card.key");
    }
    return KeyedHash(common::AsBytes(*g_passPhrase), common::AsBytes(purpose));
}

enum class Direction { Decipher = 0, Encipher = 1 };

void Transform(Section& section, Direction direction) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    const Digest key = DeriveKey("cipher");
    int size = 0;
    Require(context &&
            EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), section.iv.data(),
                              static_cast<int>(direction)) &&
            EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
            EVP_CipherUpdate(context.get(), section.data.data(), &size, section.data.data(), section.data.size()));
}

Digest CheckValue(const ImageLayout& layout) {
    const auto image = std::bit_cast<clK527CardData::Image>(layout);
    return KeyedHash(DeriveKey("check"), std::span(image).first(offsetof(ImageLayout, checkValue)));
}

std::array<std::uint8_t, 2> Sum(const ImageLayout& layout) {
    const auto image = std::bit_cast<clK527CardData::Image>(layout);
    const auto sum = std::accumulate(image.begin(), image.begin() + offsetof(ImageLayout, sum), std::uint16_t{0});
    return std::bit_cast<std::array<std::uint8_t, 2>>(sum);
}

void DrawIv(Section& section) {
    Require(RAND_bytes(section.iv.data(), section.iv.size()) == 1);
}

class Packer {
public:
    template <class Field>
    void operator()(const Field& field, int width) {
        const std::uint64_t value = std::min(static_cast<std::uint64_t>(field), (std::uint64_t{1} << width) - 1);
        for (int bit = 0; bit < width; ++bit) {
            m_bits.PushBack((value >> bit & 1) != 0);
        }
    }

    void Seal(Section& section) const {
        section.data = {};
        std::ranges::copy(m_bits.ToBytes(), section.data.begin());
        Transform(section, Direction::Encipher);
    }

private:
    BitVector m_bits;
};

class Unpacker {
public:
    explicit Unpacker(const Section& deciphered) : m_bits(deciphered.data) {}

    template <class Field>
    void operator()(Field& field, int width) {
        std::uint32_t value = 0;
        for (int bit = 0; bit < width; ++bit) {
            value |= std::uint32_t{m_bits.Test(m_position++)} << bit;
        }
        field = static_cast<Field>(value);
    }

private:
    BitVector m_bits;
    std::size_t m_position = 0;
};

}  // namespace

// The two lists of fields, each with its width in bits, are the format.
template <class Visitor>
void clK527CardData::VisitIdentity(Visitor& visit) {
    visit(carCode, 8);
    for (char16_t& unit : m_name) {
        visit(unit, 16);
    }
    visit(mark, 8);
    visit(niId1, 20);
    visit(niId2, 20);
    visit(m_idType, 1);
    visit(m_bK504Present, 1);
}

template <class Visitor>
void clK527CardData::VisitProgress(Visitor& visit) {
    for (bool* flag : {&m_bDtor, &hasZolt2NoLosePoint, &hasStoryNoLosePoint, &hasStoryLose, &hasStoryNoLosePoint2,
                       &hasStoryClearPoint}) {
        visit(*flag, 1);
    }
    for (std::uint32_t* step : {&tunePower, &tuneHandling, &dress, &renewal, &carClass, &customColor, &wheel, &aero,
                                &aeroMirror, &bonnet, &wing, &neon, &vinyl}) {
        visit(*step, 8);
    }
    for (std::uint32_t* count :
         {&odoCount, &joinPlayCount, &joinStarCount, &targetPlayCount, &targetWinCount, &storySuccessiveVictoryCount,
          &storySuccessiveVictoryCountMax, &storyClearCount, &zoltCoin}) {
        visit(*count, 24);
    }
}

void clK527CardData::UsePassPhrase(std::string passPhrase) {
    const std::lock_guard lock(g_passPhraseMutex);
    g_passPhrase = std::move(passPhrase);
}

clK527CardData::clK527CardData(common::ByteSpan image, Image* plainCopy) {
    if (image.size() != kImageSize) {
        m_uiErrors = kWrongSize;
        return;
    }
    const auto stored = common::ByteReader(image).Read<ImageLayout>();
    if (stored.sum != Sum(stored)) {
        m_uiErrors |= kWrongSum;
    }
    if (CRYPTO_memcmp(stored.checkValue.data(), CheckValue(stored).data(), sizeof(Digest)) != 0) {
        m_uiErrors |= kWrongCheckValue;
    }
    if (!isValid()) {
        return;
    }

    ImageLayout plain = stored;
    Transform(plain.sections.identity, Direction::Decipher);
    Transform(plain.sections.progress, Direction::Decipher);
    Unpacker identity(plain.sections.identity);
    Unpacker progress(plain.sections.progress);
    VisitIdentity(identity);
    VisitProgress(progress);

    m_image = std::bit_cast<Image>(stored);
    if (plainCopy != nullptr) {
        *plainCopy = std::bit_cast<Image>(plain);
    }
}

void clK527CardData::setName(std::u16string_view name) {
    m_name.fill(kBlank);
    name.substr(0, name.find(u'\0')).copy(m_name.data(), kNameLength);
}

bool clK527CardData::IsCarCodeBelow15() const {
    return carCode < kFirstDressableCarCode;
}

clK527CardData::SuccessionData clK527CardData::GetSuccessionData() const {
    SuccessionData data{*this};
    std::ranges::copy(m_name, data.name.begin());
    return data;
}

const clK527CardData::Image& clK527CardData::encode(bool renewSecondIv) {
    auto layout = std::bit_cast<ImageLayout>(getImage());
    if (!m_image) {
        DrawIv(layout.sections.identity);
    }
    if (!m_image || renewSecondIv) {
        DrawIv(layout.sections.progress);
    }

    Packer identity;
    Packer progress;
    VisitIdentity(identity);
    VisitProgress(progress);
    identity.Seal(layout.sections.identity);
    progress.Seal(layout.sections.progress);
    layout.checkValue = CheckValue(layout);
    layout.sum = Sum(layout);
    return m_image.emplace(std::bit_cast<Image>(layout));
}

bool judgeValidSuccessionData(const clK527CardData& a_rCardData) {
    using Sys::kLogInfoT;
    if (!a_rCardData.isValid()) {
        Sys::Printf(kLogInfoT, "judgeValidSuccessionData() failure not Vesk+ data\n");
    } else if (a_rCardData.niId2 == clK527CardData::kSpecialId || a_rCardData.niId1 == clK527CardData::kSpecialId) {
        Sys::Printf(kLogInfoT, "judgeValidSuccessionData() failure niId1[%d] niId2[%d]\n", a_rCardData.niId1,
                    a_rCardData.niId2);
    } else if (a_rCardData.isDevel()) {
        Sys::Printf(kLogInfoT, "judgeValidSuccessionData() failure rEffIdType.isDevel()[%d]\n", true);
    } else if (a_rCardData.isDtor()) {
        Sys::Printf(kLogInfoT, "judgeValidSuccessionData() failure a_rCardData.isDtor()[%d]\n", true);
    } else if (a_rCardData.isK504PresentCard()) {
        Sys::Printf(kLogInfoT, "judgeValidSuccessionData() a_rCardData.isK504PresentCard()[%d]\n", true);
    } else {
        return true;
    }
    return false;
}
