#include <lua.hpp>
#include <memory>
#include <stdexcept>

#include "bench/Support/Figure.h"
#include "rig/Host/Paths.h"
#include "tests/ostrel/Support/TestPlayer.h"
#include "tools/Movie/Form/MovieSources.h"

namespace {

using namespace tools::movie;

constexpr int kCalls = 20000;

constexpr const char* kScript = R"(
    class Counter {
        function Counter() { this.total = 0; }
        function add(step) { this.total = this.total + step; }
    }
    flash.external.ExternalInterface.addCallback("run", null, function (calls) {
        var counter = new Counter();
        for (var i = 0; i < calls; i++) counter.add(1);
        return counter.total;
    });)";

constexpr const char* kLua = R"(
    local Counter = {}
    Counter.__index = Counter
    function Counter:add(step) self.total = self.total + step end
    function run(calls)
        local counter = setmetatable({total = 0}, Counter)
        for i = 1, calls do counter:add(1) end
        return counter.total
    end)";

void Check(long total) {
    if (total != kCalls) {
        throw std::runtime_error("the loop did not run to its end");
    }
}

/// A loop that calls a method which updates a member, in CPU time.
double ScriptVersusLua() {
    ostrel::test::TestPlayer player;
    ostrel::Content* movie = player.add(MovieWriter("loop").WriteMovie(Timeline().Run({kScript})));
    player.update();

    const std::unique_ptr<lua_State, void (*)(lua_State*)> lua(luaL_newstate(), lua_close);
    luaL_openlibs(lua.get());
    (void)luaL_dostring(lua.get(), kLua);
    const auto runLua = [&] {
        lua_getglobal(lua.get(), "run");
        lua_pushinteger(lua.get(), kCalls);
        lua_call(lua.get(), 1, 1);
        Check(lua_tointeger(lua.get(), -1));
        lua_pop(lua.get(), 1);
    };
    return bench::CpuTimeRatio([&] { Check(movie->call_variable("run", kCalls).as_int()); }, runLua);
}

/// Thirty movies, all on show, each in a context of its own as in the game.
double MovieUpdateMicroseconds() {
    constexpr size_t kMovies = 30;
    constexpr const char* kTypical[] = {"COM/CMN_CREDIT00",           "MENU_D/B021/B021_01_SEL00",
                                        "MENU_D/B081/B081_01_SEL00",  "MENU_D/B021/B021_02_SETTING00",
                                        "RACE/000_CMN_RACE_SHIFT_00", "TERMINAL/C021_00_02_COMBUTTON00"};
    MovieSources sources;
    sources.AddDirectory(rig::SourcePath("content/movies"));
    ostrel::test::FakeKeys keys;
    std::vector<common::Bytes> movies;
    std::vector<std::unique_ptr<ostrel::Context, bool (*)(ostrel::Context*)>> contexts;
    for (size_t index = 0; index < kMovies; ++index) {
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
    return 1e6 * bench::SecondsPerCall(updateAll);
}

}  // namespace

void bench::ReportFigures() {
    ReportFigure("script_vs_lua", "x", ScriptVersusLua);
    ReportFigure("movie_update_us", "us", MovieUpdateMicroseconds);
}
