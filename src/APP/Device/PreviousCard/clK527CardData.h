// The record on a magnetic card of the previous title, and its protected image. The format is our own (see
// docs/devices.md), so cards that the previous title wrote cannot be read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ByteReader.h"

/// What is taken over from a card, but for the name. A value too large for its field is stored as the field's largest.
struct K527CarValues {
    std::uint32_t carCode = 0;
    std::uint32_t mark = 0;
    std::uint32_t niId1 = 0;
    std::uint32_t niId2 = 0;
    std::uint32_t tunePower = 0;
    std::uint32_t tuneHandling = 0;
    std::uint32_t dress = 0;
    std::uint32_t renewal = 0;
    std::uint32_t carClass = 0;
    std::uint32_t odoCount = 0;
    std::uint32_t joinPlayCount = 0;
    std::uint32_t joinStarCount = 0;
    std::uint32_t targetPlayCount = 0;
    std::uint32_t targetWinCount = 0;
    std::uint32_t storySuccessiveVictoryCount = 0;
    std::uint32_t storySuccessiveVictoryCountMax = 0;
    std::uint32_t storyClearCount = 0;
    std::uint32_t zoltCoin = 0;

    bool hasZolt2NoLosePoint = false;
    bool hasStoryNoLosePoint = false;
    bool hasStoryLose = false;
    bool hasStoryNoLosePoint2 = false;
    bool hasStoryClearPoint = false;

    std::uint32_t customColor = 0;
    std::uint32_t wheel = 0;
    std::uint32_t aero = 0;
    std::uint32_t aeroMirror = 0;
    std::uint32_t bonnet = 0;
    std::uint32_t wing = 0;
    std::uint32_t neon = 0;
    std::uint32_t vinyl = 0;

    bool operator==(const K527CarValues&) const = default;
};

class clK527CardData : public K527CarValues {
public:
    static constexpr std::size_t kImageSize = 207;
    static constexpr std::size_t kNameLength = 5;
    static constexpr std::uint32_t kSpecialId = 999999;  ///< In either id, marks a special card.

    using Image = std::array<std::uint8_t, kImageSize>;
    using Name = std::array<char16_t, kNameLength>;

    enum class IdType : std::uint32_t { Retail, Development };

    enum ErrorFlag : std::uint32_t { kWrongSize = 1, kWrongSum = 2, kWrongCheckValue = 4 };

    struct SuccessionData : K527CarValues {
        std::array<char32_t, kNameLength> name{};
    };

    /// In place of the site setting `previous_card.key`, for a program that makes cards for cabinets elsewhere.
    static void UsePassPhrase(std::string passPhrase);

    clK527CardData() = default;
    /// Decodes an image. One that fails a check gives the default record, with error flags. `plainCopy` receives the
    /// deciphered image of one that passes.
    explicit clK527CardData(common::ByteSpan image, Image* plainCopy = nullptr);

    bool isValid() const { return m_uiErrors == 0; }
    std::uint32_t getErrors() const { return m_uiErrors; }

    void setDefault() { *this = clK527CardData(); }

    /// Cut to five units, or filled up with U+3000.
    void setName(std::u16string_view name);
    const Name& getName() const { return m_name; }

    IdType getIdType() const { return m_idType; }
    void setIdType(IdType type) { m_idType = type; }
    bool isDevel() const { return m_idType == IdType::Development; }

    /// Its car has been taken over.
    bool isDtor() const { return m_bDtor; }
    void setDtor(bool transferred) { m_bDtor = transferred; }

    /// A present card of an earlier title.
    bool isK504PresentCard() const { return m_bK504Present; }
    void setK504PresentCard(bool present) { m_bK504Present = present; }

    bool IsCarCodeBelow15() const;
    SuccessionData GetSuccessionData() const;

    /// Makes the image anew. The initial vectors of an earlier image are kept, so an unchanged record gives the same
    /// bytes, unless a new second one is asked for.
    const Image& encode(bool renewSecondIv = false);
    /// All zero until the record has been decoded or encoded.
    Image getImage() const { return m_image.value_or(Image{}); }

private:
    static constexpr char16_t kBlank = u'\u3000';

    template <class Visitor>
    void VisitIdentity(Visitor& visit);
    template <class Visitor>
    void VisitProgress(Visitor& visit);

    Name m_name = {kBlank, kBlank, kBlank, kBlank, kBlank};
    IdType m_idType = IdType::Retail;
    bool m_bDtor = false;
    bool m_bK504Present = false;
    std::uint32_t m_uiErrors = 0;
    std::optional<Image> m_image;
};

/// Whether the card's car may be taken over. The reason for a refusal is logged.
bool judgeValidSuccessionData(const clK527CardData& a_rCardData);
