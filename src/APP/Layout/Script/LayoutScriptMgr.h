// What the menu scripts and their hosts hand on from one mode to the next. Main thread only.
//
// The flags that the entry, network and continue menus leave for each other are the play state's PlayFlags, where the
// server steps can reach them; the calls for them here work on those.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "APP/Game/PlayState/Records/FixedText.h"
#include "APP/Setting/BookKeep/BookKeepItems.h"

class LayoutScriptMgr {
public:
    static constexpr int kNoNextMode = -1;
    static constexpr int kIndexValueCount = 16;

    enum BookKeepOperation : int { kCountUp, kStartTimer, kStopTimer };

    static LayoutScriptMgr& GetInstance();

    /// Names the mode that follows, and the labels at which the next script starts; the first one is chosen.
    /// Without arguments it forgets all three.
    void SetNextMode(int modeId = kNoNextMode, std::string_view label = "", std::string_view afterRaceLabel = "");
    int GetNextMode() const { return m_niNextMode; }
    /// A race chooses the second label when it returns to the menus.
    void SelectStartLabel(bool afterRace) { m_bAfterRace = afterRace; }
    bool IsAfterRace() const { return m_bAfterRace; }
    /// Every script that has this label starts there.
    const char* GetStartLabel() const { return (m_bAfterRace ? m_afterRaceLabel : m_label).c_str(); }

    /// For the scripts' own use. What is no index reads 0, and cannot be set.
    int GetIndexVal(int index) const;
    void SetIndexVal(int index, int value);

    /// Counts a continue in the race record, and in a play that has earned a colour also towards the limit.
    void AddContinueNum();
    void ResetContinueNum() { m_niContinueCount = 0; }
    int GetContinueNum() const { return m_niContinueCount; }
    bool IsContinueEnable() const;

    void ClearEntryFlags();
    /// Notes that the play began with a card, if it did.
    void SetCardEntry();
    void ClearCardEntry();
    bool IsCardEntry() const;
    void SetICCardErrorClass(int errorClass) { m_niICCardErrorClass = errorClass; }
    int GetICCardErrorClass() const { return m_niICCardErrorClass; }

    /// The play has earned the ready-tuned car of 600 horse power, which the scripts read as "GETHP600CRD".
    void SetHp600Card(bool earned) { m_bHp600Card = earned; }
    bool IsHp600Card() const { return m_bHp600Card; }
    /// As a play begins: what the last one earned is not this one's.
    void ClearPlayFlags() { m_bHp600Card = false; }

    /// `restart` is for kStopTimer alone, and kStartTimer does not save.
    static void SetBookKeep(Sys::BookKeep::Kind kind, std::int16_t id, int operation, bool restart, bool save);
    static void SaveBookKeep(Sys::BookKeep::Kind kind);

private:
    int m_niNextMode = kNoNextMode;
    bool m_bAfterRace = false;
    Mode::FixedText<128> m_label;
    Mode::FixedText<128> m_afterRaceLabel;
    std::array<int, kIndexValueCount> m_indexValues{};
    int m_niContinueCount = 0;
    int m_niICCardErrorClass = 0;
    bool m_bHp600Card = false;
};
