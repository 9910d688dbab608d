// What a new player may buy, maker by maker, and the one record in which the purchase screens collect the choices.
// The record is process-wide: each screen reads what the one before it chose. Main thread only.
#pragma once

#include <array>
#include <span>

namespace Mode {

/// One car of a maker's purchase table.
struct BuyCarData {
    static constexpr int kSequenceLength = 31;  ///< Shift-lever positions, each stored as position + 1, ended by -1.
    static constexpr int kNoCar = -1;

    int carId = kNoCar;
    int altCarId = kNoCar;  ///< Reached by the hidden shift-lever sequence; -1 for a row without one.
    std::array<int, kSequenceLength> sequence{};
    int picture = 0;  ///< The car type screen's icon frame.
    int altPicture = -1;
    int secondPicture = 0;
    int altSecondPicture = -1;
    int minLevel = 0;   ///< The content level from which the row is offered; -1 and 0 mean always.
    int newJp = 0;      ///< The new marker in the Japanese edition,
    int newOther = 0;   ///< in the others,
    int newLevel5 = 0;  ///< and in every edition at content level 5.
};

/// The edition's figures that decide what is offered.
struct BuyCarEdition {
    int contentLevel = 5;  ///< As the version information gives it.
    int regionCode = 1;
    int locale = 0;  ///< 0 is Japanese.

    static BuyCarEdition Current();
};

class MenuBuyCarInfo {
public:
    static constexpr int kMakerCount = 7;
    static constexpr int kDefaultMaker = 3;
    static constexpr int kMaxLevel = 5;

    struct Maker {
        const char* name;
        int makerId;  ///< As the car and colour data know the maker.
    };

    static MenuBuyCarInfo& GetInstance();  ///< Creates it with its defaults when there is none.
    static void Initialize();              ///< Creates it if need be, then Reset.
    static void Reset();
    static void Finalize();
    static bool Exists();

    virtual ~MenuBuyCarInfo() = default;

    // The tables.
    static const Maker* GetMaker(int makerIndex);                      ///< Null outside the table.
    static std::span<const BuyCarData> GetBuyCarData(int makerIndex);  ///< Empty, and logged, outside the table.
    static int GetCarTypeMax(int makerIndex);
    /// The content level by which rows are offered.
    static int GetVersion(const BuyCarEdition& edition = BuyCarEdition::Current());
    static bool IsOffered(const BuyCarData& row, int version) { return version >= row.minLevel; }
    static int GetNewMarker(const BuyCarData& row, const BuyCarEdition& edition = BuyCarEdition::Current());
    /// Some cars are another car in some of their default colours.
    static int GetColorCarID(int carId, int colorIndex);
    static int GetBaseCarID(int carId);
    static int GetCarTypeIndex(int makerIndex, int carModel, int version = GetVersion());
    static int GetCarTypeID(int makerIndex, int position, int version = GetVersion());

    // The choices.
    int GetMakerID() const;  ///< -1, logged, for a maker index outside the table.
    int GetColorMax() const;

    int mSelMaker = kDefaultMaker;
    int listIndex = 0;
    int carId = 0;  ///< A display car id; after the colour screen, that of the colour's variant.
    int pictureIndex = 0;
    int color = 0;      ///< An index of the car's default colours.
    int automatic = 1;  ///< 1 for the first transmission entry, 0 for the second.
};

}  // namespace Mode
