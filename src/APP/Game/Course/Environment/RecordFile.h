#pragma once

#include <vector>

#include "APP/System/File/File.h"
#include "common/ByteReader.h"

namespace Game {

/// Waits for a file that is a bare array of records. A remainder is ignored; a file that cannot be read holds none.
template <class Record>
std::vector<Record> ReadRecordFile(std::string_view path) {
    Sys::File::Handle file;
    Sys::File::LoadSync(path, file);
    common::ByteReader reader(file.GetBytes());
    std::vector<Record> records = reader.ReadArray<Record>(reader.Size() / sizeof(Record));
    Sys::File::FreeData(file);
    return records;
}

}  // namespace Game
