// The loader's half that runs on the loading worker.
#include <algorithm>
#include <cstdint>

#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Resources.h"
#include "APP/System/Thread/Sleep.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

namespace {

constexpr std::uint32_t kModelFlags = QO::Model::kUseCallerIndex | QO::Model::kPaced | QO::Model::kGpuBuffers;
// A larger value makes the pauses after large data shorter.
constexpr std::uint32_t kBytesPerPausedMicrosecond = 100;

/// While it lives, the pauses in a model's upload are no longer than a model of that size deserves.
class ShortModelPauses {
public:
    explicit ShortModelPauses(std::uint32_t modelSize) {
        constexpr std::uint32_t kBytesPerMicrosecond = 10;
        // The smaller of the two, so a pause is never lengthened: a model of 50000 bytes gets
        // 5000, or the usual value if that is less.
        Sys::Performance::SetLoadBudgetValue(kValue, std::min(m_uiUsual, modelSize / kBytesPerMicrosecond));
    }
    ~ShortModelPauses() { Sys::Performance::SetLoadBudgetValue(kValue, m_uiUsual); }

private:
    static constexpr int kValue = Sys::Performance::kModelPause;

    // Initialized before the constructor's body runs, so it holds the value from before the
    // change, which the destructor puts back.
    const std::uint32_t m_uiUsual = Sys::Performance::GetLoadBudgetValue(kValue);
};

}  // namespace

// Runs one step of the current job, so m_job must be set for the steps that read its subject. What
// the subject means depends on the step: a bank for textures, a section's index for section
// models. Any other command does nothing here.
void LoadManager::RunStep(LoadCommand step) {
    switch (step) {
    case LoadCommand::BankSet:
        return BankSet();
    case LoadCommand::StageBankSet:
        return Stage_BankSet();
    case LoadCommand::EntrySkydome:
        return EntrySkydome();
    case LoadCommand::EntryModels:
        return EntryModels();
    case LoadCommand::SeqEntryModels:
        return SeqEntryModels();
    case LoadCommand::SeqReleaseModels:
        return ReleaseModels(m_data.sections[m_job->subject]);
    case LoadCommand::StageBankRelease:
        return Stage_BankRelease();
    default:
        return;
    }
}

// Sleeps for the step's pause or for a time that grows with the data, whichever is longer. With a
// step pause of 2000, 1000000 bytes give 10000, while 0 bytes give the plain 2000. A step pause of
// 0 turns the sleeping off.
void LoadManager::PauseFor(std::uint32_t bytes) const {
    if (const std::uint32_t pause = m_uiStepPause; pause != 0) {
        VXL::Sleep(std::max(pause, bytes / kBytesPerPausedMicrosecond));
    }
}

// Registers the whole loaded file under the bank that the job names. A failure is only logged, and
// the caller is not told.
void LoadManager::RegisterTextures(const char* failure) {
    if (Sys::Util::SysTextureLoadBank(m_file.GetBytes(), 0, QO::Texture::kPaced, m_job->subject) <= 0) {
        Sys::Printf(Sys::kLogError, "テクスチャデータ登録エラー。\n");
        Sys::Printf(Sys::kLogError, "%s", failure);
        Sys::Printf(Sys::kLogError, "File Name = %s\n", m_jobPath.c_str());
        Sys::Printf(Sys::kLogError, "Bank = %d\n", m_job->subject);
    }
}

void LoadManager::BankSet() {
    RegisterTextures("LoadManager::setup_area::BankSet() Sys::Util::SysTextureLoadBank error\n");
    PauseFor(m_file.size);
}

void LoadManager::Stage_BankSet() {
    RegisterTextures("LoadManager::setup_area::Stage_BankSet() Sys::Util::SysTextureLoadBank error\n");
}

/// No value when the model does not lie within the file, or the engine refuses it.
std::optional<QO::Model::BlockHead> LoadManager::LoadModel(int offset, std::uint32_t slot) {
    common::ByteReader reader = common::ByteReader(m_file.GetBytes()).At(static_cast<std::size_t>(offset));
    // Read through a copy, so that the reader itself stays at the start of the model and the image
    // below includes the head.
    const auto head = common::ByteReader(reader).Read<QO::Model::BlockHead>();
    const common::ByteSpan image = reader.ReadBytes(head.totalSize);
    // Must live until the upload below has returned, since its destructor brings the usual pause
    // back.
    const ShortModelPauses pauses(head.totalSize);
    // The empty image is tested first, so the engine is never handed a model that the file does
    // not hold in full.
    if (image.empty() || qoModelLoad(image, slot, kModelFlags) <= 0) {
        return std::nullopt;
    }
    return head;
}

// Model numbers map straight to engine slots, so model 1 goes to 6001. A model that fails is
// logged and the rest are still loaded.
void LoadManager::EntrySkydome() {
    for (int model = 0; model < m_data.skydomeCount; ++model) {
        if (!LoadModel(m_script.getSkydomeAdrs(model), DataBlock::kFirstSkydomeSlot + model)) {
            Sys::Printf(Sys::kLogError, "EntrySkydome() qoModelLoad error\n");
            Sys::Printf(Sys::kLogError, "File Name = %s\n", m_jobPath.c_str());
        }
    }
}

void LoadManager::EntryModels() {
    for (int model = 0; model < m_data.residentModelCount; ++model) {
        const int offset = m_script.getResidentModelAdrs(model);
        if (!LoadModel(offset, DataBlock::kFirstResidentSlot + model)) {
            Sys::Printf(Sys::kLogError, "LoadManager::setup_area::EntryModels() qoModelLoad error\n");
            Sys::Printf(Sys::kLogError, "Index : %d / Start : %d\n", model, offset);
            Sys::Printf(Sys::kLogError, "File Name = %s\n", m_jobPath.c_str());
        }
        // Pauses after a failed model too, and only for the step's own pause, as the size is not
        // passed on.
        PauseFor(0);
    }
}

// Fills the section that the job names. The lists must already have their lengths and slots, for
// only the spheres are written here, and a model's place in its list is also the number by which
// the script is asked for its offset.
void LoadManager::SeqEntryModels() {
    DataBlock::Section& section = m_data.sections[m_job->subject];
    // The low words of the section's model list and of the data block, to tell one load from another.
    Sys::Printf(Sys::kLogInfoD, "SeqEntryModels mlp %x dbi %x\n",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&section.categories)),
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&m_data)));
    for (int category = 0; category < DataBlock::kMaxCategories; ++category) {
        std::vector<DataBlock::Model>& models = section.categories[category];
        for (int number = 0; number < std::ssize(models); ++number) {
            const int offset = m_script.getLoadingAdrs(m_job->subject, category, number);
            if (const auto head = LoadModel(offset, models[number].slot)) {
                // The bounding sphere comes from the file's head. A model that fails to load keeps
                // the sphere it had.
                models[number].sphere = head->sphere;
                PauseFor(head->totalSize);
            } else {
                Sys::Printf(Sys::kLogError, "LoadManager::setup_section_model::SeqEntryModels() qoModelLoad error\n");
                Sys::Printf(Sys::kLogError, "Category : %d / Index : %d / Start : %d\n", category, number, offset);
                Sys::Printf(Sys::kLogError, "File Name = %s\n", m_jobPath.c_str());
            }
        }
    }
    // Set last, because it hands the models over: a reader that finds it set may use the spheres
    // written above. It is set even when some models failed.
    section.loaded = true;
    Sys::Printf(Sys::kLogInfoD, "SeqEntryModels end \n");
}

// Gives the slots back one by one, with a pause after each to spread the work. The lists keep
// their entries and slot numbers.
void LoadManager::ReleaseModels(DataBlock::Section& section) {
    for (const std::vector<DataBlock::Model>& models : section.categories) {
        for (const DataBlock::Model& model : models) {
            qoModelRelease(model.slot);
            PauseFor(0);
        }
    }
    section.loaded = false;
}

// Goes through all the stages' sets instead of one named by the job, so a single step can release
// several. With references of 2, 0 and 0, and the last set not loaded, only the second is
// released.
void LoadManager::Stage_BankRelease() {
    for (int number = 0; number < std::ssize(m_data.stageTextures); ++number) {
        DataBlock::TextureSet& set = m_data.stageTextures[number];
        if (set.loaded && set.references == 0) {
            Sys::Printf(Sys::kLogInfoD, "LoadManager::setup_area::Stage_BankRelease() : release stage %d texture\n",
                        number);
            Sys::Util::SysTextureReleaseBank(set.bank);
            // Keeps a later pass from releasing the same bank again.
            set.loaded = false;
            PauseFor(0);
        }
    }
}
