// What menu scripts need of the parts that are built on top of them. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace k529::protobuf {
class Car;
}

/// The background and the cover (header and footer) of a host's common menu: see LayoutScript::m_cmnMenu.
class ScriptCommonMenu {
public:
    virtual ~ScriptCommonMenu() = default;

    /// Shows the background and brings it in, unless that has been done before, even if it was hidden since.
    virtual void StartBackground() = 0;
    virtual void HideBackground() = 0;
    /// Forgets that the background was brought in, so that the next StartBackground brings it in again.
    virtual void ForgetBackground() {}
    virtual bool IsBackgroundLoading() { return false; }
    /// While the cover, the credit display, a fader or the versus-start movie is loading.
    virtual bool IsPartsLoading() { return false; }
    virtual void SetBackgroundType(int type) = 0;

    /// Makes header 0 to 3 the current and only shown one, unless the header type is locked.
    virtual void ChooseHeader(int type) = 0;
    /// Clears that lock, and resets the cover.
    virtual void UnlockHeader() = 0;
    virtual void SetTitle(int title) = 0;
    virtual void SetHeaderColor(int color) = 0;
    virtual void SetFooterKey(int keySet, int color) = 0;  ///< A colour of -1 is none.
    static constexpr int kNoCountdown = 99;                ///< The count that the header shows as none.
    virtual void SetTimeCountdown(int count) = 0;

    virtual void CoverIn() = 0;
    virtual void CoverOut() = 0;
    virtual bool IsCoverInEnd() = 0;
    virtual bool IsCoverOutEnd() = 0;
    virtual void UpdateCover() = 0;
};

/// An interpreter's own loader of menu cars, which it shows in its layouts through texture renders.
/// As it stands here it can make no render.
class ScriptCarLoader {
public:
    static constexpr int kRenderCount = 50;  ///< Also the id that stands for a failure.
    static constexpr int kNotDrawn = -1;

    struct Aura {
        float red = 0.0f;
        float green = 0.0f;
        float blue = 0.0f;
        float display = 0.0f;
    };

    struct Render {
        int number = 0;
        int width = 0;
        int height = 0;
    };

    virtual ~ScriptCarLoader() = default;

    virtual void Load() {}  ///< Once a frame, while a render is in use.
    virtual void Reset() {}
    virtual void Clear() {}

    /// Both answer the render's id. The second also makes its number the loader's render entry; the motion lies below
    /// "sim:/data/", and `value` and `flag` are for the car works.
    virtual int CreateRenderTexture(const Render&) { return kRenderCount; }
    virtual int CreateMotionRenderTexture(const char* /*motion*/, const Render&, int /*value*/, bool /*flag*/) {
        return kRenderCount;
    }
    virtual bool IsMotionLoading() { return false; }
    virtual void SetVSStar() {}

    /// Nothing when the menu scene has no such render; else its texture, or kNotDrawn.
    virtual std::optional<int> GetRenderTexture(int /*id*/) { return std::nullopt; }

    // Of car work 0.
    virtual void SetCarParam(const k529::protobuf::Car&) {}  ///< The car to create.
    virtual void SetCar(const k529::protobuf::Car*) {}       ///< Null clears it.
    virtual Aura GetAura() { return {}; }
};

/// The start-up code fills it in; whatever is left as it is behaves as on a cabinet that stands alone.
struct ScriptLinks {
    static ScriptLinks& Get();

    // The menus and the car display.
    std::function<std::unique_ptr<ScriptCarLoader>()> createCarLoader = [] {
        return std::make_unique<ScriptCarLoader>();
    };
    std::function<bool()> isCarLoading = [] { return false; };  ///< The display exists, and is loading a car.
    std::function<void(int slot)> removeMenuCar = [](int) {};
    std::function<void()> clickHandle = [] {};  ///< The wheel's click for a cursor move.

    // The linked-play manager. A state is a k529::protobuf::ModeState, and cabinets are 0 to 3.
    std::function<int()> getModeState = [] { return -1; };
    std::function<void(int state)> setModeState = [](int) {};  ///< Without an argument word.
    std::function<int()> getVersusCount = [] { return 0; };
    std::function<int(int state)> getModeStateCount = [](int) { return 0; };
    std::function<int(int cabinet)> getCabinetEventState = [](int) { return -1; };
    std::function<bool()> isBattleSign = [] { return false; };
    /// From the information record of the cabinet's latest link message, if there is one.
    std::function<std::optional<int>(int cabinet)> getCabinetModeState = [](int) { return std::nullopt; };

    // The ghost competition.
    std::function<int()> getCompetitionStates = [] { return 0; };        ///< Its phase, 0 to 6.
    std::function<bool()> isCompetitionInterval = [] { return false; };  ///< By the clock alone.
    std::function<bool()> isCarOutOfCompetition = [] { return false; };  ///< The current car has not taken part.
};
