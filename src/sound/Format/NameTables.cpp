/*
 * Looks up entries in two kinds of tables, tone strings and labels, and keeps no state: each call
 * parses the table anew. Both finders check the index against the header's count and return a
 * reader placed at the entry, from which the public functions read one part. Text and data are
 * returned as views, so the table must outlive them.
 */
#include "sound/Api/Banks.h"

#include "sound/Format/NameTableFormat.h"

using common::ByteReader;
using common::ByteSpan;
using QO::Sound2::IsIndex;
using QO::Sound2::ToneStrHeader;

namespace {

constexpr size_t kTitleSize = QO::Sound2::kToneStrTitleSize;

struct LabelHeader {
    uint32_t unused1 = 0;
    int32_t count = -1;
    uint32_t unused2[2] = {};
};

struct LabelHead {
    int32_t id = -1;
    uint32_t unused[3] = {};
};
constexpr size_t kLabelDataSize = 32;

/// A reader at the start of an entry; a failed one when there is none.
ByteReader FindToneStr(ByteSpan table, int index, ToneStrHeader& header) {
    ByteReader reader(table);
    header = reader.Read<ToneStrHeader>();
    if (!IsIndex(index, header.count)) {
        reader.Fail();
    }
    // The header states the entry sizes: with names of 16 bytes and data of 8, entry 2 starts at
    // 32 + 32 + 2 * 24 = 112.
    reader.Skip(kTitleSize + index * (size_t{header.nameSize} + header.dataSize));
    return reader;
}

ByteReader FindLabel(ByteSpan table, int index) {
    ByteReader reader(table);
    if (!IsIndex(index, reader.Read<LabelHeader>().count)) {
        reader.Fail();
    }
    // Label entries have a fixed 48 bytes, so entry 3 starts at 16 + 3 * 48 = 160.
    reader.Skip(index * (sizeof(LabelHead) + kLabelDataSize));
    return reader;
}

}  // namespace

int qoSound2ToneStrGetCount(ByteSpan table) {
    return ByteReader(table).Read<ToneStrHeader>().count;
}

int qoSound2ToneStrGetVersion(ByteSpan table) {
    return ByteReader(table).Read<ToneStrHeader>().version;
}

std::string_view qoSound2ToneStrGetTitle(ByteSpan table) {
    return ByteReader(table).At(sizeof(ToneStrHeader)).ReadFixedText(kTitleSize);
}

std::string_view qoSound2ToneStrGetName(ByteSpan table, int index) {
    ToneStrHeader header;
    ByteReader entry = FindToneStr(table, index, header);
    // The name size is known only after FindToneStr has filled the header.
    return entry.ReadFixedText(header.nameSize);
}

ByteSpan qoSound2ToneStrGetData(ByteSpan table, int index) {
    ToneStrHeader header;
    ByteReader entry = FindToneStr(table, index, header);
    entry.Skip(header.nameSize);
    return entry.ReadBytes(header.dataSize);
}

int qoSound2LabelGetCount(ByteSpan table) {
    return ByteReader(table).Read<LabelHeader>().count;
}

int qoSound2LabelGetId(ByteSpan table, int index) {
    return FindLabel(table, index).Read<LabelHead>().id;
}

ByteSpan qoSound2LabelGetData(ByteSpan table, int index) {
    ByteReader entry = FindLabel(table, index);
    entry.Skip(sizeof(LabelHead));
    return entry.ReadBytes(kLabelDataSize);
}

ByteSpan qoSound2LabelFind(ByteSpan table, int id) {
    // The finder fails at the header's count, which ends the search. Among equal ids the first
    // wins.
    for (int index = 0; FindLabel(table, index).IsOk(); ++index) {
        if (qoSound2LabelGetId(table, index) == id) {
            return qoSound2LabelGetData(table, index);
        }
    }
    return {};
}
