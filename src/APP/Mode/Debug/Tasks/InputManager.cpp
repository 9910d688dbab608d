/*
 * Passes pad words from the controls, or from a test source, to the newest accessor of each
 * channel. The manager maps channels to controls, and each control keeps weak pointers to its
 * accessors, so the callers decide how long an accessor lives. An accessor that dies marks its
 * control dirty, and the control prunes its list before it next uses it. Each Update first drops
 * the controls without accessors, then feeds the rest.
 */
#include "APP/Mode/Debug/Tasks/InputManager.h"

#include <cstdio>

#include "APP/Device/Input/GameInput.h"

namespace Mode {
namespace {

std::weak_ptr<InputManager>& Live() {
    static std::weak_ptr<InputManager> live;
    return live;
}

InputManager::PadSource& Source() {
    static InputManager::PadSource source;
    return source;
}

std::shared_ptr<Sys::Device::GameInput> MakeSwitchesOnlyInput() {
    std::shared_ptr<Sys::Device::GameInput> input = Sys::Device::GameInput::Create();
    input->SetPadAnalog(false);
    return input;
}

}  // namespace

InputAccessor::InputAccessor(std::weak_ptr<InputControl> control) : m_control(std::move(control)) {
    std::puts("Mode/Debug/Tasks/InputAccessor::InputAccessor()");
}

InputAccessor::~InputAccessor() {
    std::puts("Mode/Debug/Tasks/InputAccessor::~InputAccessor()");
    // The control may be gone before its accessors, hence the weak pointer. The list is only
    // marked here and pruned later.
    if (const std::shared_ptr<InputControl> control = m_control.lock()) {
        control->MarkDirty();
    }
}

void InputAccessor::SetInput(std::uint32_t on, std::uint32_t repeat) {
    // With 0x3 held before and 0x6 now, the trigger is 0x4 and the release 0x1. The first frame
    // still stores its keys, so a key held through it gives no trigger in the next one.
    m_uiPrevious = m_uiOn;
    m_uiOn = on;
    if (m_bFirstFrame) {
        m_bFirstFrame = false;
        m_uiTrigger = 0;
        m_uiRelease = 0;
        m_uiRepeat = 0;
        return;
    }
    m_uiTrigger = on & ~m_uiPrevious;
    m_uiRelease = m_uiPrevious & ~on;
    m_uiRepeat = on & repeat;
}

void InputAccessor::Reset() {
    m_bFirstFrame = true;
    m_uiOn = 0;
    m_uiTrigger = 0;
    m_uiRepeat = 0;
    m_uiRelease = 0;
}

InputControl::InputControl(int channel) : m_niChannel(channel), m_input(MakeSwitchesOnlyInput()) {}

std::shared_ptr<InputControl> InputControl::Create(int channel) {
    // The constructor is private, out of reach of make_shared. m_self must be set before
    // CreateAccessor is called.
    std::shared_ptr<InputControl> control(new InputControl(channel));
    control->m_self = control;
    return control;
}

std::shared_ptr<InputAccessor> InputControl::CreateAccessor() {
    // Dead entries go first, so that back() is the newest live accessor, the one that has to lose
    // the focus and be reset.
    if (m_bDirty) {
        Prune();
    }
    std::shared_ptr<InputControl> self(m_self);
    auto accessor = std::make_shared<InputAccessor>(self);
    if (!m_accessors.empty()) {
        if (const std::shared_ptr<InputAccessor> newest = m_accessors.back().lock()) {
            newest->Reset();
        }
    }
    m_accessors.push_back(accessor);
    return accessor;
}

void InputControl::Update() {
    if (m_bDirty) {
        Prune();
    }
    if (m_accessors.empty()) {
        return;
    }
    const std::shared_ptr<InputAccessor> receiver = m_accessors.back().lock();
    if (!receiver) {
        return;
    }
    const PadWords words = InputManager::ReadChannel(m_niChannel, m_input);
    receiver->SetInput(words.held, words.repeat);
}

void InputControl::Prune() {
    m_accessors.remove_if([](const std::weak_ptr<InputAccessor>& accessor) { return accessor.expired(); });
    m_bDirty = false;
}

bool InputControl::IsEmpty() {
    if (m_bDirty) {
        Prune();
    }
    return m_accessors.empty();
}

void InputManager::SetPadSource(PadSource source) {
    Source() = std::move(source);
}

PadWords InputManager::ReadChannel(int channel, const DeveloperInput& controls) {
    // The channel number matters only to a set source; the controls are read without it.
    return Source() ? Source()(channel) : controls.Read();
}

std::shared_ptr<InputManager> InputManager::GetInstance() {
    std::shared_ptr<InputManager> manager = Live().lock();
    if (!manager) {
        manager = std::make_shared<InputManager>();
        TaskManager::ManagerControl::GetInstance()->Register(kPriority, manager);
        Live() = manager;
    }
    return manager;
}

std::shared_ptr<InputAccessor> InputManager::GetAccessor(int channel) {
    // A new channel gets a null entry here, which must be filled at once: Update calls through
    // every entry without a test.
    std::shared_ptr<InputControl>& control = m_controls[channel];
    if (!control) {
        control = InputControl::Create(channel);
    }
    return control->CreateAccessor();
}

void InputManager::Update() {
    std::erase_if(m_controls, [](const auto& entry) { return entry.second->IsEmpty(); });
    for (const auto& [channel, control] : m_controls) {
        control->Update();
    }
}

}  // namespace Mode
