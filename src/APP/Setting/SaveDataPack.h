// Wraps bytes in a head that names their kind and carries three checks of them. It touches no file.
#pragma once

#include <array>
#include <string_view>

#include "common/ByteReader.h"

namespace Sys::Setting {

struct SaveDataKind {
    std::string_view name;  ///< Eight characters.
    uint32_t version;
};

inline constexpr SaveDataKind Ktr2TestModeDataHeader = {"KTR2BOOK", 1};
inline constexpr SaveDataKind DummyDataHeader = {"DUMMY___", 0xFFFF};

/// To store: SetBody, then GetData. To load: SetData, IsSaveData, then GetBody.
class SaveDataPack {
public:
    explicit SaveDataPack(const SaveDataKind& kind);

    void SetBody(common::ByteSpan body);
    const common::Bytes& GetBody() const { return m_body; }

    /// Takes what is there and tests nothing.
    void SetData(common::ByteSpan stored);
    common::Bytes GetData() const;

    /// Whether the head fits the kind and the body.
    bool IsSaveData() const;

private:
    struct Head {
        std::array<char, 8> name = {};
        uint32_t version = 0;
        uint32_t crc = 0;  ///< 16 bits; 0 for an empty body.
        int32_t sum = 0;   ///< Of the bytes taken as signed.
        uint32_t size = 0;
    };

    Head MakeHead() const;

    SaveDataKind m_kind;
    common::Bytes m_body;
    Head m_head;
};

}  // namespace Sys::Setting
