/*
 * Sets small pieces of script work against the same work in Lua and reports how many times Lua's
 * CPU time the movie takes for each, then one mean over them. A single Shapes object holds both
 * sides: a movie whose script publishes a function per shape, and a Lua state with a global
 * function per shape. It is built when a ratio is first asked for, and each ratio is kept once
 * measured. Before a shape is timed, both sides run it and must agree; the agreed result is then
 * what the timed calls are checked against.
 */
#include "bench/Movie/ScriptShapes.h"

#include <lua.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Support/Figure.h"
#include "tests/ostrel/Support/TestPlayer.h"
#include "tools/Movie/Form/MovieSources.h"

namespace bench {
namespace {

using namespace tools::movie;

/// One kind of script work, written once for the movie and once for Lua so that both sides do the same steps: the
/// movie's `for` loops are Lua `while` loops, since both test and step their counter as statements of their own.
/// Each side publishes a function of that name that takes `calls` and gives a number that the other must give too.
struct Shape {
    // Serves three times: as the name the movie publishes, as the Lua global (by way of LuaName),
    // and as the end of the figure's name.
    const char* name;
    // The one argument of both functions. It is a loop count except in "recursion", where it is
    // the depth: 17 gives fib(17) = 1597. Results are compared as int, which bounds it: "local"
    // adds up 0 to 49999, which is 1249975000 and fits, while a count above 65536 would pass the
    // largest 32-bit int.
    int calls;
    // Run many times in one movie, so it must give the same number at each call. The shapes that
    // work on something shared therefore set it back first, as "variable" does with total and
    // "clip_property" with _x.
    const char* script;
    // Lua's arrays start at one, so "sort" reads a[33] where the movie reads a[32]. In both, a
    // round sorts the numbers 0 to 63 and the middle one is 32, so twenty rounds give 640. "array"
    // needs no shift, as it touches slots 1 to 8 on both sides.
    const char* lua;
};

// clang-format off
constexpr Shape kShapes[] = {
    {"loop", 50000,
     R"(publish("loop", function (calls) { for (var i = 0; i < calls; i++) {} return i; });)",
     R"(function loop(calls) local i = 0 while i < calls do i = i + 1 end return i end)"},
    {"local", 50000,
     R"(publish("local", function (calls) {
            var sum = 0;
            for (var i = 0; i < calls; i++) { sum = sum + i; }
            return sum;
        });)",
     R"(function run_local(calls)
            local sum = 0 local i = 0
            while i < calls do sum = sum + i i = i + 1 end
            return sum
        end)"},
    {"variable", 50000,
     R"(publish("variable", function (calls) {
            total = 0;
            for (var i = 0; i < calls; i++) { total = total + 1; }
            return total;
        });)",
     R"(function variable(calls)
            total = 0 local i = 0
            while i < calls do total = total + 1 i = i + 1 end
            return total
        end)"},
    {"this_member", 50000,
     R"(publish("this_member", function (calls) { return new Counter().count(calls); });)",
     R"(function this_member(calls) return Counter.new():count(calls) end)"},
    {"object_member", 50000,
     R"(publish("object_member", function (calls) {
            var o = {total: 0};
            for (var i = 0; i < calls; i++) { o.total = o.total + 1; }
            return o.total;
        });)",
     R"(function object_member(calls)
            local o = {total = 0} local i = 0
            while i < calls do o.total = o.total + 1 i = i + 1 end
            return o.total
        end)"},
    {"compound", 50000,
     R"(publish("compound", function (calls) { return new Counter().bump(calls); });)",
     R"(function compound(calls) return Counter.new():bump(calls) end)"},
    {"argument", 20000,
     R"(publish("argument", function (calls) {
            var counter = new Counter();
            for (var i = 0; i < calls; i++) { counter.add(i % 4); }
            return counter.total;
        });)",
     R"(function argument(calls)
            local counter = Counter.new() local i = 0
            while i < calls do counter:add(i % 4) i = i + 1 end
            return counter.total
        end)"},
    {"call", 20000,
     R"(publish("call", function (calls) {
            var sum = 0;
            for (var i = 0; i < calls; i++) { sum = plus(sum, 2); }
            return sum;
        });)",
     R"(function call(calls)
            local sum = 0 local i = 0
            while i < calls do sum = plus(sum, 2) i = i + 1 end
            return sum
        end)"},
    {"method", 20000,
     R"(publish("method", function (calls) {
            var counter = new Counter();
            for (var i = 0; i < calls; i++) { counter.add(1); }
            return counter.total;
        });)",
     R"(function method(calls)
            local counter = Counter.new() local i = 0
            while i < calls do counter:add(1) i = i + 1 end
            return counter.total
        end)"},
    {"recursion", 17,
     R"(publish("recursion", function (depth) { return fib(depth); });)",
     R"(function recursion(depth) return fib(depth) end)"},
    {"array", 20000,
     R"(publish("array", function (calls) {
            var a = [0, 0, 0, 0, 0, 0, 0, 0, 0];
            for (var i = 0; i < calls; i++) { var k = i % 8 + 1; a[k] = a[k] + i; }
            return a[3];
        });)",
     R"(function array(calls)
            local a = {0, 0, 0, 0, 0, 0, 0, 0, 0} local i = 0
            while i < calls do local k = i % 8 + 1 a[k] = a[k] + i i = i + 1 end
            return a[3]
        end)"},
    {"string", 20000,
     R"(publish("string", function (calls) {
            var text = "";
            var length = 0;
            for (var i = 0; i < calls; i++) {
                text = text + "ab";
                if (text.length > 40) { text = ""; }
                length = length + text.length;
            }
            return length;
        });)",
     R"(function string_shape(calls)
            local text = "" local length = 0 local i = 0
            while i < calls do
                text = text .. "ab"
                if #text > 40 then text = "" end
                length = length + #text
                i = i + 1
            end
            return length
        end)"},
    {"closure", 20000,
     R"(publish("closure", function (calls) {
            var count = 0;
            var bump = function () { count = count + 1; };
            for (var i = 0; i < calls; i++) { bump(); }
            return count;
        });)",
     R"(function closure(calls)
            local count = 0
            local bump = function () count = count + 1 end
            local i = 0
            while i < calls do bump() i = i + 1 end
            return count
        end)"},
    {"sort", 20,
     R"(publish("sort", function (calls) {
            var a = [];
            var middle = 0;
            for (var round = 0; round < calls; round++) {
                for (var j = 0; j < 64; j++) { a[j] = (j * 37 + round) % 64; }
                a.sort(function (x, y) { return x - y; });
                middle = middle + a[32];
            }
            return middle;
        });)",
     R"(function sort(calls)
            local a = {} local middle = 0 local round = 0
            while round < calls do
                local j = 0
                while j < 64 do a[j + 1] = (j * 37 + round) % 64 j = j + 1 end
                table.sort(a, function (x, y) return x < y end)
                middle = middle + a[33]
                round = round + 1
            end
            return middle
        end)"},
    {"clip_property", 20000,
     R"(publish("clip_property", function (calls) {
            var clip = stage;
            clip._x = 0;
            for (var i = 0; i < calls; i++) { clip._x = clip._x + 1; }
            return clip._x;
        });)",
     R"(function clip_property(calls)
            local clip = stage
            clip._x = 0
            local i = 0
            while i < calls do clip._x = clip._x + 1 i = i + 1 end
            return clip._x
        end)"},
};
// clang-format on

/// What the shapes share: a class with a member, a function of two arguments, a recursive one.
constexpr const char* kScriptCommon = R"(
    class Counter {
        function Counter() { this.total = 0; }
        function add(step) { this.total = this.total + step; }
        function count(calls) {
            for (var i = 0; i < calls; i++) { this.total = this.total + 1; }
            return this.total;
        }
        function bump(calls) {
            for (var i = 0; i < calls; i++) { this.total += 3; }
            return this.total;
        }
    }
    var total = 0;
    var stage = this;
    function plus(a, b) { return a + b; }
    function fib(n) {
        if (n < 2) { return n; }
        return fib(n - 1) + fib(n - 2);
    }
    function publish(name, work) { flash.external.ExternalInterface.addCallback(name, null, work); }
)";

// The Lua twin of the script above; a change to one side's steps has to be made in the other. It
// has no publish, since Lua's functions are globals already, and no stage, which the constructor
// of Shapes sets as a native value.
constexpr const char* kLuaCommon = R"(
    Counter = {}
    Counter.__index = Counter
    function Counter.new() return setmetatable({total = 0}, Counter) end
    function Counter:add(step) self.total = self.total + step end
    function Counter:count(calls)
        local i = 0
        while i < calls do self.total = self.total + 1 i = i + 1 end
        return self.total
    end
    function Counter:bump(calls)
        local i = 0
        while i < calls do self.total = self.total + 3 i = i + 1 end
        return self.total
    end
    total = 0
    function plus(a, b) return a + b end
    function fib(n)
        if n < 2 then return n end
        return fib(n - 1) + fib(n - 2)
    end
)";

/// Lua's functions of shapes whose names are words of Lua.
const char* LuaName(std::string_view shape) {
    // A global function called string would replace the table of Lua's string library, and local
    // is a keyword. Other names come back as the view's own pointer, so the view must cover a
    // whole null-terminated string, as the names in kShapes do.
    return shape == "local" ? "run_local" : shape == "string" ? "string_shape" : shape.data();
}

/// A clip's property in Lua: a value whose reads and writes by name run native functions, as a clip's do.
struct LuaClip {
    double x = 0;
};

// Lua calls this for a read such as clip._x, with the clip as the first argument and the name as
// the second. The clip's type is not checked, so the function belongs in the metatable of a
// LuaClip and nowhere else.
int LuaClipIndex(lua_State* lua) {
    const auto* clip = static_cast<const LuaClip*>(lua_touserdata(lua, 1));
    if (std::string_view(luaL_checkstring(lua, 2)) == "_x") {
        lua_pushnumber(lua, clip->x);
    } else {
        // Any other name reads as nil, like a missing field of a table.
        lua_pushnil(lua);
    }
    // The number of results left on the stack, not a status.
    return 1;
}

// The counterpart for writes: the value comes as the third argument. A write to any name but _x is
// dropped without an error, and nothing is returned to Lua.
int LuaClipNewIndex(lua_State* lua) {
    auto* clip = static_cast<LuaClip*>(lua_touserdata(lua, 1));
    if (std::string_view(luaL_checkstring(lua, 2)) == "_x") {
        clip->x = luaL_checknumber(lua, 3);
    }
    return 0;
}

// Turns a failed check into an exception, so a shape whose sides disagree yields no ratio instead
// of a misleading one.
void Require(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

/// Both sides of every shape, set up once.
class Shapes {
public:
    Shapes() : m_lua(luaL_newstate(), lua_close) {
        // The common part goes first, as the shapes' publish calls, which run with the script,
        // need what it declares. All shapes share one movie and its globals.
        std::string script = kScriptCommon;
        for (const Shape& shape : kShapes) {
            script += shape.script;
        }
        m_movie = m_player.add(MovieWriter("shapes").WriteMovie(Timeline().Run({script})));
        // The names are published by the movie's script as it runs, so the movie is updated before
        // anything calls them.
        m_player.update();

        lua_State* lua = m_lua.get();
        // The libraries come before the chunks: the common part uses setmetatable, and "sort" uses
        // table.sort.
        luaL_openlibs(lua);
        Require(luaL_dostring(lua, kLuaCommon) == 0, "the Lua side does not load");
        for (const Shape& shape : kShapes) {
            // Loading a shape just defines its function. That is why stage may be set later:
            // "clip_property" looks it up when it is called.
            Require(luaL_dostring(lua, shape.lua) == 0,
                    std::string("the Lua side of ") + shape.name + " does not load");
        }
        // The clip is built in memory that Lua owns and frees with the state. LuaClip has nothing
        // to destroy, so its metatable needs no __gc.
        new (lua_newuserdata(lua, sizeof(LuaClip))) LuaClip();
        lua_newtable(lua);
        lua_pushcfunction(lua, LuaClipIndex);
        // The new table is on top, but setfield takes the value above it first, hence index -2.
        // The same holds for __newindex; then setmetatable takes the table and setglobal the clip,
        // which leaves the stack empty.
        lua_setfield(lua, -2, "__index");
        lua_pushcfunction(lua, LuaClipNewIndex);
        lua_setfield(lua, -2, "__newindex");
        lua_setmetatable(lua, -2);
        lua_setglobal(lua, "stage");
    }

    /// How many times the movie's CPU time is Lua's for that shape.
    double Ratio(const Shape& shape) {
        // Both sides run once untimed here. For "argument" each must give 30000: 20000 calls add
        // 0, 1, 2 and 3 in turn, which makes 5000 times 6.
        const int expected = RunLua(shape);
        Require(RunScript(shape) == expected,
                std::string("the two sides of ") + shape.name + " do not give the same result");
        // The movie goes first, so a ratio of 3 means that it takes three times as long as Lua.
        // Both timed calls carry the same kind of check.
        return CpuTimeRatio([&] { Require(RunScript(shape) == expected, "the movie's result changed"); },
                            [&] { Require(RunLua(shape) == expected, "Lua's result changed"); });
    }

private:
    int RunScript(const Shape& shape) { return m_movie->call_variable(shape.name, shape.calls).as_int(); }

    int RunLua(const Shape& shape) {
        lua_State* lua = m_lua.get();
        // The function goes on the stack before its argument; the call takes both and leaves one
        // result. Popping that result restores the stack, which would otherwise grow with each of
        // the many timed calls.
        lua_getglobal(lua, LuaName(shape.name));
        lua_pushinteger(lua, shape.calls);
        lua_call(lua, 1, 1);
        // A float with a whole value converts too, which "clip_property" relies on: its _x is a
        // double and ends at 20000.0.
        const auto result = static_cast<int>(lua_tointeger(lua, -1));
        lua_pop(lua, 1);
        return result;
    }

    ostrel::test::TestPlayer m_player;
    // What the player's add returned; this class does not free it.
    ostrel::Content* m_movie = nullptr;
    // Closing the state also frees the clip behind stage.
    const std::unique_ptr<lua_State, void (*)(lua_State*)> m_lua;
};

}  // namespace

void ReportScriptShapes() {
    // Left empty until a ratio is needed, so that no movie is compiled and no Lua state opened
    // before then. The functions given to ReportFigure refer to these locals, so they must not be
    // called after this function returns.
    std::optional<Shapes> shapes;
    std::vector<std::optional<double>> ratios(std::size(kShapes));
    const auto ratio = [&](size_t index) {
        // A shape is measured at most once: its own figure and the mean share the value, so they
        // cannot contradict each other.
        if (!ratios[index]) {
            if (!shapes) {
                shapes.emplace();
            }
            ratios[index] = shapes->Ratio(kShapes[index]);
        }
        return *ratios[index];
    };
    for (size_t index = 0; index < std::size(kShapes); ++index) {
        // The index is captured by value, since the loop's variable changes and then ends; the
        // rest is captured by reference.
        ReportFigure(std::string("script_vs_lua_") + kShapes[index].name, "x", [&, index] { return ratio(index); });
    }
    // The geometric mean, so that each shape weighs the same whatever its ratio.
    ReportFigure("script_vs_lua", "x", [&] {
        double logs = 0;
        for (size_t index = 0; index < std::size(kShapes); ++index) {
            // Measures here any shape that has no ratio yet. A ratio must be above zero for its
            // logarithm to be finite.
            logs += std::log(ratio(index));
        }
        // Ratios of 2 and 8 would give 4, where the plain average gives 5; 2 and 0.5 would cancel
        // out to 1.
        return std::exp(logs / static_cast<double>(std::size(kShapes)));
    });
}

}  // namespace bench
