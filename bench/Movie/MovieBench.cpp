/*
 * Times one update of thirty compiled movies and reports it after the script shapes. The movies
 * are compiled and their contexts filled before the clock starts, so the figure holds key handling
 * and updates but no loading.
 */
#include <memory>

#include "bench/Movie/ScriptShapes.h"
#include "bench/Support/Figure.h"
#include "rig/Host/Paths.h"
#include "tests/ostrel/Support/TestPlayer.h"
#include "tools/Movie/Form/MovieSources.h"

namespace {

using namespace tools::movie;

/// Thirty movies, all on show, each in a context of its own as in the game.
double MovieUpdateMicroseconds() {
    constexpr size_t kMovies = 30;
    constexpr const char* kTypical[] = {"COM/CMN_CREDIT00",           "MENU_D/B021/B021_01_SEL00",
                                        "MENU_D/B081/B081_01_SEL00",  "MENU_D/B021/B021_02_SETTING00",
                                        "RACE/000_CMN_RACE_SHIFT_00", "TERMINAL/C021_00_02_COMBUTTON00"};
    MovieSources sources;
    sources.AddDirectory(rig::SourcePath("content/movies"));
    ostrel::test::FakeKeys keys;
    // Declared before the contexts, as the keys are, and so destroyed after them: the contexts are
    // handed pointers to both.
    std::vector<common::Bytes> movies;
    std::vector<std::unique_ptr<ostrel::Context, bool (*)(ostrel::Context*)>> contexts;
    for (size_t index = 0; index < kMovies; ++index) {
        // Six paths taken in turn for thirty movies give five of each; index 6 starts again at the
        // first.
        const common::Bytes& movie = movies.emplace_back(sources.Compile(kTypical[index % std::size(kTypical)]).movie);
        contexts.emplace_back(ostrel::Context::create_context({std::malloc, std::free}),
                              ostrel::Context::destroy_context);
        contexts.back()->key_input = &keys;
        contexts.back()->add_content(movie.data(), movie.size(), nullptr)->set_variable("get_scene_inout", 1);
    }
    const auto updateAll = [&] {
        for (const auto& context : contexts) {
            context->key_down();
            context->key_up();
            context->update();
        }
    };
    // Seconds become microseconds, for a pass over all thirty contexts together, not for one
    // movie.
    return 1e6 * bench::SecondsPerCall(updateAll);
}

}  // namespace

void bench::ReportFigures() {
    ReportScriptShapes();
    ReportFigure("movie_update_us", "us", MovieUpdateMicroseconds);
}
