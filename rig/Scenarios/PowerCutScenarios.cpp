// The drive is switched off at the wall in the middle of its saves, again and again. In each round the terminal
// brings it new shop settings, coins come in and the coin acceptor jams, and the power goes at a write to the save
// folder chosen at random; then the rig reads what the disk holds. Each record must be as it was before the round or
// as the round made it, never the factory's, and the drive must start again with it.
#include <bit>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "rig/Host/Paths.h"
#include "rig/Scenarios/PlaySteps.h"
#include "rig/Scenarios/SavedRecords.h"
#include "tools/Settings/SettingsWriter.h"

namespace rig {
namespace {

namespace fs = std::filesystem;
using Sys::BookKeep::ItemType;
using Sys::Device::CoinCondition;

constexpr char kRoundsVariable[] = "CABINET_POWER_CUTS";
constexpr int kLongRounds = 200;
constexpr int kShortRounds = 5;        ///< Each a restart of the drive: the cuts fall on other records from run to run.
constexpr int kCalibrationRounds = 2;  ///< Without a cut: the first makes every file, the second is a plain round.
constexpr std::uint32_t kSeed = 20261229;
constexpr int kCoinsPerRound = 2;     ///< Fewer than a game costs, so that no play begins.
constexpr int kGameCosts[] = {4, 5};  ///< The terminal's, by turns, so that each start-up changes the drive's.
constexpr uint32_t kCoinJammed = 101;
constexpr int kSettleFrames = 90;  ///< After the last change, for its saves to end: more than any save waits.
constexpr std::chrono::seconds kBootPatience{240};
constexpr std::chrono::seconds kStepPatience{60};

/// The kinds of record that a cut is aimed at, by turns.
constexpr const char* kRecordKinds[] = {"settings", "bookkeeping", "error log", "database"};

/// Which kind of record a file of the save folder holds.
std::string FindRecordKind(const std::string& path) {
    constexpr std::pair<const char*, const char*> kFolders[] = {
        {"/save/setting", "settings"}, {"/save/bookkeep", "bookkeeping"}, {"/save/errorlog", "error log"}};
    for (const auto& [folder, kind] : kFolders) {
        if (path.find(folder) != std::string::npos) {
            return kind;
        }
    }
    return "database";
}

/// What one round did, and where its cut landed.
struct Round {
    int number = 0;
    long cutAt = 0;       ///< 0: no cut was aimed.
    std::string cutKind;  ///< Of the write at which the power went; empty when it did not go at one.
    std::string cutFile;
    int gameCost = 0;  ///< The terminal's.
    int coins = 0;     ///< That the rig put in.
    int jams = 0;
    long changes = 0;                         ///< Writes to the save folder that it counted.
    std::vector<std::string> changedRecords;  ///< The kind of record of each, in turn.
    std::chrono::steady_clock::time_point start;
};

int ReadRounds(const Visit& visit) {
    const char* text = std::getenv(kRoundsVariable);
    const int rounds = text != nullptr ? std::atoi(text) : visit.IsLong() ? kLongRounds : kShortRounds;
    Visit::Expect(rounds > 0, std::string(kRoundsVariable) + " is a positive number of rounds");
    return rounds;
}

bool IsBetweenPlays(const Cabinet& drive) {
    const int mode = drive.Report().mode;
    return mode == Mode::kModeAttract || mode == Mode::kModeAttractMovie;
}

std::string Describe(const std::vector<ErrorLogRecord>& list) {
    std::ostringstream text;
    for (const ErrorLogRecord& record : list) {
        text << " E" << record.number << "@" << record.time;
    }
    return list.empty() ? " (none)" : text.str();
}

class PowerCuts {
public:
    explicit PowerCuts(Visit& visit)
        : m_shop(visit.shop),
          m_drive(m_shop.Drive()),
          m_terminal(m_shop.Terminal()),
          m_cutLog(m_drive.Directory() / "power-cuts.log") {}

    void Play(int rounds) {
        const auto start = std::chrono::steady_clock::now();
        Round calibration;
        for (int number = 1; number <= kCalibrationRounds; ++number) {
            calibration = PlayRound(Round{.number = -number});
        }
        m_changesPerRound = calibration.changes;
        m_reference = ReadSavedRecords(m_drive.Directory()).databases;
        // The n-th write of a plain round, by the kind of record that it writes.
        std::map<std::string, std::vector<long>> changesByRecord;
        for (size_t change = 0; change < calibration.changedRecords.size(); ++change) {
            changesByRecord[calibration.changedRecords[change]].push_back(static_cast<long>(change) + 1);
        }
        for (const char* kind : kRecordKinds) {
            Visit::Expect(changesByRecord.contains(kind), std::string("a round writes the ") + kind);
        }
        std::mt19937 random(kSeed);
        for (int number = 1; number <= rounds; ++number) {
            const std::vector<long>& aims = changesByRecord[kRecordKinds[number % std::size(kRecordKinds)]];
            const long cutAt = aims[std::uniform_int_distribution<size_t>(0, aims.size() - 1)(random)];
            const Round round = PlayRound(Round{.number = number, .cutAt = cutAt});
            ++m_cutsByKind[round.cutKind.empty() ? "(after the round)" : round.cutKind];
            ++m_cutsByFile[round.cutKind.empty()
                               ? "(none)"
                               : FindRecordKind(round.cutFile) + ": " + fs::path(round.cutFile).filename().string()];
            if (number % 10 == 0 || number == rounds) {
                std::cout << "power-cut: " << number << " of " << rounds << " rounds held" << std::endl;
            }
        }
        // The drive starts once more, with what the last cut has left.
        PlayRound(Round{.number = rounds + 1});
        Summarise(rounds, std::chrono::steady_clock::now() - start);
    }

private:
    /// A round that begins with the drive off, and ends with it off.
    Round PlayRound(Round round) {
        round.start = std::chrono::steady_clock::now();
        round.gameCost = kGameCosts[(round.number + kCalibrationRounds) % std::size(kGameCosts)];
        const SavedRecords before = ReadSavedRecords(m_drive.Directory());
        RestartTerminal(round.gameCost);
        SwitchOnDrive(round.cutAt);

        if (Await(
                round, "the drive's attract", [&] { return IsBetweenPlays(m_drive); }, kBootPatience)) {
            ExpectBootedWith(before);
            WorkDrive(round);
        }
        m_drive.CutPower();
        ReadCutLog(round);
        Visit::Expect(round.changes > 0, "the writes of round " + std::to_string(round.number) + " are counted");
        const SavedRecords after = ReadSavedRecords(m_drive.Directory());
        ExpectSaved(round, before, after);
        m_damagedAfterCuts += round.cutAt != 0 && after.damagedCopies > 0;
        return round;
    }

    void RestartTerminal(int gameCost) {
        m_terminal.SwitchOff();
        Sys::Setting::SettingData settings;
        settings.mGameCost = static_cast<uint8_t>(gameCost);
        Visit::Expect(tools::WriteSavedSettings(m_terminal.Directory(), settings), "the terminal's settings are saved");
        HoldTerminal(m_shop);
        m_shop.SwitchOn(m_terminal, Program::Probed);
    }

    void SwitchOnDrive(long cutAt) {
        std::error_code ignored;
        fs::rename(m_cutLog, m_cutLog.string() + ".last", ignored);
        m_drive.SetEnvironment({
            {"LD_PRELOAD", BuildPath("lib/power_cut.so")},
            {"CABINET_CUT_FOLDER", fs::canonical(m_drive.Directory() / "save")},
            {"CABINET_CUT_AT", std::to_string(cutAt)},
            {"CABINET_CUT_LOG", m_cutLog},
        });
        m_shop.SwitchOn(m_drive, Program::Probed);
    }

    /// False when the drive has gone off on the way, which only a cut may do.
    bool Await(const Round& round, const std::string& what, const std::function<bool()>& condition,
               std::chrono::seconds patience) {
        bool isOn = true;
        m_shop.WaitFor(
            what,
            [&] {
                isOn = m_drive.IsOn();
                return !isOn || condition();
            },
            patience);
        if (!isOn) {
            const int status = m_drive.ExitStatus().value_or(0);
            m_drive.CutPower();  // So that the shop's waits do not take its end for a crash.
            Visit::Expect(round.cutAt != 0 && status == Process::kSignalled + SIGKILL,
                          "the drive ends only when its power is cut, not with status " + std::to_string(status) +
                              " in round " + std::to_string(round.number));
        }
        return isOn;
    }

    /// What the drive holds once it has started is what its disk held, and what its start-up has added.
    void ExpectBootedWith(const SavedRecords& saved) {
        const RecordsReport& held = m_drive.Report().records;
        const auto& coins = saved.books[Sys::BookKeep::kDriveOpeCoin];
        const uint32_t savedCoins =
            coins.empty() ? 0 : coins[Sys::BookKeep::kCoins].values[Sys::BookKeep::kTotal].number;
        Visit::Expect(held.coins == savedCoins, "the drive starts with the " + std::to_string(savedCoins) +
                                                    " coins that its disk holds, not " + std::to_string(held.coins));
        for (const Sys::ErrorLog::Lists list : {Sys::ErrorLog::kDisp, Sys::ErrorLog::kSend}) {
            const ErrorListReport& report = held.errors[list];
            std::vector<ErrorLogRecord> entries;
            for (uint32_t n = 0; n < report.count; ++n) {
                entries.push_back({report.entries[n].number, report.entries[n].time});
            }
            ExpectErrors(saved.errorLists[list], entries, 0,
                         " in error list " + std::to_string(list) + " as the drive starts with it");
        }
    }

    /// Coins, and a jam of the coin acceptor, each waited for until the drive has taken it.
    void WorkDrive(Round& round) {
        for (int coin = 0; coin < kCoinsPerRound; ++coin) {
            const uint32_t coins = m_drive.Report().records.coins;
            if (!Await(
                    round, "the coin acceptor to take a coin", [&] { return m_drive.Hardware().Io()->InsertCoin(); },
                    kStepPatience)) {
                return;
            }
            ++round.coins;
            if (!Await(
                    round, "the drive to count a coin", [&] { return m_drive.Report().records.coins > coins; },
                    kStepPatience)) {
                return;
            }
        }
        // The drive records the error before it shows it.
        m_drive.Hardware().Io()->SetCoinCondition(CoinCondition::Jammed);
        ++round.jams;
        const bool isOn = Await(
            round, "the drive to show the jam", [&] { return m_drive.Report().error == kCoinJammed; }, kStepPatience);
        m_drive.Hardware().Io()->SetCoinCondition(CoinCondition::Normal);
        if (!isOn) {
            return;
        }
        const int frame = m_drive.Report().frame;
        Await(
            round, "the drive's saves", [&] { return m_drive.Report().frame > frame + kSettleFrames; }, kStepPatience);
    }

    void ReadCutLog(Round& round) {
        std::istringstream log(ReadText(m_cutLog));
        for (std::string line; std::getline(log, line);) {
            std::istringstream words(line);
            long number = 0;
            std::string kind;
            std::string path;
            std::string cut;
            words >> number >> kind >> path >> cut;
            round.changes = std::max(round.changes, number);
            round.changedRecords.push_back(FindRecordKind(path));
            if (cut == "cut") {
                round.cutKind = kind;
                round.cutFile = path;
            }
        }
    }

    void ExpectSaved(const Round& round, const SavedRecords& before, const SavedRecords& after) {
        const std::string when =
            " after round " + std::to_string(round.number) +
            (round.cutKind.empty() ? "" : ", cut at its " + round.cutKind + " of " + round.cutFile);
        Sys::Setting::SettingData changed = before.settings.value_or(Sys::Setting::SettingData());
        changed.mGameCost = static_cast<uint8_t>(round.gameCost);
        changed.UpdateSum();
        Visit::Expect(after.settings && (after.settings == before.settings || *after.settings == changed),
                      "the settings are the old or the new" + when);

        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - round.start).count();
        for (uint8_t kind = 0; kind < Sys::BookKeep::kKindCount; ++kind) {
            const std::string where = " of bookkeeping kind " + std::to_string(kind) + when;
            if (before.books[kind].empty()) {
                continue;
            }
            Visit::Expect(after.books[kind].size() == before.books[kind].size(), "the disk keeps the items" + where);
            for (size_t id = 0; id < before.books[kind].size(); ++id) {
                ExpectItem(before.books[kind][id], after.books[kind][id], round, seconds, where);
            }
        }
        for (const Sys::ErrorLog::Lists list : {Sys::ErrorLog::kDisp, Sys::ErrorLog::kSend}) {
            ExpectErrors(before.errorLists[list], after.errorLists[list], round.jams,
                         " in error list " + std::to_string(list) + when);
        }
        // A round writes the same rows again, which the calibration has shown.
        for (const auto& [path, database] : before.databases) {
            const auto found = after.databases.find(path);
            Visit::Expect(
                found != after.databases.end() && found->second.damage.empty(),
                path + " is whole" + when + (found != after.databases.end() ? ": " + found->second.damage : ""));
            const auto reference = m_reference.find(path);
            Visit::Expect(
                found->second == database || (reference != m_reference.end() && found->second == reference->second),
                path + " holds the old or the new rows" + when + ":\n" + found->second.rows + "before:\n" +
                    database.rows);
        }
    }

    /// A count within what the round added, a time within how long it ran.
    static void ExpectItem(const BookKeepRecord& before, const BookKeepRecord& after, const Round& round,
                           double seconds, const std::string& where) {
        const std::string item = " of item " + std::to_string(before.id) + where;
        Visit::Expect(after.type == before.type && after.kind == before.kind && after.id == before.id,
                      "the item is whole" + item);
        for (int span = 0; span < 2; ++span) {
            const BookKeepRecord::Value old = before.values[span];
            const BookKeepRecord::Value now = after.values[span];
            if (before.type == ItemType::Counter) {
                const bool isCoins = before.kind == Sys::BookKeep::kDriveOpeCoin;
                const uint32_t added = isCoins ? static_cast<uint32_t>(round.coins) : 0;
                Visit::Expect(now.number >= old.number && now.number <= old.number + added,
                              "the count " + std::to_string(now.number) + " lies from " + std::to_string(old.number) +
                                  " to " + std::to_string(old.number + added) + item);
            } else if (before.type == ItemType::Time) {
                const auto oldTime = std::bit_cast<BookKeepTime>(old);
                const auto newTime = std::bit_cast<BookKeepTime>(now);
                Visit::Expect(newTime.GetSeconds() >= oldTime.GetSeconds() &&
                                  newTime.GetSeconds() <= oldTime.GetSeconds() + static_cast<uint64_t>(seconds) + 1,
                              "the time " + std::to_string(newTime.GetSeconds()) + " s follows " +
                                  std::to_string(oldTime.GetSeconds()) + " s" + item);
            }
        }
    }

    /// The list before, with at most `added` new entries in front of it: jams. The shop's maker service accepts every
    /// board, so a start-up adds nothing.
    static void ExpectErrors(const std::vector<ErrorLogRecord>& before, const std::vector<ErrorLogRecord>& after,
                             int added, const std::string& where) {
        const auto isSame = [](const ErrorLogRecord& a, const ErrorLogRecord& b) {
            return a.number == b.number && a.time == b.time;
        };
        const auto isNew = [](const ErrorLogRecord& entry) { return entry.number == kCoinJammed; };
        bool continues = false;
        for (size_t count = 0; !continues && count <= static_cast<size_t>(added) && count <= after.size(); ++count) {
            const auto kept = after.begin() + static_cast<long>(count);
            const size_t keptCount = std::min(before.size(), Sys::ErrorLog::Manager::kCapacity - count);
            continues = std::all_of(after.begin(), kept, isNew) && after.size() == count + keptCount &&
                        std::equal(kept, after.end(), before.begin(), isSame);
        }
        Visit::Expect(continues, "the list" + Describe(after) + " continues" + Describe(before) + where);
    }

    void Summarise(int rounds, std::chrono::steady_clock::duration took) const {
        std::cout << "power-cut: " << rounds << " rounds in "
                  << std::chrono::duration_cast<std::chrono::seconds>(took).count() << " s, " << m_changesPerRound
                  << " writes to the save folder in a round without a cut. The power went at its:\n";
        for (const auto& [kind, count] : m_cutsByKind) {
            std::cout << "  " << count << " " << kind << "\n";
        }
        std::cout << "in:\n";
        for (const auto& [file, count] : m_cutsByFile) {
            std::cout << "  " << count << " " << file << "\n";
        }
        std::cout << "After " << m_damagedAfterCuts
                  << " cuts the disk held a damaged copy of a save file, which the game passes over.\n";
    }

    Shop& m_shop;
    Cabinet& m_drive;
    Cabinet& m_terminal;
    const fs::path m_cutLog;
    long m_changesPerRound = 0;
    int m_damagedAfterCuts = 0;                        ///< Cuts after which a copy of a save file was damaged.
    std::map<std::string, SavedDatabase> m_reference;  ///< After a plain round.
    std::map<std::string, int> m_cutsByKind;
    std::map<std::string, int> m_cutsByFile;
};

}  // namespace

void PlayPowerCut(Visit& visit) {
    PowerCuts(visit).Play(ReadRounds(visit));
}

}  // namespace rig
