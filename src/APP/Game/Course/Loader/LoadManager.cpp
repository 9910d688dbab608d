/*
 * Runs the course's streaming as a state machine: an Update advances either the one job under way
 * or the current phase, never both. The opening phases load the resident textures, sky domes and
 * resident models and list the stage texture sets. Then Watch waits for a new section, and the
 * release and load phases follow it and lead back to Watch. A job reads its file into m_file, is
 * posted to LoadRequest, and is dropped once the service is idle again. Reference counts in the
 * stage sets tie textures to the sections that need them.
 */
#include "APP/Game/Course/Loader/LoadManager.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "engine/Model/Model.h"

namespace {

// 60 << 20 is 62,914,560 bytes. The file of the job under way is read into it and freed before the
// next job starts.
constexpr std::uint32_t kHeapSize = 60 << 20;
constexpr std::uint32_t kStepPause = 2000;
constexpr int kAreaScriptCount = 2;
constexpr std::size_t kPathRoom = 256;  ///< Of a file's path, before it must grow.
constexpr int kFirstCourseBank = 100;
constexpr int kLastCourseBank = 199;

std::unique_ptr<LoadManager> g_pInstance;

/// Holds a script's count to what there is room for.
int Limit(int count, int capacity, const char* what) {
    if (count > capacity) {
        Sys::Printf(Sys::kLogError, "LoadManager : %d %s, but room for %d\n", count, what, capacity);
    }
    // A negative count becomes 0 without a line; 12 with room for 8 is logged and becomes 8. The
    // capacity must not be negative, as clamp needs its lower bound not above its upper one.
    return std::clamp(count, 0, capacity);
}

}  // namespace

// ---- Life -----------------------------------------------------------------------------------------------------------

bool LoadManager::Initialize() {
    DataBlock* const data = DataBlock::GetInstance();
    if (data == nullptr || g_pInstance) {
        Sys::Printf(Sys::kLogError, "LoadManager::Initialize() : failed construct\n");
        return false;
    }
    g_pInstance = std::make_unique<LoadManager>(*data);
    return true;
}

void LoadManager::Finalize() {
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "LoadManager::Finalize() : It has not been generated yet\n");
        return;
    }
    // Stopping first keeps the worker and the file read from touching models, banks or the heap
    // while they go.
    g_pInstance->Stop();
    qoModelReleaseAll();
    for (int bank = kFirstCourseBank; bank <= kLastCourseBank; ++bank) {
        Sys::Util::SysTextureReleaseBank(bank);
    }
    g_pInstance.reset();
}

void LoadManager::SuspendFinalize() {
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "LoadManager::SuspendFinalize() : It has not been generated yet\n");
        return;
    }
    g_pInstance->Stop();
    // After Stop, because Stop's SetLoadMode sets the pause that ReleaseCourse clears; before the
    // reset, because it needs the instance.
    g_pInstance->ReleaseCourse();
    g_pInstance.reset();
}

LoadManager* LoadManager::GetInstance() {
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "LoadManager::GetInstance() : No Generated !\n");
    }
    return g_pInstance.get();
}

bool LoadManager::IsInitialized() {
    return g_pInstance != nullptr;
}

LoadManager::LoadManager(DataBlock& data)
    : m_data(data),
      m_pHeapMemory(
          static_cast<std::byte*>(qoMemoryAlloc(qoMemoryKind::Main, Sys::File::kDefaultAlignment, kHeapSize))) {
    if (!m_pHeapMemory || !m_heap.Create({m_pHeapMemory.get(), kHeapSize})) {
        Sys::Printf(Sys::kLogError, "LoadManager::Initialize() : failed out of memory\n");
    }
    if (!m_script.load()) {
        Sys::Printf(Sys::kLogError, "LoadManager::Initialize() : failed create CourseLua\n");
    }
    // The lists and the path are filled while the race runs, and never need more room than this.
    m_releaseList.reserve(DataBlock::kMaxSections);
    m_loadList.reserve(DataBlock::kNeighbourCount);
    m_stageLoadList.reserve(DataBlock::kMaxTextureSets);
    m_jobPath.reserve(kPathRoom);
    // Comes last, so that the worker can reach this object only once its members and lists are
    // ready; the destructor takes the pointer back first.
    LoadRequest::SetCourseLoader(this);
}

LoadManager::~LoadManager() {
    LoadRequest::SetCourseLoader(nullptr);
}

/// Lets the job and the read that are under way end.
void LoadManager::Stop() {
    // Suspended before the data is freed, since a posted command works on the file that lies in
    // m_heap. m_job is left set; both callers destroy the instance soon after.
    if (LoadRequest* const service = LoadRequest::GetInstance()) {
        service->Suspend();
    }
    Sys::File::FreeData(m_file, &m_heap);
    SetLoadMode(false);
}

void LoadManager::ReleaseCourse() {
    // Nothing is being raced any more that the pauses would protect.
    m_uiStepPause = 0;
    for (DataBlock::Section& section : m_data.sections) {
        if (section.loaded) {
            ReleaseModels(section);
        }
    }
    for (int model = 0; model < m_data.skydomeCount; ++model) {
        qoModelRelease(DataBlock::kFirstSkydomeSlot + model);
    }
    for (int model = 0; model < m_data.residentModelCount; ++model) {
        qoModelRelease(DataBlock::kFirstResidentSlot + model);
    }
    const auto release = [](const DataBlock::TextureSet& set) {
        if (set.loaded) {
            Sys::Util::SysTextureReleaseBank(set.bank);
        }
    };
    release(m_data.residentTextures);
    std::ranges::for_each(m_data.stageTextures, release);
}

bool LoadManager::SetupLoad(int map, bool night) {
    m_data.map = map;
    m_data.night = night;
    m_courseDataPath = m_script.getCourseDataPath();
    Game::EnvParamManager::SetDataPath(m_courseDataPath);
    for (int number = 0; number < kAreaScriptCount; ++number) {
        char path[256];
        std::snprintf(path, sizeof path, "%sInfo/%s", m_courseDataPath.c_str(),
                      m_script.getAreaRef(map, night, number).c_str());
        if (!m_script.addOpen(path)) {
            Sys::Printf(Sys::kLogError, "LoadManager::SetupLoad() : failed AddOpen (%s)\n", path);
        }
    }
    // Asked for after the area scripts have been added. Sections are numbered from 1, so this is
    // also the highest section index that the loops and toIndex accept.
    m_data.sectionCount = Limit(m_script.getSectionMember(), DataBlock::kMaxSections, "sections");
    return true;
}

void LoadManager::SetLoadMode(bool racing) {
    Sys::Performance::SetLoadBudget(racing ? Sys::Performance::kBudgetPaceAll : Sys::Performance::kBudgetPaceTextures);
    m_uiStepPause = kStepPause;
}

bool LoadManager::IsLoading() {
    return Sys::File::IsLoading(m_file);
}

LoadManager::LoadStatus LoadManager::GetLoadStatus() const {
    const bool registering = m_job && m_job->posted;
    // The opening phases and Watch answer kIdle, so kIdle does not mean that no file is being
    // read; IsLoading tells that. Releases count as reading textures.
    switch (m_ePhase) {
    case Phase::ReleaseSections:
    case Phase::ReleaseTextures:
        return kReadingTextures;
    case Phase::StageTextures:
        return registering ? kRegisteringTextures : kReadingTextures;
    case Phase::Sections:
        return registering ? kRegisteringSection : kReadingSection;
    default:
        return kIdle;
    }
}

// ---- Jobs -----------------------------------------------------------------------------------------------------------

void LoadManager::StartJob(LoadCommand command, int subject) {
    m_jobPath.clear();
    m_job = Job{.command = command, .subject = subject};
}

void LoadManager::StartFileJob(LoadCommand command, int subject) {
    m_job = Job{.command = command, .subject = subject};
    Sys::File::Load(m_jobPath, m_file, &m_heap);
}

// Called once a frame until the job ends. When the file has been read, the command is posted; when
// the service is idle again after that, the worker is done and the job is cleared.
void LoadManager::StepJob() {
    LoadRequest* const service = LoadRequest::GetInstance();
    if (IsLoading() || (service != nullptr && !service->IsIdle())) {
        return;
    }
    if (!m_job->posted) {
        if (service != nullptr && m_file.result == Sys::File::Handle::kSucceeded) {
            // When the request returns false, posted stays false and the next call tries again
            // with the same file.
            m_job->posted = service->RequestCommand(m_job->command);
            return;
        }
        Sys::Printf(Sys::kLogError, "LoadManager::IsLoading() file load failed.\n");
        Sys::Printf(Sys::kLogError, "File Name = %s\n", m_jobPath.c_str());
        // The command never reaches the worker, so the reference that ListChanges added for this
        // section is taken back; otherwise the count of its texture set could not return to 0.
        if (m_job->command == LoadCommand::SeqEntryModels) {
            AddStageReference(m_job->subject, -1);
        }
    }
    Sys::File::FreeData(m_file, &m_heap);
    Sys::File::InitHandle(m_file);
    m_job.reset();
}

// ---- The phases -----------------------------------------------------------------------------------------------------

void LoadManager::Update(int section) {
    // A phase may start a job and call Enter at once, as the sky domes do: this test holds the new
    // phase back until that job is over.
    if (m_job) {
        StepJob();
        return;
    }
    switch (m_ePhase) {
    case Phase::Start:
        return StartArea();
    case Phase::ResidentTextures:
        return LoadResidentTextures();
    case Phase::Skydomes:
        return LoadSkydomes();
    case Phase::ResidentModels:
        return LoadResidentModels();
    case Phase::StageList:
        return ListStageTextures();
    case Phase::Watch:
        return Watch(section);
    case Phase::ReleaseSections:
        return SeqRelease();
    case Phase::ReleaseTextures:
        StartJob(LoadCommand::StageBankRelease);
        return Enter(Phase::StageTextures);
    case Phase::StageTextures:
        return SeqStageTexture();
    case Phase::Sections:
        return SeqLoad();
    }
}

// m_uiItem counts within a phase, so each one starts at its first item. m_uiTexture is not
// touched; SeqStageTexture resets it after each set.
void LoadManager::Enter(Phase phase) {
    m_ePhase = phase;
    m_uiItem = 0;
}

void LoadManager::StartArea() {
    ReserveSectionModels();
    DataBlock::TextureSet& set = m_data.residentTextures;
    const int count = Limit(m_script.getResidentTextureMember(), DataBlock::kMaxSetTextures, "resident textures");
    for (int texture = 0; texture < count; ++texture) {
        set.files.push_back(m_script.getResidentTextureName(texture));
    }
    if (count > 0) {
        set.bank = m_script.getResidentTextureBank();
    }
    Enter(Phase::ResidentTextures);
}

/// Gives each section's model lists, before the race, the room that they take when the section loads during it.
void LoadManager::ReserveSectionModels() {
    for (int section = 1; section <= m_data.sectionCount; ++section) {
        const int categoryCount = std::clamp(m_script.getRegMax(section), 0, DataBlock::kMaxCategories);
        const CourseLua::NumberList counts = m_script.getRegList(section);
        for (int category = 0; category < categoryCount; ++category) {
            m_data.sections[section].categories[category].reserve(
                std::clamp(counts[category], 0, DataBlock::kMaxSectionModels));
        }
    }
}

void LoadManager::LoadResidentTextures() {
    DataBlock::TextureSet& set = m_data.residentTextures;
    if (m_uiItem == set.files.size()) {
        return Enter(Phase::Skydomes);
    }
    // Marked before the first file is in, so that ReleaseCourse frees the bank even when loading
    // stops halfway. A set without files is never marked.
    set.loaded = true;
    m_jobPath = set.files[m_uiItem++];
    StartFileJob(LoadCommand::BankSet, set.bank);
}

void LoadManager::LoadSkydomes() {
    m_data.skydomeCount = Limit(m_script.getSkydomeModelMember(), DataBlock::kMaxSkydomes, "sky domes");
    if (m_data.skydomeCount > 0) {
        // The named string makes the next line a copy, which can reuse the room reserved in
        // m_jobPath; assigning a temporary could replace that buffer with a smaller one.
        const std::string path = m_script.GetSkydome();
        m_jobPath = path;
        StartFileJob(LoadCommand::EntrySkydome);
    }
    Enter(Phase::ResidentModels);
}

void LoadManager::LoadResidentModels() {
    m_data.residentModelCount =
        Limit(m_script.getResidentModelMember(), DataBlock::kMaxResidentModels, "resident models");
    if (m_data.residentModelCount > 0) {
        const std::string path = m_script.getResidentModelName();
        m_jobPath = path;
        StartFileJob(LoadCommand::EntryModels);
    }
    Enter(Phase::StageList);
}

void LoadManager::ListStageTextures() {
    const int setCount = Limit(m_script.getStageTextureSet(), DataBlock::kMaxTextureSets, "texture sets");
    for (int number = 0; number < setCount; ++number) {
        DataBlock::TextureSet& set = m_data.stageTextures.emplace_back();
        set.bank = m_script.getStageTextureBank(number);
        const int count = Limit(m_script.getStageTextureMember(number), DataBlock::kMaxSetTextures, "stage textures");
        for (int texture = 0; texture < count; ++texture) {
            set.files.push_back(m_script.getStageTextureName(number, texture));
        }
    }
    Enter(Phase::Watch);
}

void LoadManager::Watch(int section) {
    // The section is looked at only in this phase: if the camera goes from 3 by way of 4 to 5
    // while 3 still loads, 4 is skipped and 5 is taken up next.
    if (section == 0 || section == m_data.currentSection) {
        return;
    }
    m_data.currentSection = section;
    m_bLoaded = false;
    ListNeighbours();
    ListChanges();
    Enter(Phase::ReleaseSections);
}

void LoadManager::ListNeighbours() {
    // One number for the section itself, then a number and a flag for each further neighbour. If
    // kNeighbourCount were 4, that would be 7 entries, and i = 3 would read entries 5 and 6.
    constexpr int kListLength = 2 * DataBlock::kNeighbourCount - 1;
    const int id = Game::EnvParamManager::GetSectionIDOfIndex(m_data.currentSection);
    const CourseLua::NumberList numbers = m_script.getSectionBuffer(id, kListLength);

    const auto toIndex = [this](int sectionId) {
        const int section = Game::EnvParamManager::GetSectionIndex(sectionId);
        return section <= m_data.sectionCount ? section : 0;
    };
    m_data.neighbours[0] = {toIndex(numbers[0]), false};
    for (int i = 1; i < DataBlock::kNeighbourCount; ++i) {
        m_data.neighbours[i] = {toIndex(numbers[2 * i - 1]), numbers[2 * i] != 0};
    }
}

void LoadManager::ListChanges() {
    m_loadList.clear();
    for (const DataBlock::Neighbour& neighbour : m_data.neighbours) {
        const int section = neighbour.section;
        // A section listed twice among the neighbours is taken once; counted twice, its texture
        // set would keep a reference after the section goes.
        if (section != 0 && !m_data.sections[section].loaded && std::ranges::count(m_loadList, section) == 0) {
            m_loadList.push_back(section);
            m_data.sections[section].stage =
                Game::EnvParamManager::GetStageNumber(Game::EnvParamManager::GetSectionIDOfIndex(section));
            AddStageReference(section, 1);
        }
    }

    Sys::Printf(Sys::kLogInfoD, "調べるセクション数:%d\n", m_data.sectionCount);
    // Additions and removals are both complete before the sets are looked at: going from section 4
    // to section 5 of the same stage takes the count from 1 to 2 and back to 1, so the set stays
    // loaded.
    m_releaseList.clear();
    for (int section = 1; section <= m_data.sectionCount; ++section) {
        if (m_data.sections[section].loaded &&
            std::ranges::count(m_data.neighbours, section, &DataBlock::Neighbour::section) == 0) {
            m_releaseList.push_back(section);
            AddStageReference(section, -1);
        }
    }

    m_stageLoadList.clear();
    for (DataBlock::TextureSet& set : m_data.stageTextures) {
        if (!set.loaded && set.references > 0) {
            m_stageLoadList.push_back(&set);
        }
    }
}

// A section whose stage has no texture set is passed over in both directions, so the counts stay
// paired.
void LoadManager::AddStageReference(int section, int change) {
    if (DataBlock::TextureSet* const set = m_data.FindStageTextures(m_data.sections[section].stage)) {
        set->references += change;
    }
}

void LoadManager::SeqRelease() {
    if (m_uiItem == m_releaseList.size()) {
        return Enter(Phase::ReleaseTextures);
    }
    StartJob(LoadCommand::SeqReleaseModels, m_releaseList[m_uiItem++]);
}

void LoadManager::SeqStageTexture() {
    if (m_uiItem == m_stageLoadList.size()) {
        return Enter(Phase::Sections);
    }
    DataBlock::TextureSet& set = *m_stageLoadList[m_uiItem];
    if (m_uiTexture == set.files.size()) {
        ++m_uiItem;
        m_uiTexture = 0;
        return;
    }
    set.loaded = true;
    m_jobPath = set.files[m_uiTexture++];
    StartFileJob(LoadCommand::StageBankSet, set.bank);
}

void LoadManager::SeqLoad() {
    if (m_uiItem == m_loadList.size()) {
        m_bLoaded = true;
        return Enter(Phase::Watch);
    }
    const int section = m_loadList[m_uiItem++];
    // Runs before the job starts, so that the section's records and slots are ready when the
    // worker gets the command.
    const bool hasModels = PrepareSection(section);
    m_script.getSectionInfo(section, m_jobPath);
    if (hasModels && !m_jobPath.empty()) {
        StartFileJob(LoadCommand::SeqEntryModels, section);
    } else {
        // Nothing will be loaded for the section, so its reference goes back, as in StepJob after
        // a failed read.
        AddStageReference(section, -1);
    }
}

/// Gives each of its models a record and a slot. False when it has no category.
bool LoadManager::PrepareSection(int section) {
    const int categoryCount = Limit(m_script.getRegMax(section), DataBlock::kMaxCategories, "categories");
    if (categoryCount == 0) {
        Sys::Printf(Sys::kLogWarningD, "\t>>>> dbi->DT_TOOLS.NumValue = %d\n", categoryCount);
        return false;
    }
    const CourseLua::NumberList counts = m_script.getRegList(section);

    // Each section owns a fixed range of kMaxSectionModels slots, so sections never overlap. In
    // section 3 with counts 4 and 2, the models take offsets 0 to 3 and 4 to 5 from
    // kFirstSectionSlot + 2 * kMaxSectionModels.
    const std::uint32_t firstSlot = DataBlock::kFirstSectionSlot + DataBlock::kMaxSectionModels * (section - 1);
    int used = 0;
    // Goes over all categories, not just those in use, so that records left from an earlier load
    // are emptied.
    for (int category = 0; category < DataBlock::kMaxCategories; ++category) {
        std::vector<DataBlock::Model>& models = m_data.sections[section].categories[category];
        const int count = category < categoryCount ? counts[category] : 0;
        // The room left shrinks as used grows and never falls below 0, because Limit has held each
        // earlier count to it.
        models.resize(Limit(count, DataBlock::kMaxSectionModels - used, "further models in a section"));
        for (DataBlock::Model& model : models) {
            model = {.slot = firstSlot + used++};
        }
    }
    return true;
}
