// What the pictures of a convention and of a name plate have in common: one file at a time is read, then registered
// in the bank of its load type by the load-request worker. All else happens on the main thread.
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "APP/Game/Ghost/Competition/Info/CompetitionLog.h"
#include "APP/System/File/File.h"
#include "APP/System/File/LoadRequest.h"

class CompetitionTexture : public LoadRequestExecute {
public:
    using LoadType = GHOST_COMPETITION_LOAD_TYPE;

    static constexpr std::uint32_t kNoTexture = 0x7F000000;
    static constexpr int kFirstBank = 25;  ///< Plus the load type.

    /// The log lines of a kind of picture, whole; each takes the operation first.
    struct Lines {
        const char* className;
        const char* life;  ///< With the class name, and with "~" and the class name.
        const char* endName;
        const char* status;  ///< Then the id and the load status.
        const char* finished;
        const char* unloaded;     ///< Then the load type and the id: there was nothing to unload.
        const char* unload;       ///< Its second argument is the operation.
        const char* unloadId;     ///< Only the id.
        const char* unloadTitle;  ///< The first argument of `unload`.
    };

    /// Once a frame: advances the load.
    bool IsLoading();

    /// Releases the whole bank of the load type. A load of that type that is under way is given up.
    void Unload(LoadType type);

    /// Unload has something to do.
    bool Holds(LoadType type) const;

    int execute() override;

protected:
    explicit CompetitionTexture(const Lines& lines);

    /// A derived destructor must call it.
    void UnloadAll();

    /// No file is on its way; a second load must wait for that.
    bool IsIdle() const { return loadStatus == Status::Idle; }
    void StartLoad(LoadType type, int id, const std::string& path, std::uint32_t startIndex);
    bool IsMarkedLoaded(LoadType type) const { return isLoaded[type]; }
    LoadType GetLoadType() const { return loadType; }

    /// Hands out the indices from `start` on to the slots of the file that has just been registered.
    virtual void SetTextureIndexOfSize(std::uint32_t start, int textureCount) = 0;
    virtual void ResetTextureIndexOfSize(LoadType type) = 0;

    /// For the log.
    static void LogSlots(std::span<const std::uint32_t> indices);

private:
    enum class Status { Requested = 0, Reading = 1, Registering = 2, Idle = 3, Registered = 4 };

    void TakeFile();
    void Register();
    void Finish();
    void Abandon();

    const Lines& m_lines;
    LifeLog m_life;
    int m_niId = 0;
    std::string m_path;
    Sys::File::Handle m_file;
    std::uint32_t m_uiStartIndex = 0;

    std::atomic<Status> loadStatus = Status::Idle;  ///< The worker takes it from Registering to Registered.
    LoadType loadType = kCompetitionLoadTypeCount;  ///< Of the current or the last load.
    int loadTextureNum = 0;                         ///< Negative for a damaged file.
    std::array<bool, kCompetitionLoadTypeCount> isLoaded{};
};
