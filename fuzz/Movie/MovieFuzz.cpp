// A movie is refused, or plays without a crash, a hang or a leak. Compiled packages (".ZQD") make good seeds.
#include <algorithm>

#include "tests/ostrel/Support/TestPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kMagic = "ZQB";
    constexpr int kFrames = 4;
    const std::uint8_t* start = std::search(data, data + size, kMagic.begin(), kMagic.end());

    ostrel::test::TestPlayer player;
    player.context().work_per_entry = 1 << 18;
    ostrel::Content* movie = player.add({start, data + size});
    for (int frame = 0; movie != nullptr && frame < kFrames; ++frame) {
        movie->set_variable("get_scene_inout", 1);
        movie->call_variable("selectBtn", frame);
        player.update();
        player.render();
        player.context().mouse_move(100, 700);
        player.context().mouse_down();
        player.context().mouse_up();
        player.context().key_down();
        player.context().key_up();
        if (frame == kFrames / 2) {
            movie->reset();
        }
    }
    return 0;
}
