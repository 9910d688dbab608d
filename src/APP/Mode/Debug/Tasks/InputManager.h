// The input layer of the developers' menu kit. Each channel has a list of accessors, and only the newest of them
// receives the pad words, so the menu opened last has the focus. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Tasks/TaskManager.h"

namespace Mode {

class InputControl;

/// One menu's view of a channel: the words of the frames in which it had the focus.
class InputAccessor {
public:
    explicit InputAccessor(std::weak_ptr<InputControl> control);
    ~InputAccessor();
    InputAccessor(const InputAccessor&) = delete;
    InputAccessor& operator=(const InputAccessor&) = delete;

    std::uint32_t GetOn() const { return m_uiOn; }
    std::uint32_t GetTrigger() const { return m_uiTrigger; }  ///< Newly pressed.
    std::uint32_t GetRepeat() const { return m_uiRepeat; }
    std::uint32_t GetRelease() const { return m_uiRelease; }  ///< Newly released.

    /// The first frame after construction or Reset gives no edges, so the press that changed the focus acts once.
    void SetInput(std::uint32_t on, std::uint32_t repeat);
    void Reset();

private:
    std::weak_ptr<InputControl> m_control;
    bool m_bFirstFrame = true;
    std::uint32_t m_uiOn = 0;
    std::uint32_t m_uiPrevious = 0;
    std::uint32_t m_uiTrigger = 0;
    std::uint32_t m_uiRepeat = 0;
    std::uint32_t m_uiRelease = 0;
};

/// One channel: the game input with the wheel and the pedals kept out of its pad word, so that the accelerator is no
/// cancel press, together with the development pad.
class InputControl {
public:
    static std::shared_ptr<InputControl> Create(int channel);

    /// The new accessor is the receiver; the one before it is reset and hears nothing until the new one is gone.
    /// Throws std::bad_weak_ptr on a control that no shared pointer owns.
    std::shared_ptr<InputAccessor> CreateAccessor();

    void Update();
    void Prune();  ///< Forgets the accessors that are gone.
    bool IsEmpty();
    void MarkDirty() { m_bDirty = true; }

private:
    explicit InputControl(int channel);

    int m_niChannel;
    std::weak_ptr<InputControl> m_self;
    std::list<std::weak_ptr<InputAccessor>> m_accessors;  ///< Oldest first.
    bool m_bDirty = false;
    DeveloperInput m_input;
};

/// Feeds every channel once a frame, before the menus run (priority 1).
class InputManager final : public TaskManager::ManagerInterface {
public:
    static constexpr int kPriority = 1;

    /// Where the channels' words come from, for tests; empty: the controls.
    using PadSource = std::function<PadWords(int channel)>;
    static void SetPadSource(PadSource source);
    static PadWords ReadChannel(int channel, const DeveloperInput& controls);

    InputManager() = default;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    /// The live manager, or a new one in the registry.
    static std::shared_ptr<InputManager> GetInstance();

    /// The caller owns the accessor.
    std::shared_ptr<InputAccessor> GetAccessor(int channel);

    void Update() override;
    void Draw() override {}

private:
    std::map<int, std::shared_ptr<InputControl>> m_controls;
};

}  // namespace Mode
