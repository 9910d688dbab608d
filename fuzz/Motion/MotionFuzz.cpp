// Whatever actor file is accepted must be safe to play.
#include <vector>

#include "engine/Core/Print.h"
#include "engine/Motion/Actor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qoSetLogSink([](qoLogLevel, const char*, std::va_list) {});
    const std::vector<std::uint8_t> image(data, data + size);
    if (const Sys::MotionResource* resource = openMotionResource(image.data(), image.size(), "fuzz")) {
        // Called twice: without memory it only tells the size that the actor needs, then it builds
        // the actor in a block of just that size.
        std::vector<std::byte> memory(createMotionResourceActor(resource, nullptr));
        createMotionResourceActor(resource, memory.data());
        // No step, one forward, and one far back beyond the start.
        for (const float step : {0.0f, 1.0f, -1000.0f}) {
            reinterpret_cast<Sys::Actor*>(memory.data())->Update(step);
        }
    }
    return 0;
}
