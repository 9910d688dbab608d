// Computer-made opponents, for when the game server offers no player's ghost. A row of a table becomes a GhostCar as
// if somebody had recorded it: on a random course, in a random shop, some afternoon of the last week. Main thread only.
#pragma once

#include <random>
#include <string_view>

#include "APP/Game/Ghost/Default/DefaultGhostTable.h"

namespace k529::protobuf {
class GhostCar;
}

namespace Mode {
struct PlayLinks;
}

class DefaultGhostManager {
public:
    static constexpr char kPath[] = "sim:data/Common/DefaultTarget/DEFAULT_GHOST.BIN";
    static constexpr char kExPath[] = "sim:data/Common/DefaultTarget/DEFAULT_GHOST_EX.BIN";
    static constexpr char kJpPath[] = "sim:data/Common/DefaultTarget/DEFAULT_GHOST_JP.BIN";

    /// Answers the instance that exists, if any. A new one seeds its draws with the play state's clock.
    static DefaultGhostManager& Create();
    static void Destroy();
    static DefaultGhostManager* GetInstance();  ///< Null outside those two.

    /// For the start-up code: lets the play state ask for a ghost of the player's level.
    static void Connect(Mode::PlayLinks& links);

    explicit DefaultGhostManager(std::uint32_t seed);

    /// Each waits for its file, and does nothing when the table is there. A bad file leaves it absent, without rows.
    void load(std::string_view path);
    void loadEx(std::string_view path);  ///< The top-level ghosts.
    void loadJp(std::string_view path);  ///< By prefecture; only the export editions load it.
    void unload();

    /// Has the shops fetched that the ghosts claim to come from.
    void updatePlaceList();

    /// One value of a row; 0, or null, where there is none.
    std::int32_t getCarID(unsigned row, unsigned kind, bool jp) const;
    const char* getName(unsigned row, bool jp) const;

    // These leave `ghost` as it is when no row matches.

    void setDefaultGhostCarFromCarID(k529::protobuf::GhostCar& ghost, std::uint32_t carId);
    void setDefaultGhostCarFromLevel(k529::protobuf::GhostCar& ghost, int nLevel, bool ex);

    /// `seed` chooses among the rows. Without the table by prefecture, any ghost of the level is taken.
    void setDefaultGhostCarFromLevel(k529::protobuf::GhostCar& ghost, int nLevel, int nRegionID, unsigned seed);

    /// The developers' modes call it in every frame; there is nothing to show.
    void drawDebug() const {}

private:
    using Table = std::optional<DefaultGhostTable>;

    /// The row of the JP or the main table; null, with the `failure` line, beyond the table.
    const DefaultGhostRow* FindRow(unsigned row, bool jp, const char* failure) const;
    void setGhostCar(k529::protobuf::GhostCar& ghost, const DefaultGhostRow& row);
    size_t Pick(size_t count);
    std::string getRandomShopName(int regionId);
    int getRandomArea();
    int getRandomRamp(int area);
    std::uint32_t makeLastPlayedTime();

    Table m_main;
    Table m_ex;
    Table m_jp;

    // All three start from the same seed.
    std::mt19937 m_dayGenerator;
    std::mt19937 m_secondGenerator;
    std::mt19937 m_pickGenerator;
};
