/*
 * Writes a colour set as Lua source into a temporary file and renames it over the real one once
 * everything has gone out. The base class owns the stream and the order of header, variables and
 * functions; the derived class supplies the last two from borrowed records. After Write answers 0
 * the caller must call Abandon, because Close and the destructor would put the incomplete text in
 * place.
 */
#include "APP/Mode/Debug/Car/BodyColorFileWrite.h"

#include <cstdio>
#include <span>

#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"

namespace {

BodyColorKind GetColorKind(int fileKind) {
    switch (fileKind) {
    case FileWriteBase::kCustomColorFile:
        return kCustomColors;
    case FileWriteBase::kLibraryColorFile:
        return kLibraryColors;
    default:
        return kDefaultColors;
    }
}

}  // namespace

std::string getLibraryColorName(int libraryNum) {
    // Without blanks around it, as the car compiler writes it: the blank name is then an empty one.
    std::string name = Sys::MessageDBManager::GetInstance().GetMessageText(getLibraryColorNameMessage(libraryNum));
    // For a name of blanks alone the first search finds nothing and the erase empties the string;
    // the second search then gives npos, and npos + 1 is 0, which is valid on an empty string.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

FileWriteBase::FileWriteBase(std::string path, int kind)
    : m_kind(kind), m_path(std::move(path)), m_temporary(m_path + ".tmp") {
    // A failed open is not reported here; Close notices it and answers false.
    m_out.open(m_temporary, std::ios::binary | std::ios::trunc);
}

FileWriteBase::~FileWriteBase() {
    Close();
}

int FileWriteBase::Write(bool isDebug) {
    WriteHeader(isDebug);
    const int result = WriteVariableInfo();
    WriteFunctionInfo(false);
    return result;
}

void FileWriteBase::WriteHeader(bool isDebug) {
    m_out << formatBodyColorHeader(GetColorKind(m_kind), isDebug);
}

void FileWriteBase::WriteVec4(float x, float y, float z, float w, int tabs) {
    // A negative count cast to size_t would ask for an enormous string, hence the floor of 0.
    m_out << std::string(static_cast<std::size_t>(std::max(tabs, 0)), '\t') << formatBodyColorRow(x, y, z, w);
}

bool FileWriteBase::Close() {
    if (m_isClosed) {
        return false;
    }
    // Set before the work, so Close acts once: a second call answers false even when the first
    // succeeded.
    m_isClosed = true;
    const bool wasOpen = m_out.is_open();
    m_out << "\n";
    m_out.close();
    // The stream is tested after close(), since the last buffered bytes may fail only then, and
    // the rename comes last.
    if (!wasOpen || m_out.fail() || std::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        std::remove(m_temporary.c_str());
        Sys::Printf(Sys::kLogError, "colour file not written: %s\n", m_path.c_str());
        return false;
    }
    return true;
}

void FileWriteBase::Abandon() {
    if (!m_isClosed) {
        m_isClosed = true;
        m_out.close();
        std::remove(m_temporary.c_str());
    }
}

// The records are borrowed and must outlive the writer; the same holds for the library list below.
BodyColorFileWrite::BodyColorFileWrite(std::string path, int kind, const BodyColor* records, int count)
    : FileWriteBase(std::move(path), kind), m_count(count), mBodyCol(records) {}

BodyColorFileWrite::BodyColorFileWrite(std::string path, int kind, const BodyColorLibrary* library, int count)
    : FileWriteBase(std::move(path), kind), m_count(count), mCol(library) {}

int BodyColorFileWrite::WriteVariableInfo() {
    const bool isLibrary = GetKind() == kLibraryColorFile;
    std::vector<BodyColor> library;
    // The formatter takes a contiguous span, so the library records are copied into one. An empty
    // slot ends the copy early: with a count of 3 and slot 1 empty, one record is held, 1 differs
    // from 3, and nothing is written.
    if (isLibrary && mCol != nullptr && m_count >= 0 && m_count <= std::ssize(*mCol)) {
        for (int index = 0; index < m_count; ++index) {
            if ((*mCol)[index] == nullptr) {
                break;
            }
            library.push_back(*(*mCol)[index]);
        }
    }
    const bool isHeld = isLibrary ? std::ssize(library) == m_count && mCol != nullptr : mBodyCol != nullptr;
    if (!isHeld || m_count < 0) {
        Sys::Printf(Sys::kLogWarning, isLibrary ? "BodyColorFileWrite::WriteVariableInfo() mCol NO data pointer\n"
                                                : "BodyColorFileWrite::WriteVariableInfo() mBodyCol NO data pointer\n");
        return 0;
    }
    const std::span<const BodyColor> colors =
        isLibrary ? std::span<const BodyColor>(library) : std::span<const BodyColor>(mBodyCol, m_count);
    Out() << formatBodyColorVariables(GetColorKind(GetKind()), colors, getLibraryColorName);
    return 1;
}

void BodyColorFileWrite::WriteFunctionInfo(bool /*flag*/) {
    Out() << formatBodyColorFunctions();
}
