// One save file in its two copies, "sim:save/FOLDER00/NAME" and "sim:save/FOLDER01/NAME", with one job at a time.
#pragma once

#include <string_view>

#include "APP/System/File/FilePackX.h"
#include "common/ByteReader.h"

namespace Sys::Setting {

/// Main thread only.
class MirroredFile {
public:
    /// Frames between writing the two copies, so that the first is on the disk before the second is touched.
    static constexpr int kSettleFrames = 10;

    MirroredFile(std::string_view folder, std::string_view name, int settleFrames = kSettleFrames);

    /// Each does nothing, and answers false, while the last job still runs. Writing creates missing folders.
    bool Read();
    bool Write(common::ByteSpan body);
    bool Remove();

    /// Also logs a write that has failed since the last call.
    bool IsBusy();

    /// Whether the last job is a write whose body a read would not yet find after a power cut, and that has not
    /// failed. It ends as soon as one copy holds the body on the disk, often long before the job does, and at the
    /// latest when the job has ended and no flush that it waits for could still change what a read finds.
    bool IsSaving();

    bool HasEnded() const { return m_pJob && m_pJob->IsFinished(); }
    bool HasFailed() const { return HasEnded() && !m_pJob->IsSucceeded(); }

    /// What a read has found; empty when neither copy was usable.
    common::ByteSpan GetBody() const { return m_pJob ? m_pJob->GetBody() : common::ByteSpan(); }
    void ReleaseBody() { m_pJob.reset(); }

    const std::vector<Utility::FileName>& GetPaths() const { return m_paths; }

private:
    void CreateFolders();

    std::vector<Utility::FileName> m_paths;
    int m_niSettleFrames;
    std::shared_ptr<Utility::FilePackX> m_pJob;
    bool m_bWriting = false;  ///< Until a failure of the last write has been logged.
    bool m_bLastJobWrites = false;
    bool m_bFoldersExist = false;
};

}  // namespace Sys::Setting
