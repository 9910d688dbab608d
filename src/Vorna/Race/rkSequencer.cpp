#include "Vorna/Race/rkSequencer.h"

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Race/rkRace.h"
#include "Vorna/vorna.h"

namespace rk {
namespace {

CLinx g_link;  ///< Outlives the races: one of its tokens carries over from each to the next.

/// Not destroyed at exit, when the link buffers that its end would touch may be gone.
std::unique_ptr<CRace>& Race() {
    static auto& race = *new std::unique_ptr<CRace>;
    return race;
}

}  // namespace

void SeqInit(const SConfig* config) {
    Print("rk:: SeqInit--\n");
    if (Race()) {
        return;
    }
    Race() = CRace::Create(*config, g_link);
    Print("rk:: Init fin.--\n");
}

void SeqExec(const SSeqInput* input, const SPadInput* pad) {
    CDebugPage::Get().Clear();
    if (Race()) {
        Race()->Step(*input, pad != nullptr ? *pad : SPadInput{});
    }
}

void SeqEnd(char* ghostBuffer, int* ghostSize) {
    Print("rk:: End ---\n");
    if (ghostSize != nullptr) {
        *ghostSize = 0;
    }
    if (!Race()) {
        return;
    }
    Race()->SaveCarryover();
    if (ghostBuffer != nullptr && ghostSize != nullptr) {
        *ghostSize = static_cast<int>(Race()->SaveGhost({ghostBuffer, std::size_t{rkGetGhostBufferSize()}}));
    } else {
        Race()->SaveGhost({});
    }
    Race().reset();
    Print("rk:: End fin.---\n");
}

const SRaceField* GetRaceField() {
    return Race() ? &Race()->GetField() : nullptr;
}

}  // namespace rk
