// The four screens of a new car's purchase: maker, car type (with its carousel), colour and transmission. Each holds
// its movie, a current mode that its Update runs after the movie, and stores its choice in the purchase record. The
// flow (MenuBuyCar) plays them in and out. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "APP/Mode/Entry/EntryLinks.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace Sys::Device {
class GameInput;
}

namespace Mode {

struct BuyCarData;

/// What the four screens share: the movie, the decided flag and the table of modes.
class BuyCarScreen : public LayoutScreen {
public:
    /// The modes of the car type, colour and transmission screens. The maker has its own (MakerMode).
    enum Step : int { kModeInit = 0, kModeDecide = 1, kModeWait = 2, kModeCreate = 3, kModeRemove = 4, kModeInput = 5 };
    using Steps = StepRunner<BuyCarScreen, int>;

    /// Without update or draw until the screen's first step shows it.
    void Create() override;
    bool IsDecide() const { return m_niDecided != 0; }
    /// A mode outside the screen's table is logged and changes nothing.
    void Go(int mode) { m_steps.Go(mode); }
    int GetMode() const { return m_steps.GetMode(); }

    FlashCommonInOut& GetMovie() { return m_movie; }

protected:
    /// `name` names the screen in the warning for an unknown mode.
    BuyCarScreen(const char* name, std::span<const Steps::Row> steps, const char* movie);

    /// The rows of the three screens that go through the common modes, and those of the maker.
    static const Steps::Row kCommonSteps[];
    static const Steps::Row kMakerSteps[];

    void OnUpdate() override { m_steps.Run(); }

    /// The player's input this frame; nothing while an event play is given up.
    bool IsKey(unsigned key) const;
    bool IsEventAbort() const;
    void SetInt(const char* variable, int value);
    void Click();  ///< The wheel's click and the move sound.
    void ShowMovie(bool update, bool draw);

    // The steps of the modes; a screen overrides those that it has.
    virtual void ModeInit() {}
    virtual void ModeDecide() {}
    void ModeWait() {}
    virtual void ModeCreate() {}
    virtual void ModeRemove() {}
    virtual void ModeInput() {}

    int m_niDecided = 0;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    FlashCommonInOut m_movie;

private:
    Steps m_steps;
};

class MenuLayoutCarMaker final : public BuyCarScreen {
public:
    /// The maker's modes, whose input is the number that the others give to kModeCreate.
    enum MakerStep : int { kModeMakerInit = 0, kModeMakerDecide = 1, kModeMakerWait = 2, kModeMakerInput = 3 };

    MenuLayoutCarMaker();

    void Reset();
    void SetMaker(int index);
    void SetCurrentMaker();
    static int GetLevelFrame();
    int GetCursor() const { return m_niCursor; }

private:
    void ModeInit() override;
    void ModeDecide() override;
    void ModeInput() override;

    int m_niCursor = 0;
    int m_niPrevCursor = 0;
};

class MenuLayoutCarTransmission final : public BuyCarScreen {
public:
    enum CarState : int { kCarNone, kCarSetUp, kCarRemoving, kCarShown };

    MenuLayoutCarTransmission();

    void Update() override;
    void Reset();
    void SetCurrent();
    bool IsCreateCarEnd();
    bool RemoveCar();
    int GetCursor() const { return m_niCursor; }

private:
    void ModeInit() override;
    void ModeDecide() override;
    void ModeCreate() override;
    void ModeRemove() override;
    void ModeInput() override;
    void SetCarTexture();

    int m_niCarState = kCarNone;
    std::unique_ptr<EntryCarStand> m_pStand = EntryLinks::Get().createCarStand();
    int m_niCursor = 0;
    int m_niPrevCursor = 0;
    int m_niCarId = 0;
    int m_niRemoveWait = 0;
};

/// The ring of a maker's cars on the car type screen: up to 14 entries, of which at most eight stand at once.
class MenuMoveCar {
public:
    static constexpr int kMaxEntries = 14;
    static constexpr int kSlotCount = 8;
    static constexpr int kStepFrames = 30;
    /// Frames that the ring stands still, its cars shown, before its picture is kept: by then a new car's light has
    /// come within a thousandth of where it settles.
    static constexpr int kStillFrames = 20;

    enum SlotState : int { kNotSetUp, kShown, kReload, kRemoveOld, kCreating, kLoading, kSettling };

    struct CarEntry {
        int index = 0;
        int used = 0;
        k529::protobuf::Car car;
    };

    struct CarComp {
        int state = kNotSetUp;
        int entry = 0;
        int used = 0;
        k529::protobuf::Car car;
        std::unique_ptr<EntryCarStand> stand;
        int remaining = -1;  ///< Frames left in the current step; -1 when still.
        int frame = 0;
        int direction = 1;
        int wait = 0;
        int extraSteps = 0;
    };

    MenuMoveCar();
    virtual ~MenuMoveCar() = default;

    void Reset(FlashCommonInOut* movie);
    bool Entry(int carId);
    void Start();
    void Setup(const char* motion);
    void Ctrl();
    void Move(int direction, int extraSteps);
    bool IsMoveEnd() const;
    bool IsLoading();
    bool ChangeCarID(int oldCarId, int newCarId);
    const CarEntry* FindEntry(int carId) const;
    void Remove();

    int GetEntryCount() const { return m_niCount; }
    int GetShownCount() const { return std::min(m_niCount, kSlotCount); }
    int GetRingFrames() const { return m_niRingFrames; }
    const CarComp& GetSlot(int slot) const { return m_slots[slot]; }
    bool IsTextureSet() const { return m_niTextureSet != 0; }
    bool IsSecondReady() const { return m_niSecondReady != 0; }
    int GetRightIndex() const { return m_niRight; }
    int GetLeftIndex() const { return m_niLeft; }

private:
    void FillCar(k529::protobuf::Car& car, int carId) const;
    void ReloadSlots();
    bool StepSlots();
    void MoveSlots();
    void PlacePicture(bool settled);
    /// Keeps the ring's picture while nothing in it moves, and lets it go as soon as something does.
    void HoldWhileStill(bool settled);
    void LetGo();

    FlashCommonInOut* m_pMovie = nullptr;
    int m_niCount = 0;
    int m_niRight = 0;
    int m_niLeft = 0;
    int m_niStepFrames = kStepFrames;
    int m_niRingFrames = 0;
    std::array<CarComp, kSlotCount> m_slots;
    std::array<CarEntry, kMaxEntries + 1> m_entries;
    int m_niTextureSet = 0;
    int m_niSecondReady = 1;
    int m_niStillFrames = 0;
};

class MenuLayoutCarType final : public BuyCarScreen {
public:
    static constexpr int kListSize = 15;
    static constexpr int kDummyCarId = 164;
    enum CarState : int { kCarNone, kCarStarting, kCarRemoving, kCarShown };

    MenuLayoutCarType();

    bool IsLoading() override;
    void Update() override;
    void Reset();
    void Build();
    void SetIcons();
    void SetCarInfo(int index);
    void SetLogoTexIdx(int index);
    bool IsCreateCarEnd();
    bool RemoveCar();
    void ResetCommand();
    /// True when the position completes the car's hidden sequence; the targets are then set.
    bool CheckCommand(int shownCarId, int position);

    void SetBackDisabled(bool disabled) { m_niBackDisabled = disabled; }
    bool IsBackDisabled() const { return m_niBackDisabled != 0; }
    bool IsBack() const { return m_niBack != 0; }
    int GetListIndex() const { return m_niListIndex; }
    int GetListCount() const { return m_niListCount; }
    int GetListCarId(int index) const { return m_carIds[index]; }
    int GetTargetCarId() const { return m_niTargetCarId; }
    MenuMoveCar& GetCarousel() { return m_carousel; }
    FlashCommonInOut& GetLoadingMovie() { return m_loading; }

private:
    void ModeInit() override;
    void ModeDecide() override;
    void ModeCreate() override;
    void ModeRemove() override;
    void ModeInput() override;
    void Steer(int step);
    void SetValue(int number, int value);

    int m_niListIndex = 0;
    int m_niListCount = 0;
    std::span<const BuyCarData> mBuyCarData;  ///< The selected maker's purchase table.
    int m_niLastShift = -1;
    int m_niTargetCarId = -1;
    std::array<int, 31> m_sequence{};
    int m_niInputCount = 0;
    int m_niTargetPicture = -1;
    int m_niTargetSecondPicture = -1;
    int m_niBack = 0;
    int m_niCarState = kCarNone;
    MenuMoveCar m_carousel;
    std::array<int, kListSize> m_carIds{};
    std::array<int, kListSize> m_secondPictures{};
    std::array<int, kListSize> m_pictures{};
    std::array<int, kListSize> m_newMarkers{};
    int m_niRemoveWait = -1;
    int m_niBackDisabled = 0;
    int m_niDefaultLogo = -1;
    int m_niLogoPending = 0;
    FlashCommonInOut m_loading;
};

class MenuLayoutCarColor final : public BuyCarScreen {
public:
    static constexpr int kMaxChips = 6;
    enum CarState : int { kCarNone, kCarCreate, kCarLoading, kCarSettling, kCarReload, kCarRemoved, kCarShown };

    MenuLayoutCarColor();

    void Reset();
    void Build();
    void SetColor(int chip);
    bool IsCreateCarEnd();
    bool RemoveCar();

    void SetBackDisabled(bool disabled) { m_niBackDisabled = disabled; }
    bool IsBackDisabled() const { return m_niBackDisabled != 0; }
    bool IsBack() const { return m_niBack != 0; }
    int GetCursor() const { return m_niCursor; }
    int GetChipCount() const { return m_niChipCount; }
    int GetChipCarId(int chip) const;
    int GetChipColor(int chip) const { return m_chipColors[chip]; }
    const std::string& GetButtonStates() const { return m_buttonStates; }
    int GetCarState() const { return m_niCarState; }

private:
    void OnUpdate() override;
    void ModeInit() override;
    void ModeDecide() override;
    void ModeCreate() override;
    void ModeRemove() override;
    void ModeInput() override;
    void Input();
    void SetCarTexture();
    void SetLogoTex();
    void SetText(const char* name, const std::string& text);

    int m_niCarState = kCarNone;
    std::unique_ptr<EntryCarStand> m_pStand = EntryLinks::Get().createCarStand();
    int m_niCursor = 0;
    int m_niChipCount = 0;
    std::array<int, kMaxChips> m_chipColors{};
    std::array<bool, kMaxChips> m_variantChips{};
    int m_niVariantCarId = 0;
    int m_niBack = 0;
    int m_niBackDisabled = 0;
    int m_niBaseCarId = 0;
    int m_MakerID = 0;
    std::string m_buttonStates;
    int m_niWait = 0;
    k529::protobuf::Car m_car;
    bool m_bCarCreated = false;
};

}  // namespace Mode
