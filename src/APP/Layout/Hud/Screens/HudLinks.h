// What the race screens ask of the parts of the game that are built on top of them, or beside them: the race manager,
// the developers' battle test data, the event scenes' cut-ins and the effects. The start-up code fills it in
// (GetHudLinks); whatever is left as it is answers as a race without these parts would. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

/// One opponent of the developers' battle test data, which stands in for linked cabinets in a versus race without
/// rivals.
struct BattleTestOpponent {
    bool registered = false;  ///< Plays on a card.
    int tuneUpLevel = 0;
    std::string name;
    std::string title;
    int carId = 0;
    int tunePower = 0;
    int tuneHandling = 0;
    float gap = 0.0f;  ///< Metres; positive while the player is ahead.
};

struct HudLinks {
    // The race manager.
    std::function<int()> getSceneType = [] { return 0; };  ///< 0 is the race view.
    std::function<bool()> isRaceDisplayed = [] { return true; };
    std::function<int()> getDebugCameraKind = [] { return 0; };  ///< 0 is off.

    // The battle test data. `setBattleTest` switches it on; while it is on, its opponents stand in for the rivals.
    std::function<bool()> isBattleTestOn = [] { return false; };
    std::function<void()> setBattleTest = [] {};
    std::function<bool()> isBattleTestStarted = [] { return false; };  ///< Set during the count-down.
    std::function<int()> getBattleTestPlace = [] { return 0; };
    std::function<std::optional<BattleTestOpponent>(int number)> getBattleTestOpponent = [](int) {
        return std::nullopt;
    };
    std::function<void()> stepBattleTest = [] {};

    // The cabinet link: the versus race's mileage, base, players' bonus and random part in km; none without a link.
    std::function<std::optional<std::array<float, 3>>()> getLinkedMileage = [] { return std::nullopt; };

    // The current event scene's race cut-ins: twelve channels. `findCutIn` answers the channel of the first entry of
    // that key that it has shown, or -1; it marks the entry as played and sets up the channel's pictures and text.
    std::function<bool()> isAnyCutInShown = [] { return false; };
    std::function<void()> hideAllCutIns = [] {};
    std::function<int(int key)> showCutIn = [](int) { return -1; };
    std::function<void(int channel)> hideCutIn = [](int) {};

    // The effect manager's switches, kinds 0 to 11.
    std::function<void(int kind, bool on)> setEffectSwitch = [](int, bool) {};
};

HudLinks& GetHudLinks();
