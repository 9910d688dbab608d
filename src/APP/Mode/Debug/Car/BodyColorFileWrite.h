// Writers of the colour files. A writer lives for one file: it writes beside the file and, when closed, renames its
// text over the old one, so that a write that fails part way leaves the old file as it was.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "APP/Game/Car/Color/BodyColor.h"

/// The base of the Lua source writers.
class FileWriteBase {
public:
    /// File kinds, which also choose the header.
    enum Kind : int { kDefaultColorFile = 3, kCustomColorFile = 4, kLibraryColorFile = 5 };

    FileWriteBase(std::string path, int kind);
    FileWriteBase(const FileWriteBase&) = delete;
    FileWriteBase& operator=(const FileWriteBase&) = delete;
    /// Closes the file if Close has not: the new text stands only when everything was written.
    virtual ~FileWriteBase();

    /// The header, the variables and the functions. Answers what WriteVariableInfo answered.
    int Write(bool isDebug);
    void WriteHeader(bool isDebug);
    /// Tabs, then one ListVec4 row without its line feed.
    void WriteVec4(float x, float y, float z, float w, int tabs);

    virtual int WriteVariableInfo() { return 0; }
    virtual void WriteFunctionInfo(bool /*flag*/) {}

    /// Writes the final line feed and puts the new file in place of the old. False, with the old file kept, when
    /// anything could not be written.
    bool Close();
    /// Drops what was written: the old file stays.
    void Abandon();

protected:
    std::ofstream& Out() { return m_out; }
    int GetKind() const { return m_kind; }

private:
    int m_kind;
    std::string m_path;
    std::string m_temporary;
    std::ofstream m_out;
    bool m_isClosed = false;
};

using BodyColorLibrary = std::vector<std::unique_ptr<BodyColor>>;

/// A default or custom colour file from an array of records, or the library file from the library's list.
class BodyColorFileWrite : public FileWriteBase {
public:
    BodyColorFileWrite(std::string path, int kind, const BodyColor* records, int count);
    BodyColorFileWrite(std::string path, int kind, const BodyColorLibrary* library, int count);

    /// 1 when written; 0, and nothing written, without records or with a library slot empty.
    int WriteVariableInfo() override;
    void WriteFunctionInfo(bool flag) override;

private:
    int m_count;
    const BodyColor* mBodyCol = nullptr;
    const BodyColorLibrary* mCol = nullptr;
};

/// The name that a library number gives a colour in the files, from the message database.
std::string getLibraryColorName(int libraryNum);
