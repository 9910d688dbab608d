/*
 * Reads a parameter file once, then moves a marker along a text gauge frame by frame. wait() arms
 * the load, Step() starts the read, polls it and passes the parsed values on, and from then on
 * StepGauge() builds the two text lines and advances the count. The speed doubles as the state of
 * the run: equal to the full speed the marker has not braked, below it the marker is slowing, and
 * at zero or less it stands.
 */
#include "APP/Mode/Debug/Scene/DebugMenuMiniGame.h"

#include <algorithm>

#include "APP/Game/Event/Data/ScannerBase.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/Mode/Debug/Scene/ParamLists.h"
#include "APP/System/Log/Log.h"

namespace Mode {

DebugMenuMiniGame::~DebugMenuMiniGame() {
    // A read still under way writes into the handle: it is waited for.
    while (Sys::File::IsLoading(m_handle)) {
    }
    Sys::File::FreeData(m_handle);
}

// Until this runs, Step() finds the constructed state and only checks the keys for leaving.
bool DebugMenuMiniGame::wait() {
    m_niState = kLoad;
    return true;
}

void DebugMenuMiniGame::SetParams(const Params& params) {
    m_params = params;
    // Set together with the parameters, because a speed that differs from the new full speed would
    // count as already braked.
    m_niSpeed = params.fullSpeed;
}

DebugMenuMiniGame::Params DebugMenuMiniGame::ParseParams(std::span<const std::uint8_t> text) {
    Params params;
    ScannerBase scanner;
    OpenParamLists(scanner, text);
    std::string type;
    while (ReadListType(scanner, type)) {
        if (type == "OPTION_PARAM") {
            while (scanner.HasBefore("<SEED>", "</LIST>")) {
                // Starts from zeros for each seed, so no value carries over from an earlier one.
                int values[3] = {};
                scanner.ReadInt(values[0], "<PARAM_1>", "</SEED>");
                scanner.ReadInt(values[1], "<PARAM_2>", "</SEED>");
                scanner.ReadInt(values[2], "<PARAM_3>", "</SEED>");
                params.lastCell = values[0];
                params.countsPerCell = values[1];
                params.fullSpeed = values[2];
                // An unclosed seed or list ends the text: nothing after it could be read in order.
                if (!scanner.SkipTo("</SEED>")) {
                    break;
                }
            }
        }
        if (!scanner.SkipTo("</LIST>")) {
            break;
        }
        scanner.SkipTo("<LIST>");
    }
    if (params.countsPerCell < 1) {
        Sys::Printf(Sys::kLogError, "MG_Param: PARAM_2 %d divides the counts into cells; 1 is taken\n",
                    params.countsPerCell);
        params.countsPerCell = 1;
    }
    if (params.countsPerCell > kMostCountsPerCell || params.lastCell > kMostCells) {
        Sys::Printf(Sys::kLogError, "MG_Param: PARAM_1 %d or PARAM_2 %d is beyond the gauge; %d and %d at most\n",
                    params.lastCell, params.countsPerCell, kMostCells, kMostCountsPerCell);
    }
    params.countsPerCell = std::min(params.countsPerCell, kMostCountsPerCell);
    // With both limits the largest product is 1000 * 1048576 = 1048576000, which fits an int. A
    // negative last cell becomes 0, a gauge of one cell.
    params.lastCell = std::clamp(params.lastCell, 0, kMostCells);
    return params;
}

ModeId DebugMenuMiniGame::Step(const PadWords& words) {
    switch (m_niState) {
    case kLoad:
        Sys::File::Load(kParamPath, m_handle, nullptr, 16);
        m_niState = kLoading;
        break;
    case kLoading:
        if (Sys::File::IsLoading(m_handle)) {
            // Returns before the keys for leaving are read, so they have no effect while the read
            // goes on.
            return kModeNone;
        }
        if (m_handle.result == Sys::File::Handle::kSucceeded && m_handle.data != nullptr) {
            SetParams(ParseParams(m_handle.GetBytes()));
        } else {
            Sys::Printf(Sys::kLogWarning, "MG_Param: %s was not read; the defaults hold\n", kParamPath);
        }
        Sys::File::FreeData(m_handle);
        m_niState = kRunning;
        break;
    case kRunning:
        StepGauge(words);
        break;
    default:
        break;
    }
    return EditorKeys::Held(words, EditorKeys::kInfo) && EditorKeys::Pressed(words, EditorKeys::kDump) ? kModeDebugMenu
                                                                                                       : kModeNone;
}

void DebugMenuMiniGame::StepGauge(const PadWords& words) {
    const Params& p = m_params;
    m_gauge = "[";
    m_scale = " ";
    for (int cell = 0; cell <= p.lastCell; ++cell) {
        // Built before this frame's move. With 3 counts per cell, counts 6 to 8 all show in cell
        // 2.
        m_gauge += cell == m_niPosition / p.countsPerCell ? '@' : ' ';
        m_scale += '-';
    }
    m_gauge += "]\n";
    m_scale += " \n";
    // Later presses do nothing, since the speed is no longer full. From 40 the press gives 39, and
    // the decrement below makes it 38 in the same frame.
    if (EditorKeys::Pressed(words, EditorKeys::kDecide) && m_niSpeed == p.fullSpeed) {
        m_niSpeed = p.fullSpeed - 1;
    }
    if (m_niSpeed != p.fullSpeed) {
        --m_niSpeed;
    }
    if (m_niSpeed <= 0) {
        // Stopped.
    } else if (m_niSpeed == p.fullSpeed) {
        ++m_niPosition;
    } else {
        m_fRatio = static_cast<float>(m_niSpeed) / static_cast<float>(p.fullSpeed);
        // Carries the part of a count not yet moved. From 40 the ratios 38/40 down to 1/40 add up
        // to 18.525, so the marker rolls 18 more counts, six cells of 3.
        m_fFraction += m_fRatio;
        if (m_fFraction >= 1.0f) {
            m_fFraction -= 1.0f;
            ++m_niPosition;
        }
    }
    if (m_niPosition / p.countsPerCell > p.lastCell) {
        // Holds the marker in the last cell: with cells 0 to 100 and 3 counts each, count 303
        // would be cell 101 and goes back to 300.
        m_niPosition = p.lastCell * p.countsPerCell;
    }
}

}  // namespace Mode
