/*
 * Owns the one course data block and looks up sections and stages in it by number. Outside the
 * time between Initialize and Finalize, GetInstance logs an error and answers null.
 */
#include "APP/Game/Course/Loader/DataBlock.h"

#include <memory>
#include <new>

#include "APP/System/Log/Log.h"

namespace {

std::unique_ptr<DataBlock> g_pInstance;

}  // namespace

bool DataBlock::Initialize() {
    g_pInstance.reset(new (std::nothrow) DataBlock());
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "DataBlock::Initialize() : failed construct\n");
        return false;
    }
    return true;
}

void DataBlock::Finalize() {
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "DataBlock::Finalize() : It has not been generated yet\n");
    }
    g_pInstance.reset();
}

DataBlock* DataBlock::GetInstance() {
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "DataBlock::GetInstance() : No Generated !\n");
    }
    return g_pInstance.get();
}

// The range is tested before the entry is touched. The flag is atomic, so a thread that sees it
// set also sees what was written before it was set.
DataBlock::Section* DataBlock::FindLoadedSection(int section) {
    return section >= 1 && section <= sectionCount && sections[section].loaded ? &sections[section] : nullptr;
}

// Stages count from 1 and the vector from 0: stage 3 is element 2, and stage 0 answers null.
DataBlock::TextureSet* DataBlock::FindStageTextures(int stage) {
    return stage >= 1 && stage <= std::ssize(stageTextures) ? &stageTextures[stage - 1] : nullptr;
}
