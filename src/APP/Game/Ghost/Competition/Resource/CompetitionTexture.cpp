/*
 * Drives one texture file at a time through a chain of states, from the request through reading
 * and registering back to idle. IsLoading moves the chain on from the main thread, while execute
 * registers the textures on the worker, or in place when there is none. The atomic loadStatus
 * hands the file and its texture count from one thread to the other.
 */
#include "APP/Game/Ghost/Competition/Resource/CompetitionTexture.h"

#include "APP/System/Render/Resources.h"
#include "engine/Texture/Texture.h"

// Keeps a reference to the lines, so they must outlive the object.
CompetitionTexture::CompetitionTexture(const Lines& lines)
    : LoadRequestExecute(lines.className), m_lines(lines), m_life(lines.life, lines.className, lines.endName) {}

void CompetitionTexture::StartLoad(LoadType type, int id, const std::string& path, std::uint32_t startIndex) {
    loadType = type;
    m_niId = id;
    m_path = path;
    m_uiStartIndex = startIndex;
    Sys::Printf(Sys::kLogInfo, "%s::%s\n", GetName(), "GetStartTextureIndex");
    Sys::Printf(Sys::kLogInfo, "\t startTextureIndex:0x0%x\n", startIndex);
    Sys::File::Load(path, m_file);
    loadStatus = Status::Requested;
}

bool CompetitionTexture::IsLoading() {
    // Read once, because the worker may change it meanwhile; the switch and the log line then use
    // the same value. With the file ready and no worker, the first call moves to Reading, the
    // second registers, and the third finishes and answers false.
    const Status status = loadStatus;
    switch (status) {
    case Status::Idle:
        return false;
    case Status::Registered:
        Finish();
        return false;
    case Status::Requested:
        loadStatus = Status::Reading;
        break;
    case Status::Reading:
        TakeFile();
        break;
    case Status::Registering:
        Register();
        break;
    }
    Sys::Printf(Sys::kLogInfo, m_lines.status, "IsLoading", m_niId, static_cast<int>(status));
    return true;
}

void CompetitionTexture::TakeFile() {
    if (Sys::File::IsLoading(m_file)) {
        return;
    }
    // An empty file ends the load without marking its type as loaded. This call of IsLoading still
    // answers true, the next one false.
    if (m_file.GetBytes().empty()) {
        Sys::Printf(Sys::kLogError, "[%s] None File:%s\n", "IsLoading", m_path.c_str());
        loadStatus = Status::Idle;
        return;
    }
    loadStatus = Status::Registering;
    Register();
}

void CompetitionTexture::Register() {
    LoadRequest* worker = LoadRequest::GetInstance();
    if (worker == nullptr) {
        execute();
    } else if (worker->IsIdle() && loadStatus == Status::Registering) {
        // In this order: the worker may just have finished this very file.
        worker->Request(this);
    }
}

int CompetitionTexture::execute() {
    if (loadStatus == Status::Registering) {
        loadTextureNum = Sys::Util::SysTextureLoadBank(m_file.GetBytes(), m_uiStartIndex, QO::Texture::kNumberFromFirst,
                                                       kFirstBank + loadType);
        Sys::Printf(Sys::kLogInfo, m_lines.finished, "execute");
        Sys::Printf(Sys::kLogInfo, "\t LoadTextureNum:%d\n", loadTextureNum);
        // Stored last, so that loadTextureNum is complete when the main thread sees Registered and
        // calls Finish.
        loadStatus = Status::Registered;
    }
    return 0;
}

void CompetitionTexture::Finish() {
    SetTextureIndexOfSize(m_uiStartIndex, loadTextureNum);
    Sys::File::FreeData(m_file);
    isLoaded[loadType] = true;
    loadStatus = Status::Idle;
}

void CompetitionTexture::Abandon() {
    if (LoadRequest* worker = LoadRequest::GetInstance(); worker != nullptr && loadStatus == Status::Registering) {
        worker->Suspend();
    }
    // The status is looked at afresh, as the worker may have registered the textures meanwhile.
    // Finish then marks the bank as loaded, and Unload goes on to release it.
    if (loadStatus == Status::Registered) {
        Finish();
    } else {
        Sys::File::FreeData(m_file);
        loadStatus = Status::Idle;
    }
}

bool CompetitionTexture::Holds(LoadType type) const {
    return type < kCompetitionLoadTypeCount && (isLoaded[type] || (!IsIdle() && loadType == type));
}

void CompetitionTexture::Unload(LoadType type) {
    if (!Holds(type)) {
        Sys::Printf(Sys::kLogError, m_lines.unloaded, "Unload", static_cast<int>(type), m_niId);
        return;
    }
    if (!IsIdle() && loadType == type) {
        Abandon();
    }
    if (isLoaded[type]) {
        Sys::Printf(Sys::kLogInfo, m_lines.unload, m_lines.unloadTitle, "Unload");
        Sys::Printf(Sys::kLogInfo, m_lines.unloadId, m_niId);
        Sys::Util::SysTextureReleaseBank(kFirstBank + static_cast<int>(type));
        isLoaded[type] = false;
        ResetTextureIndexOfSize(type);
    }
}

// Must run while the derived object still exists, since Unload calls its ResetTextureIndexOfSize.
// Asking Holds first avoids an error line for types with nothing to unload.
void CompetitionTexture::UnloadAll() {
    for (unsigned type = 0; type < kCompetitionLoadTypeCount; ++type) {
        if (Holds(static_cast<LoadType>(type))) {
            Unload(static_cast<LoadType>(type));
        }
    }
}

void CompetitionTexture::LogSlots(std::span<const std::uint32_t> indices) {
    int slot = 0;
    for (const std::uint32_t index : indices) {
        // Slot, whether it has a picture, index: an empty second slot gives [1:0:0x7f000000].
        Sys::Printf(Sys::kLogInfo, " [%d:%d:0x%x] ", slot++, index != kNoTexture, index);
    }
}
