// The game with a probe, which tells the rig what each frame has shown. It only watches: all input still arrives
// through the cabinet's hardware. Frames are rasterised only for a photograph.
#include <dlfcn.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Target/MenuLayoutTargetB071a.h"
#include "APP/Layout/Target/MenuLayoutTargetB071b.h"
#include "APP/Layout/Target/MenuLayoutTargetB071c.h"
#include "APP/Layout/Target/MenuLayoutTargetB072.h"
#include "APP/Layout/Target/MenuLayoutTargetB073.h"
#include "APP/Main/Game/GameLoop.h"
#include "APP/Mode/Batch/BatchSetting.h"
#include "APP/Mode/Debug/Art/DebugMotion.h"
#include "APP/Mode/Debug/Car/CarToolScreens.h"
#include "APP/Mode/Debug/Menu/DebugMenu.h"
#include "APP/Mode/Debug/Modes/DeveloperModes.h"
#include "APP/Mode/Debug/RaceSetup/RaceToolScreens.h"
#include "APP/Mode/Debug/Scene/SceneToolScreens.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Attract/AttractMenu.h"
#include "APP/Mode/Menu/Attract/MenuAttract.h"
#include "APP/Mode/Menu/Common/FlowSubMenus.h"
#include "APP/Mode/Menu/Drive/MenuDrive.h"
#include "APP/Mode/Menu/Movie/MovieModes.h"
#include "APP/Mode/Menu/Warning/ModeWarning.h"
#include "APP/Mode/Race/RaceMode.h"
#include "APP/Mode/StartUp/StartUp.h"
#include "APP/Mode/Target/TargetMenuEnd.h"
#include "APP/Mode/Target/TargetMenuStart.h"
#include "APP/Mode/Terminal/MenuTTerminal.h"
#include "APP/Mode/TestMode/Devices/MgCardTest.h"
#include "APP/Mode/TestMode/Devices/VenderTests.h"
#include "APP/Mode/TestMode/Main/TestModeMain.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/TestMode.h"
#include "APP/Network/Core/Parts.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "common/Text.h"
#include "engine/Draw/Draw.h"
#include "engine/Program/Shader.h"
#include "engine/Texture/Texture.h"
#include "platform/Gl/RasterSwitch.h"
#include "rig/Host/RasterThreads.h"
#include "rig/Probe/ProbeWire.h"

namespace rig {
namespace {

namespace RasterSwitch = platform::Gl::RasterSwitch;

/// Every request of the cabinet's as it ends, for the rig to time: see kProbeRequestLogFile. Network thread.
class RequestLog final : public Sys::Net::LogPart {
public:
    explicit RequestLog(const char* file) : m_file(file, std::ios::app) {}

    bool put(const std::string&, const std::string& request, int status, std::chrono::milliseconds duration,
             const std::string&) override {
        const auto end =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
        const std::scoped_lock lock(m_mutex);
        m_file << end.count() << ' ' << status << ' ' << duration.count() << ' ' << request << std::endl;
        return static_cast<bool>(m_file);
    }

private:
    std::mutex m_mutex;
    std::ofstream m_file;
};

/// Every shader program that the cabinet links again, with the mode and the screen of the frame: see kProbeLinkLogFile.
/// Links are made on the game thread and on the draw thread.
class LinkLog {
public:
    static void Start(const char* file) {
        const std::scoped_lock lock(s_mutex);
        s_file.open(file, std::ios::app);
        qoShaderSetLinkObserver(&LinkLog::Take);
    }

    /// At each frame's start.
    static void SetPlace(int mode, const std::string& screen) {
        const std::scoped_lock lock(s_mutex);
        s_mode = mode;
        s_screen = screen.empty() ? "-" : screen;
    }

private:
    static void Take(std::uint32_t index, bool isAhead) {
        const std::scoped_lock lock(s_mutex);
        s_file << s_mode << (isAhead ? " load " : " draw ") << std::hex << index << std::dec << ' ' << s_screen
               << std::endl;
    }

    static inline std::mutex s_mutex;
    static inline std::ofstream s_file;
    static inline int s_mode = 0;
    static inline std::string s_screen = "-";
};

/// The picture rate of each stretch of frames on one screen, and what its pictures cost the raster threads, for the
/// benches: see kProbePictureLogVariable.
class PictureLog {
public:
    using Clock = std::chrono::steady_clock;

    PictureLog(const char* file, const char* screens) : m_file(file, std::ios::app) {
        std::istringstream names(screens != nullptr ? screens : "");
        for (std::string name; std::getline(names, name, ',');) {
            m_wanted.push_back(name);
        }
    }

    ~PictureLog() { Close(); }

    /// Before the frame's step, with the screen that it begins on: whether to rasterise the frame.
    bool Begin(const std::string& screen) {
        if (screen != m_screen) {
            Close();
            m_screen = screen;
            m_bWanted =
                std::ranges::any_of(m_wanted, [&](const std::string& start) { return screen.starts_with(start); });
            m_start = Clock::now();
            m_rasterStartMs = RasterThreadsCpuMs();
        }
        return m_bWanted;
    }

    /// After the frame's step, which put a picture on the display or dropped it.
    void End(bool drawn) {
        ++m_niFrames;
        m_niPictures += drawn;
    }

    /// Time that the rig held the cabinet still for a photograph, which is not the screen's.
    void LeaveOut(Clock::duration held) { m_held += held; }

private:
    void Close() {
        if (m_niFrames > 0) {
            const double seconds = std::chrono::duration<double>(Clock::now() - m_start - m_held).count();
            const double rasterMs = m_bWanted ? RasterThreadsCpuMs() - m_rasterStartMs : 0.0;
            m_file << (m_screen.empty() ? "-" : m_screen) << ' ' << m_niPictures << ' ' << seconds << ' ' << rasterMs
                   << std::endl;
        }
        m_niFrames = 0;
        m_niPictures = 0;
        m_held = {};
    }

    std::ofstream m_file;
    std::vector<std::string> m_wanted;
    std::string m_screen;
    bool m_bWanted = false;  ///< The stretch is rasterised.
    int m_niFrames = 0;      ///< Of the stretch.
    int m_niPictures = 0;    ///< Of its frames, those that were not dropped.
    Clock::time_point m_start;
    Clock::duration m_held{};
    double m_rasterStartMs = 0;
};

/// What each render scene and each part of a race's picture costs the raster threads on one screen, for the benches:
/// see kProbeSceneCostsVariable. The screen's frames go in pairs: one with everything drawn, then one without a scene
/// or part, each part in turn, so that a change in the machine's load falls on both of a pair alike. Each counted
/// frame waits for the draw thread to finish its picture, so that its raster time is its own; a pair counts when both
/// of its frames were drawn. The medians are written as the screen is left.
class SceneCosts {
public:
    SceneCosts(const char* file, const char* screen)
        : m_file(file, std::ios::app), m_screen(screen != nullptr ? screen : "") {}

    /// Before the frame's step: leaves out what this frame leaves out.
    void Begin(const std::string& screen) {
        if (m_screen.empty() || !screen.starts_with(m_screen)) {
            if (!m_parts.empty()) {
                Restore();
                Report();
                m_parts.clear();
                m_wholes.clear();
                m_niFrame = 0;
            }
            return;
        }
        Sys::Render* const render = Sys::Render::GetInstance();
        if (render == nullptr) {
            return;
        }
        if (m_parts.empty()) {
            FindParts(*render);
        }
        Apply(*render, IsWithout() ? &CurrentPart() : nullptr);
        qoDrawWaitIdle();
        m_rasterStartMs = RasterThreadsCpuMs();
        m_bCounting = true;
    }

    /// After the frame's step.
    void End(bool drawn) {
        if (!m_bCounting) {
            return;
        }
        m_bCounting = false;
        qoDrawWaitIdle();
        const double rasterMs = drawn ? RasterThreadsCpuMs() - m_rasterStartMs : -1.0;
        if (!IsWithout()) {
            m_withMs = rasterMs;
        } else if (m_withMs >= 0 && rasterMs >= 0) {
            m_wholes.push_back(m_withMs);
            CurrentPart().savings.push_back(m_withMs - rasterMs);
        }
        ++m_niFrame;
    }

private:
    struct Part {
        std::string name;
        int scene = -1;               ///< A render scene to switch off, or -1,
        std::uint32_t drawFlag = 0;   ///< a part of the race to leave out.
        std::vector<double> savings;  ///< Milliseconds, of each pair: with less without.
    };

    bool IsWithout() const { return m_niFrame % 2 == 1; }
    Part& CurrentPart() { return m_parts[static_cast<size_t>(m_niFrame / 2) % m_parts.size()]; }

    static double Median(std::vector<double> values) {
        if (values.empty()) {
            return 0.0;
        }
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    void FindParts(Sys::Render& render) {
        for (int scene = 0; scene < render.GetSceneCount(); ++scene) {
            if (render.IsSceneEnabled(scene)) {
                m_parts.push_back({.name = "scene " + std::to_string(scene), .scene = scene});
            }
        }
        m_parts.push_back({.name = "cars", .drawFlag = ::RaceManager::kDrawCars});
        m_parts.push_back({.name = "effects", .drawFlag = ::RaceManager::kDrawEffects});
        m_parts.push_back({.name = "course", .drawFlag = ::RaceManager::kDrawCourse});
    }

    void Apply(Sys::Render& render, const Part* without) {
        Restore();
        if (without == nullptr) {
            return;
        }
        if (without->scene >= 0) {
            render.SetSceneEnable(without->scene, false);
            m_niOffScene = without->scene;
        } else {
            Game::RaceManager::SetDrawFlags(::RaceManager::kDrawAll & ~without->drawFlag);
            m_bFlagsOff = true;
        }
    }

    void Restore() {
        if (m_niOffScene >= 0) {
            if (Sys::Render* const render = Sys::Render::GetInstance()) {
                render->SetSceneEnable(m_niOffScene, true);
            }
            m_niOffScene = -1;
        }
        if (m_bFlagsOff) {
            Game::RaceManager::SetDrawFlags(::RaceManager::kDrawAll);
            m_bFlagsOff = false;
        }
    }

    void Report() {
        m_file << m_screen << " every scene and part: " << Median(m_wholes) << " ms a picture, " << m_wholes.size()
               << " pictures; what each saves:\n";
        for (const Part& part : m_parts) {
            if (!part.savings.empty()) {
                m_file << m_screen << ' ' << part.name << ": " << Median(part.savings) << " ms, " << part.savings.size()
                       << " pairs\n";
            }
        }
        m_file.flush();
    }

    std::ofstream m_file;
    std::string m_screen;
    std::vector<Part> m_parts;
    std::vector<double> m_wholes;  ///< Milliseconds, of each counted picture with everything drawn.
    int m_niFrame = 0;             ///< Of the screen: even with everything, odd without the part of its pair.
    double m_withMs = -1.0;        ///< Of the pair's first picture, or -1 where it was dropped.
    double m_rasterStartMs = 0;
    bool m_bCounting = false;
    int m_niOffScene = -1;
    bool m_bFlagsOff = false;
};

/// The probe's own work of a frame, which the game's plain program does not do, is left out of any count of the
/// frame's allocations.
class ProbeWork {
public:
    ProbeWork() { SetAside(true); }
    ~ProbeWork() { SetAside(false); }
    ProbeWork(const ProbeWork&) = delete;
    ProbeWork& operator=(const ProbeWork&) = delete;

    /// The game's own step, within the probe's.
    template <class Step>
    static bool Counted(Step step) {
        SetAside(false);
        const bool stepped = step();
        SetAside(true);
        return stepped;
    }

private:
    static void SetAside(bool aside) {
        // Defined by the allocation counter of the benches when it is preloaded: what the calling thread allocates
        // while it is set aside is not counted.
        using Aside = void (*)(int);
        static const auto setAside = reinterpret_cast<Aside>(dlsym(RTLD_DEFAULT, "CountAllocationsAside"));
        if (setAside != nullptr) {
            setAside(aside ? 1 : 0);
        }
    }
};

class ProbedLoop final : public Sys::GameLoop {
public:
    ProbedLoop(int socket, Mode::ModeFactory modes) : GameLoop(std::move(modes)), m_socket(socket) {
        if (const char* file = std::getenv(kProbePictureLogVariable)) {
            m_pictureLog.emplace(file, std::getenv(kProbePictureScreensVariable));
        }
        if (const char* file = std::getenv(kProbeSceneCostsVariable)) {
            m_sceneCosts.emplace(file, std::getenv(kProbeSceneCostsScreenVariable));
        }
    }

    bool Step() override {
        const ProbeWork probeWork;
        while (Receive(MSG_DONTWAIT)) {
        }
        CountStoryFrames();
        ProbeReport report;
        const std::string screen = DescribeScreen();
        common::CopyUtf8(report.screen, screen);
        LinkLog::SetPlace(Mode::GameInfo::GetInstance().GetModeIds().current, screen);
        // A hold that is due goes first; one asked for this screen waits for its next frame.
        const bool holdAsked = m_bHoldDue || m_holdScreens.erase(report.screen) != 0;
        if (holdAsked && !m_bHoldDue) {
            m_heldFor = report.screen;
            RasterSwitch::Look();
        }
        // Logged frames are rasterised as a cabinet rasterises all of its frames, with the switch off: a frame that
        // is looked at is drawn whole, its end and present included, before the draw thread takes the next, where a
        // race frame that nobody waits for hands its end to the end thread while the next one is drawn.
        if (m_pictureLog) {
            RasterSwitch::SetOnDemand(!m_pictureLog->Begin(report.screen.data()));
        }
        if (m_sceneCosts) {
            m_sceneCosts->Begin(report.screen.data());
        }
        if (!ProbeWork::Counted([this] { return GameLoop::Step(); })) {
            return false;
        }
        report.frame = m_niFrame++;
        const bool handedOver = Sys::Performance::GetLastSync() == 0;
        if (m_pictureLog) {
            m_pictureLog->End(handedOver);
        }
        if (m_sceneCosts) {
            m_sceneCosts->End(handedOver);
        }
        Describe(report);
        DescribeTarget(report.target);
        DescribeRecords(report.records);
        // A step whose frame was dropped (the draw thread was not ready for it) leaves the picture to a later one at
        // once: the frame asked for is still to come, and no wait would see it.
        const PictureLog::Clock::time_point holdStart = PictureLog::Clock::now();
        report.isHolding = holdAsked && handedOver && WaitForPicture();
        m_bHoldDue = holdAsked && !report.isHolding;
        if (report.isHolding) {
            report.heldFor = m_heldFor;
            Hold(report);
        } else {
            Send(report);
        }
        if (m_pictureLog && holdAsked) {
            m_pictureLog->LeaveOut(PictureLog::Clock::now() - holdStart);
        }
        return true;
    }

private:
    /// Between plays, a screen counts as shown once the picture has faded in, and an attract screen once it has
    /// come in; a race's screen no longer counts once the picture has begun to fade out. Meanwhile a "~" follows its
    /// name.
    std::string DescribeScreen() const {
        const Mode::Base* mode = GetFramework().GetMode();
        if (const auto* test = dynamic_cast<const Mode::TestMode*>(mode)) {
            return DescribeTestMode(*test);
        }
        if (dynamic_cast<const Mode::BatchSetting*>(mode) != nullptr) {
            return "BatchSetting";
        }
        if (const auto* menu = dynamic_cast<const Mode::DebugMenu*>(mode)) {
            return "DebugMenu/" + std::to_string(menu->GetPage()) + "/" + std::to_string(menu->GetRow());
        }
        if (mode != nullptr) {
            if (std::string tool = Mode::DescribeSceneTool(*mode); !tool.empty()) {
                return tool;
            }
            if (std::string tool = Mode::DescribeRaceTool(*mode); !tool.empty()) {
                return tool;
            }
            if (std::string tool = Mode::DescribeCarTool(*mode); !tool.empty()) {
                return tool;
            }
            if (const auto* motion = dynamic_cast<const Mode::DebugMotion*>(mode)) {
                return "DebugMotion/" + std::to_string(motion->GetState());
            }
        }
        if (const auto* terminal = dynamic_cast<const Mode::MenuTTerminal*>(mode)) {
            return terminal->getMain().describePage();
        }
        std::string name = GetScreen();
        if (dynamic_cast<const Mode::RaceMode*>(mode) != nullptr && !name.empty()) {
            // Before the race the picture fades in over its loading; after it, out.
            const Sys::Fade::Type fade = Sys::Fade::GetType();
            const bool before = name == "RaceOpening" || name == "RaceLoading";
            const bool fadedOut = fade == Sys::Fade::kBlackOut || fade == Sys::Fade::kWhiteOut;
            return !before && fadedOut ? name + '~' : name;
        }
        const bool betweenPlays = dynamic_cast<const Mode::MenuHost*>(mode) != nullptr ||
                                  dynamic_cast<const Mode::AttractMovie*>(mode) != nullptr ||
                                  dynamic_cast<const Mode::TerminalAttractMovie*>(mode) != nullptr ||
                                  dynamic_cast<const Mode::EndingMovie*>(mode) != nullptr;
        if (!betweenPlays || name.empty()) {
            return name;
        }
        const Sys::Fade::Type fade = Sys::Fade::GetType();
        bool shown = Sys::Fade::IsEnd() && (fade == Sys::Fade::kBlackIn || fade == Sys::Fade::kWhiteIn);
        if (const auto* attract = dynamic_cast<const Mode::AttractMenuBase*>(mode)) {
            const auto* screens = dynamic_cast<const Mode::MenuAttractBase*>(attract->GetSubMenu());
            shown = shown && screens != nullptr && screens->IsScreenShown();
        } else if (const auto* movie = dynamic_cast<const Mode::AttractMovie*>(mode)) {
            shown = shown && movie->GetOverlayStep() == Mode::AttractMovie::kWaitPlayer;
        } else if (name == "ConnectionError") {
            // A message box over the menu's background, which is the common menu's and not a layout of the scripts.
        } else if (const auto* host = dynamic_cast<const Mode::MenuHost*>(mode); host != nullptr && IsStory(*host)) {
            // The story's screens are the sub-menu's own: one counts as shown once it has stood for a while.
            shown = shown && m_niStoryFrames >= kStoryScreenSettles;
        } else if (const auto* drive = dynamic_cast<const Mode::MenuDrive*>(mode);
                   drive != nullptr && drive->GetVersusStep() != 0) {
            // The challenger notice plays over the screen that it interrupts, after a fade of its own.
            shown = drive->GetVersusStep() == kChallengerNoticeShown;
        } else if (const auto* host = dynamic_cast<const Mode::MenuHost*>(mode)) {
            std::array<FlashCommonInOut*, 5> layouts{};
            // The entry's screens are the flow script's own, and the purchase's screens its own movies.
            int count = host->GetMenuScript().GetShownLayouts(layouts);
            if (count == 0) {
                count = host->GetFlowScript().GetShownLayouts(layouts);
            }
            // So are the sub-menus' screens, once they have loaded.
            shown = shown && (name.starts_with("EntryBuy") || IsSubMenuShown(*host) ||
                              (count > 0 && std::all_of(layouts.begin(), layouts.begin() + count,
                                                        [](auto* layout) { return layout->IsInEnd(); })));
        }
        return shown ? name : name + '~';
    }

    static constexpr int kStoryScreenSettles = 45;  ///< Frames.

    /// While the continue and title sub-menus load, the picture is the menu's background alone; with nothing to
    /// award, the titles pass without a screen of their own. So do a target race's results outside their screens:
    /// while they load, after the last, and when the race earned nothing.
    static bool IsSubMenuShown(const Mode::MenuHost& host) {
        const Mode::Base* const subMenu = host.GetSubMenu();
        if (const auto* titles = dynamic_cast<const Mode::MenuDGetTitle*>(subMenu)) {
            return titles->IsLoaded() && HasAwards(*titles);
        }
        if (const auto* results = dynamic_cast<const Mode::TargetMenuEnd*>(subMenu)) {
            return IsTargetEndScreenShown(*results);
        }
        if (const auto* continueMenu = dynamic_cast<const Mode::MenuDContinue*>(subMenu)) {
            return continueMenu->IsLoaded();
        }
        return subMenu != nullptr;
    }

    static bool HasAwards(const Mode::MenuDGetTitle& titles) {
        return std::ranges::any_of(titles.GetEntries(), [](int entry) { return entry > 0; });
    }

    /// How long the story's current screen has stood.
    void CountStoryFrames() {
        const auto* drive = dynamic_cast<const Mode::MenuDrive*>(GetFramework().GetMode());
        const char* story = drive != nullptr ? GetStoryScreen(drive->GetSubMenu()) : nullptr;
        const std::string name = story != nullptr ? story : "";
        m_niStoryFrames = name == m_lastStoryScreen ? m_niStoryFrames + 1 : 0;
        m_lastStoryScreen = name;
    }

    static bool IsStory(const Mode::MenuHost& host) {
        return dynamic_cast<const Mode::MenuDStoryStart*>(host.GetSubMenu()) != nullptr ||
               dynamic_cast<const Mode::MenuDStoryEnd*>(host.GetSubMenu()) != nullptr;
    }

    /// The story's sub-menus by their state.
    static const char* GetStoryScreen(const Mode::Base* subMenu) {
        static constexpr const char* kStartNames[] = {"StoryStart", "StoryStart",   "StorySelect",    "EpisodeSelect",
                                                      "TimeOfDay",  "StorySetting", "StoryStartDone", "StoryStartDone"};
        static constexpr const char* kEndNames[] = {
            "StoryEnd",    "StoryTuning",     "StoryTuningEffect", "StoryFinishEvent", "StoryAwardCheck",
            "StoryEnding", "StoryMusicAward", "StoryMeterAward",   "StoryCommit",      "StoryEndDone"};
        const auto name = [](const auto& names, int state) {
            return state >= 0 && state < static_cast<int>(std::size(names)) ? names[state] : "StoryMenu";
        };
        if (const auto* start = dynamic_cast<const Mode::MenuDStoryStart*>(subMenu)) {
            return name(kStartNames, start->GetState());
        }
        if (const auto* end = dynamic_cast<const Mode::MenuDStoryEnd*>(subMenu)) {
            return name(kEndNames, end->GetState());
        }
        return nullptr;
    }

    /// The entry's screen while it shows one: "Entry" and its inner mode, or the purchase's screen.
    static const char* GetEntryScreen(const Mode::MenuUtilEntry& entry) {
        using Mode::MenuUtilEntry;
        if (!entry.m_active || entry.GetInnerMode() == MenuUtilEntry::kNone) {
            return nullptr;
        }
        if (entry.GetInnerMode() == MenuUtilEntry::kSelBuyCar) {
            switch (entry.m_buyStep) {
            case MenuUtilEntry::kBuyMaker:
                return "EntryBuyMaker";
            case MenuUtilEntry::kBuyType:
                return "EntryBuyType";
            case MenuUtilEntry::kBuyColor:
                return "EntryBuyColor";
            case MenuUtilEntry::kBuyTransmission:
                return "EntryBuyTransmission";
            default:
                return "EntryBuy";
            }
        }
        static std::array<std::string, MenuUtilEntry::kInnerModeCount> names;
        std::string& name = names[entry.GetInnerMode()];
        name = std::string("Entry") + MenuUtilEntry::kInnerModeNames[entry.GetInnerMode()];
        return name.c_str();
    }

    /// The versus step of the drive menu in the frame after the notice has come in, as it begins to go.
    static constexpr int kChallengerNoticeShown = 3;

    /// The versus menus' screens, by the link state that each of them holds this cabinet in.
    static const char* GetVersusScreen() {
        namespace pb = k529::protobuf;
        switch (Mode::NetManager::GetInstance()->GetModeState()) {
        case pb::ModeState_Vs_SelectBattle:
            return "VersusBattleSelect";
        case pb::ModeState_Vs_Allow:
            return "VersusChallengeWait";
        case pb::ModeState_Vs_SelectRunArea:
            return "VersusRunArea";
        case pb::ModeState_Vs_DecideRunArea:
        case pb::ModeState_Vs_SelectRamp:
        case pb::ModeState_Vs_DecideRamp:
            return "VersusStart";
        case pb::ModeState_Vs_SelectTimezone:
        case pb::ModeState_Vs_DecideTimezone:
            return "VersusTimeOfDay";
        case pb::ModeState_Vs_Setting:
        case pb::ModeState_Vs_SettingEnd:
        case pb::ModeState_Vs_Loading:
            return "VersusLineUp";
        case pb::ModeState_Vs_Continue:
        case pb::ModeState_Vs_ContinueYes:
            return "VersusWait";
        default:
            return "VersusEntry";
        }
    }

    /// The event's own screens, by the menu script that shows them, or null.
    static const char* GetEventScreen(const LayoutScript& script) {
        static constexpr std::pair<std::string_view, const char*> kScreens[] = {
            {"EVENTMODE/entry", "EventEntry"},
            {"EVENTMODE/wait_tuusin", "EventWait"},
            {"EVENTMODE/cancel", "EventCancel"},
        };
        if (script.IsEnd()) {
            return nullptr;
        }
        for (const auto& [name, screen] : kScreens) {
            if (script.GetName() == name) {
                return screen;
            }
        }
        return nullptr;
    }

    /// The other sub-menus that the drive menu runs between its script's screens, or null.
    static const char* GetSubMenuScreen(const Mode::MenuHost& host) {
        const Mode::Base* const subMenu = host.GetSubMenu();
        if (subMenu == nullptr) {
            return nullptr;
        }
        if (dynamic_cast<const Mode::MenuDTimeAttack*>(subMenu) != nullptr) {
            return "MenuTimeAttack";
        }
        if (dynamic_cast<const Mode::MenuDGetTitle*>(subMenu) != nullptr) {
            return "MenuGetTitle";
        }
        if (dynamic_cast<const Mode::MenuDContinue*>(subMenu) != nullptr) {
            return "MenuContinue";
        }
        if (const auto* start = dynamic_cast<const Mode::TargetMenuStart*>(subMenu)) {
            return GetTargetStartScreen(*start);
        }
        if (const auto* end = dynamic_cast<const Mode::TargetMenuEnd*>(subMenu)) {
            return GetTargetEndScreen(*end);
        }
        return "MenuSub";
    }

    /// The ghost battle's way to its race: by phase, and in the menus by the screen that runs.
    static const char* GetTargetStartScreen(const Mode::TargetMenuStart& start) {
        using Mode::TargetMenuStart;
        switch (start.GetPhase()) {
        case TargetMenuStart::kTutorial:
            return "TargetTutorial";
        case TargetMenuStart::kSelection:
            return GetTargetMenuScreen(start.GetMenus().GetRunningScreen());
        case TargetMenuStart::kGhostTrail:
            return "TargetGhostTrail";
        case TargetMenuStart::kOpponent:
            return "TargetOpponent";
        case TargetMenuStart::kBgm:
            return "TargetMusic";
        case TargetMenuStart::kCarSetting:
            return "TargetCarSetting";
        default:
            return "TargetStart";
        }
    }

    static const char* GetTargetMenuScreen(const TargetMenuScreen* screen) {
        if (screen == nullptr) {
            return "TargetMenu";
        }
        if (const auto* byLevel = dynamic_cast<const MenuLayoutTargetB071b*>(screen)) {
            return byLevel->IsInAreaChoice()  ? "TargetByLevelAreas"
                   : byLevel->IsInGhostList() ? "TargetByLevelGhosts"
                   : byLevel->IsInCrownList() ? "TargetByLevelCrowns"
                                              : "TargetByLevel";
        }
        if (dynamic_cast<const MenuLayoutTargetB071a*>(screen) != nullptr) {
            return "TargetChallengeMap";
        }
        if (dynamic_cast<const MenuLayoutTargetB071c*>(screen) != nullptr) {
            return "TargetRevenges";
        }
        if (dynamic_cast<const MenuLayoutTargetB072*>(screen) != nullptr) {
            return "TargetSearch";
        }
        return dynamic_cast<const MenuLayoutTargetB073*>(screen) != nullptr ? "TargetCompetition" : "TargetMenuScreen";
    }

    static constexpr const char* kTargetEndScreens[] = {"TargetNameFrame",   "TargetDressUp",   "TargetCustomColor",
                                                        "TargetNumberPlate", "TargetRegionMap", "TargetCrown",
                                                        "TargetCoin",        "TargetSticker",   "TargetLastFrame"};

    /// One of the result screens runs.
    static bool IsTargetEndScreenShown(const Mode::TargetMenuEnd& end) {
        const int screen = end.GetScreen();
        return end.GetState() == Mode::TargetMenuEnd::kScreens && screen >= 0 &&
               screen < static_cast<int>(std::size(kTargetEndScreens));
    }

    /// The ghost battle's result screens, the dress-up by its step; "TargetEnd" outside them.
    static const char* GetTargetEndScreen(const Mode::TargetMenuEnd& end) {
        using Mode::TargetMenuEnd;
        if (!IsTargetEndScreenShown(end)) {
            return "TargetEnd";
        }
        const int screen = end.GetScreen();
        if (screen == TargetMenuEnd::kParts) {
            const MenuLayoutTargetDressUp& dressUp = end.GetDressUp();
            return dressUp.IsGettingParts()   ? "TargetDressUpGet"
                   : dressUp.IsSelecting()    ? "TargetDressUpChoose"
                   : dressUp.IsSettingParts() ? "TargetDressUpFit"
                                              : "TargetDressUp";
        }
        return kTargetEndScreens[screen];
    }

    /// "TestModeWait" while its banner shows; then "TestMode/" and the screen, and "/" and its sub-screen, each
    /// without its class's "TestMode".
    static std::string DescribeTestMode(const Mode::TestMode& test) {
        const Mode::TestModeStdMenu* screen = test.GetShownScreen();
        if (screen == nullptr) {
            return "TestModeWait";
        }
        const auto shortName = [](std::string_view name) {
            return std::string(name.starts_with("TestMode") ? name.substr(8) : name);
        };
        std::string name = "TestMode/" + shortName(screen->GetName());
        for (const Mode::TestModeStdMenu* sub = screen->GetShownSubScreen(); sub != nullptr;
             sub = sub->GetShownSubScreen()) {
            name += "/" + shortName(sub->GetName());
        }
        return name;
    }

    void DescribeTestMode(TestModeReport& report) const {
        report.gameVolume = Sys::Setting::GameSetting::GetInstance().Get().mGameVol;
        report.credits = Mode::GameInfo::GetInstance().GetCredit();
        const Mode::CreditRecord& counts = Mode::GameInfo::GetInstance().GetEventSetting();
        report.playCounts = {counts.coinCreditsUsed, counts.serviceCreditsUsed, counts.cardsBought};
        report.boardCoins = Sys::Device::JvioControl::GetCoinCount(Sys::Device::kIoBoardNode, Sys::Device::kCoinSlot);
        const auto* test = dynamic_cast<const Mode::TestMode*>(GetFramework().GetMode());
        const auto* main = test != nullptr ? dynamic_cast<const Mode::TestModeMain*>(test->GetScreen(0)) : nullptr;
        report.errors = {};
        report.cursorText = 0;
        report.batchState = Mode::GameInfo::GetInstance().GetPlaceInfo().mBatchSettingState;
        const Mode::TestModeNetwork* status = Mode::TestModeNetwork::GetInstance();
        report.dialog = status != nullptr ? static_cast<int32_t>(status->GetBatchDialog().state) : 0;
        const Mode::TestModeStdMenu* shown = test != nullptr ? test->GetShownScreen() : nullptr;
        while (shown != nullptr && shown->GetShownSubScreen() != nullptr) {
            shown = shown->GetShownSubScreen();
        }
        if (shown != nullptr && shown->GetCursor() < std::ssize(shown->GetItems())) {
            report.cursorText = shown->GetItems()[shown->GetCursor()].textId;
        }
        report.deviceDisplay = -1;
        report.deviceError = 0;
        if (const auto* card = dynamic_cast<const Mode::TestModeMgCardScreen*>(shown)) {
            report.deviceDisplay = card->GetDisplay();
            report.deviceError = card->GetError().value();
        } else if (const auto* vender = dynamic_cast<const Mode::TestModeVenderScreen*>(shown)) {
            report.deviceDisplay = vender->GetShownState();
            report.deviceError = vender->GetError().value();
        }
        report.loggedErrors = 0;
        report.newestLogged = 0;
        if (const auto log = Sys::ErrorLog::Manager::GetInstance()) {
            report.loggedErrors = static_cast<int32_t>(log->GetCount(Sys::ErrorLog::kDisp));
            if (report.loggedErrors > 0) {
                report.newestLogged =
                    MakeError(static_cast<int>(log->GetEntry(0, Sys::ErrorLog::kDisp).number)).value();
            }
        }
        if (main != nullptr) {
            const auto& shown = main->GetShownErrors();
            for (size_t n = 0; n < std::min(shown.size(), report.errors.size()); ++n) {
                report.errors[n] = shown[n].value();
            }
        }
    }

    /// The start-up's state; the mode, or the attract's screen, of the modes after it.
    const char* GetScreen() const {
        const Mode::Base* const mode = GetFramework().GetMode();
        if (const auto* startUp = dynamic_cast<const Mode::StartUp*>(mode)) {
            return Mode::GetName(startUp->GetState());
        }
        if (const auto* race = dynamic_cast<const Mode::RaceMode*>(mode)) {
            return GetRaceScreen(*race);
        }
        if (const auto* attract = dynamic_cast<const Mode::AttractMenuBase*>(mode)) {
            const auto* screens = dynamic_cast<const Mode::MenuAttractBase*>(attract->GetSubMenu());
            return screens != nullptr ? screens->GetStateName() : "AttractFlow";
        }
        if (dynamic_cast<const Mode::ModeWarning*>(mode) != nullptr) {
            return "Warning";
        }
        if (const auto* movie = dynamic_cast<const Mode::AttractMovie*>(mode)) {
            return movie->GetOverlayStep() >= Mode::AttractMovie::kGoingOut ? "AttractMovieStart" : "AttractMovie";
        }
        if (dynamic_cast<const Mode::TerminalAttractMovie*>(mode) != nullptr) {
            return "TerminalAttractMovie";
        }
        if (const auto* drive = dynamic_cast<const Mode::MenuDrive*>(mode)) {
            if (const char* entry = GetEntryScreen(drive->GetEntry())) {
                return entry;
            }
            if (const char* story = GetStoryScreen(drive->GetSubMenu())) {
                return story;
            }
            if (drive->GetVersusStep() != 0) {
                return "VersusChallenger";
            }
            // Only while the offer shows: a card that holds no ready-tuned car passes the script without a screen.
            if (std::array<FlashCommonInOut*, 1> shown{}; !drive->GetMenuScript().IsEnd() &&
                                                          drive->GetMenuScript().GetName() == "hp600_car" &&
                                                          drive->GetMenuScript().GetShownLayouts(shown) > 0) {
                return "EntryReadyTunedCar";
            }
            if (!drive->GetMenuScript().IsEnd() && drive->GetMenuScript().GetName().starts_with("mode_select")) {
                return "ModeSelect";
            }
            if (!drive->GetMenuScript().IsEnd() && drive->GetMenuScript().GetName() == "connection_error") {
                return "ConnectionError";
            }
            if (!drive->GetMenuScript().IsEnd() && drive->GetMenuScript().GetName() == "VS/star") {
                return "VersusStars";
            }
            if (const char* event = GetEventScreen(drive->GetMenuScript())) {
                return event;
            }
            if (!drive->GetMenuScript().IsEnd() && drive->GetMenuScript().GetName().starts_with("VS/")) {
                return GetVersusScreen();
            }
            if (const char* movie = GetSubMenuScreen(*drive)) {
                return movie;
            }
            return drive->GetMenuScript().IsEnd() ? "DriveMenu" : "DriveMenuScreen";
        }
        if (dynamic_cast<const Mode::EndingMovie*>(mode) != nullptr) {
            return "EndingMovie";
        }
        return "";
    }

    /// A race mode's screens: its opening while the screen is black, its loading, then the race by the race
    /// library's state.
    static const char* GetRaceScreen(const Mode::RaceMode& race) {
        constexpr int kOpeningPhases = 2;
        rk::SSeqState state;
        if (race.GetPhase().m_usPhaseID < kOpeningPhases && !race.IsRacing()) {
            return "RaceOpening";
        }
        if (!race.IsRacing() || !rkGetState(&state)) {
            return "RaceLoading";
        }
        switch (state.eState) {
        case rk::ERaceState::None:
            return "RaceLoading";
        case rk::ERaceState::CountDown:
            return "RaceCountDown";
        case rk::ERaceState::Run:
            return "RaceRun";
        case rk::ERaceState::GoalWait:
        case rk::ERaceState::Goal:
            // The time-attack result shows once it has put the run's times into the play state.
            return Mode::GameInfo::GetInstance().GetUserData().timeAttack.mTime >= 0 ? "RaceResult" : "RaceGoal";
        default:
            return "RaceEnd";
        }
    }

    static void DescribeRace(RaceReport& race) {
        const std::optional<DriverView> view = LookAtRace();
        race.isRacing = view.has_value();
        if (!view) {
            return;
        }
        race.view = *view;
        rk::SSeqState state;
        rkGetState(&state);
        race.state = static_cast<int32_t>(state.eState);
        if (rk::SRaceStatus status; rkGetRaceStatus(&status)) {
            race.countDown = status.fCountDown;
            race.raceTime = status.fRaceTime;
            for (size_t car = 0; car < race.restDistance.size() && car < status.fRestDist.size(); ++car) {
                race.restDistance[car] = status.fRestDist[car];
            }
        }
    }

    static void DescribeScene(SceneReport& report) {
        constexpr int kEventCamera = 1;  ///< The race scene's camera mode that the event scene drives.
        EventSceneManager* manager = EventSceneManager::GetInstance();
        EventSceneData* scene = manager != nullptr ? manager->GetCurrentScene() : nullptr;
        if (scene == nullptr) {
            return;
        }
        report.number = scene->Info().sceneNumber;
        report.isCameraShown = Game::RaceManager::GetInstance() != nullptr && Game::RaceManager::IsDisp() &&
                               Game::SceneManager::GetCameraMode() == kEventCamera;
        const ES2E_EED_CamDataController& timeline = scene->CameraTimeline();
        report.cameraFrame = timeline.GetCameraFrame();
        if (const int slot = timeline.GetKeys().KeyAt(static_cast<int>(report.cameraFrame)); slot >= 0) {
            const EventScene2InfoCamera& key = timeline.GetCurrentSet().keys[static_cast<std::size_t>(slot)];
            report.keyType = key.m_CamType;
            report.keyStart = key.m_StratFrame;
            report.keyLength = key.m_ActFrame;
        }
        if (const EventSceneCarData* car = scene->CarDataController().GetCarData(0)) {
            report.carFrames = car->header.m_Frame;
        }
    }

    static void DescribeVersus(VersusReport& versus) {
        const std::shared_ptr<Mode::NetManager> link = Mode::NetManager::GetInstance();
        const k529::protobuf::Message& own = link->GetOwnMessage();
        versus.state = link->GetModeState();
        versus.joined = link->GetJoinCount();
        versus.runArea = own.course().has_run_area_id() ? own.course().run_area_id() : -1;
        versus.startRamp = own.course().has_start_ramp_id() ? own.course().start_ramp_id() : -1;
        versus.timezone = own.course().has_timezone() ? own.course().timezone() : -1;
        versus.randomSeed = own.course().random_seed();
    }

    void DescribeTarget(TargetReport& target) const {
        const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
        const Mode::UserData& user = info.GetUserData();
        target.carId = user.netCarId;
        target.opponentCarId = info.GetTargetInfo().mOpponent_net_car_id;
        target.ownedDressUpParts = user.target.mOwnedDressupParts;
        target.addedDressUpParts = user.target.mAddDressupParts;
        const k529::protobuf::Car car = info.GetRaceCarInfo(0).car;
        target.dressUp = {car.custom_color(), car.wheel(),           car.wheel_color(),
                          car.aero(),         car.bonnet(),          car.wing(),
                          car.mirror(),       car.sticker(),         car.sticker_color(),
                          car.neon(),         car.trunk(),           car.plate(),
                          car.plate_color(),  car.special_sticker(), car.special_sticker_color()};
        target.raceArea = info.GetCurrentArea();
        const auto* drive = dynamic_cast<const Mode::MenuDrive*>(GetFramework().GetMode());
        const auto* start =
            drive != nullptr ? dynamic_cast<const Mode::TargetMenuStart*>(drive->GetSubMenu()) : nullptr;
        const auto* byLevel = start != nullptr
                                  ? dynamic_cast<const MenuLayoutTargetB071b*>(start->GetMenus().GetRunningScreen())
                                  : nullptr;
        target.menuArea = byLevel != nullptr && byLevel->IsInAreaChoice() ? byLevel->GetSelAreaId() - 1 : -1;
    }

    static void DescribeRecords(RecordsReport& records) {
        if (const auto books = Sys::BookKeep::Manager::GetInstance()) {
            records.coins =
                books->GetItem(Sys::BookKeep::kDriveOpeCoin, Sys::BookKeep::kCoins).GetCount(Sys::BookKeep::kTotal);
        }
        if (const auto errors = Sys::ErrorLog::Manager::GetInstance()) {
            for (const Sys::ErrorLog::Lists list : {Sys::ErrorLog::kDisp, Sys::ErrorLog::kSend}) {
                ErrorListReport& report = records.errors[list];
                report.count = static_cast<uint32_t>(std::min(errors->GetCount(list), report.entries.size()));
                for (uint32_t n = 0; n < report.count; ++n) {
                    const ErrorLogRecord entry = errors->GetEntry(n, list);
                    report.entries[n] = {entry.number, entry.time};
                }
            }
        }
    }

    void Describe(ProbeReport& report) const {
        const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
        report.mode = info.GetModeIds().current;
        report.error = IsErrorMessageDisp() ? GetErrorMessageCode().value() : 0;
        report.gameCost = info.GetEventSetting().gameCost;
        report.credits = info.GetCredit();
        report.serverComm = info.GetNetworkStatus().IsOnline();
        report.isOnline = report.serverComm && !info.GetNetworkStatus().GetOfflineMode();
        report.makerAuthentication = info.GetVantuStatus().authentication;
        report.clearTime = info.GetPlayResult().fClearTime;
        report.timeAttackTime = info.GetUserData().timeAttack.mTime;
        report.personalBest = info.GetTimeAttackInfo().personalBest;
        report.raceRank = info.GetPlayResult().nRank;
        DescribeVersus(report.versus);
        report.storyClearBits = info.GetUserData().story.ClearBits;
        report.tuningSteps = info.GetUserData().tuning.power + info.GetUserData().tuning.handling;
        DescribeRace(report.race);
        report.event.mode = info.GetPlaceInfo().eventMode;
        report.event.nameCount = info.GetPlaceInfo().nameCount;
        report.event.position = info.GetUserData().battle.mResult;
        DescribeScene(report.scene);
        DescribeTestMode(report.testMode);
        DescribeTextures(report.textures);
        DescribeSettings(report.settings);
        report.attract.movie = info.GetModeState().attractMovieId;
        report.attract.ranking = info.GetModeState().attractRankingId;
    }

    static void DescribeSettings(SettingsReport& report) {
        const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
        report.transmission = info.GetRaceSetting().eTransMission == rk::ETransmission::MT ? 1 : 0;
        report.meter = info.GetUserData().setting.meter;
        if (const auto sound = SoundManager::GetInstance(); sound != nullptr) {
            report.musicLevel = sound->GetVolumes().userBGM;
        }
    }

    static void DescribeTextures(TextureReport& report) {
        for (int bank = 0; bank < TextureReport::kBankCount; ++bank) {
            if (const int count = qoTextureGetCount(bank); count > 0) {
                report.count += count;
                report.banks[bank / 32] |= 1u << (bank % 32);
            }
        }
    }

    /// True once the frame asked for is on the display; false when it is not there within a second.
    static bool WaitForPicture() {
        constexpr auto kFrameDrawing = std::chrono::seconds(1);
        const auto until = std::chrono::steady_clock::now() + kFrameDrawing;
        while (!RasterSwitch::IsPictureReady()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Hold(const ProbeReport& report) {
        m_bHolding = true;
        Send(report);
        while (m_bHolding && Receive(0)) {
        }
    }

    void Send(const ProbeReport& report) const { send(m_socket, &report, sizeof(report), MSG_NOSIGNAL); }

    bool Receive(int flags) {
        ProbeCommand command;
        if (recv(m_socket, &command, sizeof(command), flags) != sizeof(command)) {
            return false;
        }
        if (command.kind == ProbeCommand::kHoldAt) {
            m_holdScreens.insert(command.screen);
        } else {
            m_bHolding = false;
        }
        return true;
    }

    const int m_socket;
    std::optional<PictureLog> m_pictureLog;
    std::optional<SceneCosts> m_sceneCosts;
    int32_t m_niFrame = 0;
    std::set<ScreenName> m_holdScreens;
    std::string m_lastStoryScreen;
    int m_niStoryFrames = 0;
    bool m_bHolding = false;
    bool m_bHoldDue = false;  ///< A hold whose picture has not been drawn yet.
    ScreenName m_heldFor{};   ///< The screen that the last hold was asked for.
};

}  // namespace
}  // namespace rig

int main() {
    const char* socketText = std::getenv(rig::kProbeSocketVariable);
    if (socketText == nullptr) {
        std::cerr << "cabinet_probe is started by the rig: see scripts/run\n";
        return EXIT_FAILURE;
    }
    platform::Gl::RasterSwitch::SetOnDemand(true);
    rig::LinkLog::Start(rig::kProbeLinkLogFile);
    Sys::CabinetParts parts = Sys::MakeGameParts();
    parts.makeNetworkParts = [makeGameParts = parts.makeNetworkParts] {
        Sys::Net::Parts network = makeGameParts();
        network.watch = std::make_shared<rig::RequestLog>(rig::kProbeRequestLogFile);
        return network;
    };
    // The developer program's modes, for the rig's tests of the developer tools.
    const bool developer = std::getenv(rig::kProbeDeveloperVariable) != nullptr;
    parts.makeLoop = [socket = std::atoi(socketText), developer] {
        return std::make_unique<rig::ProbedLoop>(socket,
                                                 developer ? Mode::MakeDeveloperModes() : Mode::MakeGameModes());
    };
    return Sys::RunCabinet(parts);
}
