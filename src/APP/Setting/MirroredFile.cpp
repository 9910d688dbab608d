#include "APP/Setting/MirroredFile.h"

#include <utility>

#include "APP/System/Log/Log.h"
#include "engine/File/File.h"

namespace Sys::Setting {
namespace {

constexpr char kSaveFolder[] = "sim:save";

}  // namespace

MirroredFile::MirroredFile(std::string_view folder, std::string_view name, int settleFrames)
    : m_niSettleFrames(settleFrames) {
    for (const char* copy : {"00/", "01/"}) {
        m_paths.push_back(std::string(kSaveFolder).append("/").append(folder).append(copy).append(name));
    }
}

bool MirroredFile::IsBusy() {
    if (m_pJob && !m_pJob->IsFinished()) {
        return true;
    }
    if (std::exchange(m_bWriting, false) && HasFailed()) {
        Printf(kLogError, "cannot save %s\n", m_paths.front().c_str());
        m_bFoldersExist = false;
    }
    return false;
}

bool MirroredFile::IsSaving() {
    const bool isBusy = IsBusy();
    if (!m_bLastJobWrites || !m_pJob) {
        return false;
    }
    if (isBusy) {
        return !m_pJob->IsBodyOnDisk();
    }
    // A write that has ended well may still wait for the flush of its last copy. One that has passed over a copy
    // that a start reads first, which it could not open, will not put its body where a start finds it: it has
    // failed in effect.
    return m_pJob->IsSucceeded() && m_pJob->IsBodyFlushing();
}

bool MirroredFile::Read() {
    if (IsBusy()) {
        return false;
    }
    // Now, while nothing else is going on: the calls wait for the disk.
    CreateFolders();
    m_pJob = Utility::FilePackX::CreateReader(m_paths);
    m_bLastJobWrites = false;
    return true;
}

bool MirroredFile::Write(common::ByteSpan body) {
    if (IsBusy()) {
        return false;
    }
    CreateFolders();
    m_pJob = Utility::FilePackX::CreateWriter(m_paths, body, m_niSettleFrames);
    m_bWriting = true;
    m_bLastJobWrites = true;
    return true;
}

bool MirroredFile::Remove() {
    if (IsBusy()) {
        return false;
    }
    m_pJob = Utility::FilePackX::CreateRemover(m_paths);
    m_bLastJobWrites = false;
    return true;
}

/// A folder that cannot be made shows when the write fails.
void MirroredFile::CreateFolders() {
    if (std::exchange(m_bFoldersExist, true)) {
        return;
    }
    qoFileCreateDirectory(kSaveFolder);
    for (const Utility::FileName& path : m_paths) {
        qoFileCreateDirectory(path.substr(0, path.rfind('/')).c_str());
    }
}

}  // namespace Sys::Setting
