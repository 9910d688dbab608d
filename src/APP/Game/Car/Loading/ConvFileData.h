// One car data file, read whole into engine memory.
#pragma once

#include <string>
#include <vector>

#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/System/File/File.h"
#include "common/ByteReader.h"
#include "engine/Memory/Memory.h"

/// Valid while its file is held.
struct CarFileEntry {
    CarFile::EntryId id;
    common::ByteSpan bytes;
};

using CarContainer = std::vector<CarFileEntry>;

class ConvFileData {
public:
    ConvFileData() = default;
    /// Reads the file at once.
    explicit ConvFileData(const std::string& path) { readFile(path); }
    ~ConvFileData() { release(); }

    /// Paths are those of CarFile. Both answer false while the holder is in use. A file that cannot be read is logged,
    /// and has no bytes.
    bool readFile(const std::string& path);
    bool readFileAsync(const std::string& path);

    bool isInUse() const { return m_bInUse; }
    bool isLoading() const { return m_bInUse && Sys::File::IsLoading(mDesc); }

    /// For a read that has ended: false, after a log line, when it failed.
    bool checkResult() const;

    /// Both are empty until the file has arrived. One that is no sound container is logged, and has no entries.
    common::ByteSpan getBytes() const;
    CarContainer getContainer();

    /// Hands the bytes over to the caller.
    qoMemoryPtr<> takeData();

    /// Waits for a read that is under way.
    void release();

private:
    Sys::File::Handle mDesc;
    std::string m_path;
    bool m_bInUse = false;
};
