// The car data check: proves that every dress-up combination of a car can be shown. It puts one car on the menu car
// stage and steps through its colours, aero kits, vinyls and their colours, bonnets and, on request, wings, mirrors,
// trunks, neons and plate frames, waits a few frames after each change and counts a "loop error" whenever the car
// display is still loading at the end of the wait. Everything it finds goes to the log and to a CSV file
// "CADI_<car>_<date>_<time>.csv" in the working directory. With the all-car option it runs through the whole list.
//
// Three states: the car selection (view mode off: 0x80 and 0x40 the next and previous car), the check menu (view mode
// on: Up and Down the row, Right and Left its value, 0x1 starts a check, 0x2 the next view) and the running check,
// which ends by itself. 0x4 switches between the first two. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "APP/Mode/Debug/Car/MenuCarMovies.h"
#include "APP/Mode/Debug/Car/MenuCarStage.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class CarDataCheck final : public DeveloperMode {
public:
    /// The dress-up values that a check steps through; also the first twelve rows of the menu.
    enum Point : int {
        kDefColor,
        kCusColor,
        kAero,
        kVinyl,
        kVinylColor,
        kBonnet,
        kWing,
        kMirror,
        kTrunk,
        kNeon,
        kFrame,
        kFrameColor,
        kPointCount
    };
    /// The rows of the menu after the points.
    enum Option : int {
        kCounterMax = kPointCount,
        kRenderWait,
        kUpdateVer,
        kProcessing,  ///< Holds the car in its first combination: the check never steps.
        kViColSkip,
        kCarColSkip,
        kWinMirTru,
        kCheckNeon,
        kCheckFlame,
        kDebugTest,  ///< Aero kits alone.
        kCarDisplay,
        kAllCarCheck,
        kRowCount
    };
    enum Key : std::uint32_t {
        kKeyStart = 0x0001,
        kKeyNextView = 0x0002,
        kKeyViewMode = 0x0004,
        kKeyPreviousCar = 0x0040,
        kKeyNextCar = 0x0080,
    };

    static constexpr int kViewCount = 5;
    static constexpr std::array<int, 77> kCars = {
        0,  3,  4,  5,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
        30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
        56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 78, 79, 80, 81, 82, 83, 84, 85, 69, 70, 71, 72, 73, 74, 75};
    static constexpr std::array<const char*, 2> kMotionFiles = {
        "sim:/data/Flash/MOTION/TuningRotationHeight04.MED",
        "sim:/data/Flash/MOTION/TuningRotationHeight02.MED",
    };
    static constexpr const char* kWallFile = "sim:data/TEST/vell-y4/CarDataCheckWall.qot";
    static constexpr int kWallBank = 17;
    static constexpr std::uint32_t kWallBase = 0x60000000;
    static constexpr int kFramesPerSecond = 60;

    /// The game's menu car stage.
    CarDataCheck();
    explicit CarDataCheck(std::unique_ptr<MenuCarStage> stage);
    ~CarDataCheck() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    bool IsViewMode() const { return m_bViewMode; }
    bool IsRunning() const { return m_bRunning; }
    bool IsPending() const { return m_bPending; }
    int GetRow() const { return m_niPoint; }
    int GetView() const { return m_niView; }
    int GetCarId() const { return m_niCarId; }
    int GetErrorCount() const { return m_niErrors; }
    int GetValue(int point) const;
    int GetOption(int row) const { return m_options[row - kCounterMax]; }
    const DressUpRecord& GetDressUp() const { return m_dressUp; }
    /// The file that the running or last check writes, relative to the working directory.
    const std::string& GetCsvName() const { return m_csvName; }

    /// The text of point labels and option labels, as the log and the CSV write them.
    static const char* GetLabel(int row);

private:
    struct WorstLoad {
        float load = 0.0f;
        int observations = 0;
        int carId = 0;
        std::array<int, kPointCount> values{};
    };

    // States.
    void SelectCar(const PadWords& words);
    void ReadMenu(const PadWords& words);
    void ShowView();
    bool ChangeCarType();
    void RecreateCar();

    // The check.
    void StartCheck();
    void ResetCar();
    void CheckStep();
    void StepPoint(int point);
    void EndPass();
    void FinishCar();
    int Wait(int point) const;
    int MaxOf(int point) const;
    void ChangeValue(int point, int delta);
    void ApplyValue(int point);

    // The log and the CSV.
    std::string CarName(int carId) const;
    void OpenCsv();
    void CloseCsv();
    void WriteCsv(const std::vector<std::string>& fields);
    void WriteTimeLine(const char* first, int carId, int frames);
    void LogValues(const std::array<int, kPointCount>& values) const;
    std::array<int, kPointCount> Values() const;

    std::unique_ptr<MenuCarStage> m_stage;
    MenuCarMovies m_movies;
    std::array<int, 2> m_renders = {-1, -1};
    unsigned m_nuFrames = 0;
    bool m_bViewMode = true;
    int m_niView = 0;
    int m_niCarId = 0;
    int m_niCarIndex = 0;
    bool m_bPending = true;
    int m_niVinylIndex = 0;
    int m_niNeonIndex = 0;
    int m_niFrameIndex = 0;
    DressUpRecord m_dressUp;
    int m_niPoint = 0;  ///< The point that the check steps, or the row under the menu's cursor.
    int m_niNextPoint = kBonnet;
    int m_niLastPoint = kBonnet;
    bool m_bRunning = false;
    int m_niWaitCounter = 0;
    int m_niReadyCount = 0;
    unsigned m_nuStartFrame = 0;
    unsigned m_nuEndFrame = 0;
    std::array<int, kPointCount> m_steps{};
    std::array<int, kRowCount - kCounterMax> m_options{};
    bool m_bColorPass = false;
    bool m_bReady = false;
    int m_niErrors = 0;
    WorstLoad m_worst;
    std::string m_csvName;
    std::unique_ptr<std::ofstream> m_csv;
};

}  // namespace Mode
