// Samples every game input and touch input that is still held by someone, once a frame. Main thread only.
#pragma once

#include <memory>
#include <vector>

namespace Sys::Device {

class GameInput;
class TouchInput;

class InputControl {
public:
    static std::shared_ptr<InputControl> GetInstance();

    /// After JvioControl::Update, so that the inputs see this frame's images.
    static void Update();

    void Add(const std::shared_ptr<GameInput>& input);
    void Add(const std::shared_ptr<TouchInput>& input);

private:
    std::vector<std::weak_ptr<GameInput>> m_gameInputs;
    std::vector<std::weak_ptr<TouchInput>> m_touchInputs;
};

}  // namespace Sys::Device
