// Streams the course: first what the whole map needs, then, for as long as it lives, the section that the camera is in
// and its neighbours. One file at a time is read into a heap of its own and handed to the loading worker, which
// registers it with the engine, so the main thread never waits. What cannot be read or registered is logged and left
// out.
#pragma once

#include <optional>

#include "APP/Game/Course/Loader/CourseLua.h"
#include "APP/Game/Course/Loader/DataBlock.h"
#include "APP/System/File/File.h"
#include "APP/System/File/LoadRequest.h"
#include "APP/System/Heap/MtxHeap.h"
#include "engine/Memory/Memory.h"

class LoadManager final : public LoadRequestCourseLoader {
public:
    enum LoadStatus : int { kIdle, kReadingTextures, kRegisteringTextures, kReadingSection, kRegisteringSection };

    /// After DataBlock::Initialize.
    static bool Initialize();
    /// Releases every model of the engine, and the texture banks 100 to 199.
    static void Finalize();
    /// Releases only what the course has loaded.
    static void SuspendFinalize();
    /// Null, with an error line, when there is none.
    static LoadManager* GetInstance();
    /// Whether there is one, without a line.
    static bool IsInitialized();

    explicit LoadManager(DataBlock& data);
    ~LoadManager() override;

    /// Adds the map's scripts and tells the data block and the environment where the course lies. Nothing is read
    /// before the first Update.
    bool SetupLoad(int map, bool night);

    /// Once a frame, with the section index at the camera; 0 changes nothing.
    void Update(int section);

    /// Whether a file is being read.
    bool IsLoading();
    /// Whether the current section and its neighbours are all there.
    bool IsLoaded() const { return m_bLoaded; }
    LoadStatus GetLoadStatus() const;

    /// From now on the worker pauses between its steps. While racing, the engine's uploads are paced too.
    void SetLoadMode(bool racing);

    CourseLua& GetScript() { return m_script; }
    const std::string& GetCourseDataPath() const { return m_courseDataPath; }

private:
    enum class Phase {
        Start,
        ResidentTextures,
        Skydomes,
        ResidentModels,
        StageList,
        Watch,
        ReleaseSections,
        ReleaseTextures,
        StageTextures,
        Sections,
    };

    /// A job on its way through the file service and the worker. Its file is m_jobPath.
    struct Job {
        LoadCommand command = LoadCommand::None;
        int subject = 0;  ///< The texture bank or the section.
        bool posted = false;
    };

    // The main thread. Each phase starts one job in a frame, or goes on to the next phase.
    void Enter(Phase phase);
    void StartArea();
    void ReserveSectionModels();
    void LoadResidentTextures();
    void LoadSkydomes();
    void LoadResidentModels();
    void ListStageTextures();
    void Watch(int section);
    void ListNeighbours();
    void ListChanges();
    void SeqRelease();
    void SeqStageTexture();
    void SeqLoad();
    bool PrepareSection(int section);
    void AddStageReference(int section, int change);

    void StartJob(LoadCommand command, int subject = 0);
    /// Of the file that m_jobPath names.
    void StartFileJob(LoadCommand command, int subject = 0);
    void StepJob();
    void Stop();
    void ReleaseCourse();

    // The worker.
    void ClearPendingStep() override {}
    void RunStep(LoadCommand step) override;
    std::uint32_t GetStepPause() const override { return m_uiStepPause; }
    void BankSet();
    void Stage_BankSet();
    void EntrySkydome();
    void EntryModels();
    void SeqEntryModels();
    void ReleaseModels(DataBlock::Section& section);
    void Stage_BankRelease();
    void RegisterTextures(const char* failure);
    std::optional<QO::Model::BlockHead> LoadModel(int offset, std::uint32_t slot);
    void PauseFor(std::uint32_t bytes) const;

    DataBlock& m_data;
    CourseLua m_script;
    std::string m_courseDataPath;

    qoMemoryPtr<> m_pHeapMemory;
    VXL::MtxHeap<VXL::MemHeap, VXL::Mutex> m_heap;
    Sys::File::Handle m_file;
    std::optional<Job> m_job;
    // The main thread writes it before the job starts, and the worker reads it while the job runs. Sections load while
    // the race runs, so it keeps its room.
    std::string m_jobPath;  ///< Empty for a job without a file.

    Phase m_ePhase = Phase::Start;
    std::size_t m_uiItem = 0;     ///< The next of the phase's list.
    std::size_t m_uiTexture = 0;  ///< The next of the stage set that is being loaded.
    std::vector<int> m_releaseList;
    std::vector<int> m_loadList;
    std::vector<DataBlock::TextureSet*> m_stageLoadList;
    bool m_bLoaded = false;
    std::atomic<std::uint32_t> m_uiStepPause = 0;  ///< Microseconds.
};
