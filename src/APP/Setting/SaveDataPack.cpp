/*
 * Builds a head from a kind and a body, and checks stored data by building that head again and
 * comparing the two. SetBody renews the head with the body, while SetData keeps the stored head,
 * so that IsSaveData has something to compare.
 */
#include "APP/Setting/SaveDataPack.h"

#include <string>

#include "APP/System/Data/Crc16.h"
#include "APP/System/Log/Log.h"
#include "common/ByteWriter.h"

namespace Sys::Setting {

// MakeHead reads the kind and the body, so the head must stay the last member declared.
SaveDataPack::SaveDataPack(const SaveDataKind& kind) : m_kind(kind), m_head(MakeHead()) {
    Printf(kLogInfo, "constract SaveDataTemplate Header[%s]\n", std::string(kind.name).c_str());
}

SaveDataPack::Head SaveDataPack::MakeHead() const {
    Head head{.version = m_kind.version,
              .crc = m_body.empty() ? 0u : Utility::Crc16(m_body),
              .size = static_cast<uint32_t>(m_body.size())};
    m_kind.name.copy(head.name.data(), head.name.size());
    int64_t sum = 0;
    for (const uint8_t byte : m_body) {
        // Bytes count as signed: 0x01 and 0xFF add up to 0, not 256.
        sum += static_cast<int8_t>(byte);
    }
    head.sum = static_cast<int32_t>(sum);
    return head;
}

void SaveDataPack::SetBody(common::ByteSpan body) {
    m_body.assign(body.begin(), body.end());
    m_head = MakeHead();
}

void SaveDataPack::SetData(common::ByteSpan stored) {
    common::ByteReader reader(stored);
    m_head = reader.Read<Head>();
    // The stored size is limited to the bytes present. If the head says 100 and 60 follow, the
    // body gets 60 and the size test fails later.
    m_body = reader.ReadArray<uint8_t>(std::min<size_t>(m_head.size, reader.Remaining()));

    // The eight characters have no terminator, so they are copied by range before printing.
    const std::string name(m_head.name.begin(), m_head.name.end());
    Printf(kLogInfo, "m_Header[%s] %d\n", name.c_str(), static_cast<int>(name.size()));
    Printf(kLogInfo, "t_ver  %d\n", int{sizeof(m_head.version)});
    Printf(kLogInfo, "t_crc  %d\n", int{sizeof(m_head.crc)});
    Printf(kLogInfo, "t_sum  %d\n", int{sizeof(m_head.sum)});
    Printf(kLogInfo, "t_size %d\n", int{sizeof(m_head.size)});
    Printf(kLogInfo, "m_Body %d\n", static_cast<int>(m_body.size()));
}

common::Bytes SaveDataPack::GetData() const {
    common::ByteWriter writer;
    writer.Write(m_head);
    writer.WriteBytes(m_body);
    return writer.Take();
}

bool SaveDataPack::IsSaveData() const {
    const Head expected = MakeHead();
    const struct {
        bool passed;
        const char* okLine;
        const char* errorLine;
    } tests[] = {
        {m_head.name == expected.name, "HeaderName Check OK\n", "HeaderName Error\n"},
        {m_head.version == expected.version, "Version Check OK\n", "Version Error\n"},
        {m_head.crc == expected.crc, "CRC OK\n", "CRC Error\n"},
        {m_head.sum == expected.sum, "Check Sum OK\n", "CheckSum Error\n"},
        {m_head.size == expected.size, "Size OK\n", "Size Error\n"},
    };
    bool passed = true;
    // Every test is logged, even after one has failed.
    for (const auto& test : tests) {
        Printf(kLogInfo, "%s", test.passed ? test.okLine : test.errorLine);
        passed = passed && test.passed;
    }
    return passed;
}

}  // namespace Sys::Setting
