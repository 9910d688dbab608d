/*
 * Runs scripts and allocator calls through the Lua layer, from the block pool up to the two
 * wrappers that load files. The pool is tried alone and then under a whole State, followed by the
 * bindings and the limits of the sandbox; LuaObject and LuabindPack read files and so need the
 * fixture. Failures come in two ways: RunText returns a status with the message, while Call and As
 * throw Error. Some tests end by asking for an empty Lua stack, since a value left behind there
 * would pile up with each call.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "APP/System/Lua/BlockPool.h"
#include "APP/System/Lua/LuaObject.h"
#include "APP/System/Lua/LuabindPack.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Sys::Lua {
namespace {

using testing::HasSubstr;
using LuaTest = test::SystemFixture;

TEST(LuaBinding, ReadsTablesAndSeveralResults) {
    State state;
    state.Globals().Set("Gear", state.NewTable({{"HIGH", 2}}));
    ASSERT_TRUE(
        state.RunText("car = {name = 'coupe', gears = {3.9, Gear.HIGH}, huge = 1e30, nan = 0/0}\n"
                      "function Echo(...) return ... end"));
    const Value car = state.Global("car");
    EXPECT_EQ(car["name"].As<std::string>(), "coupe");
    EXPECT_EQ(car["gears"].GetLength(), 2);
    // 3.9 is cut to 3, and 3 + 2 = 5; rounding would give 6.
    EXPECT_EQ(car["gears"][1].ToInt() + car["gears"][2].ToInt(), 5);
    // Numbers out of range are clamped, and NaN, which has no integer near it, becomes 0.
    EXPECT_EQ(car["huge"].ToInt(), INT32_MAX);
    EXPECT_EQ(car["nan"].ToInt(), 0);
    EXPECT_EQ(car.GetPairs().size(), 4u);
    // Indexing what is not a table gives nil and no error, so a long chain needs one check at its
    // end.
    EXPECT_TRUE(car["name"]["no"]["table"].IsNil());
    EXPECT_THROW(car["name"].As<int>(), Error);
    EXPECT_THROW(car.Call(), Error);

    // The nil in the middle must not shorten the list of results, nor the zero byte the string.
    const std::vector<Value> results = state.Global("Echo").Call(1.5, nullptr, std::string("a\0b", 3), false, car);
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].ToNumber(), 1.5);
    EXPECT_TRUE(results[1].IsNil());
    EXPECT_EQ(results[2].ToString().size(), 3u);
    EXPECT_FALSE(results[3].ToBool());
    EXPECT_EQ(results[4]["name"].ToString(), "coupe");
    EXPECT_EQ(lua_gettop(state.Get()), 0);
}

// A state keeps what its scripts drop for them to use again; what it hands out must stay whole as it moves.
TEST(LuaBlockPool, ReusesFreedBlocksAndKeepsContentsAcrossSizes) {
    // Reallocate takes the block, its old size and its new one. A null block with an old size of 0
    // asks for a new block; a new size of 0 gives the block back and returns null.
    BlockPool pool;
    void* const small = pool.Reallocate(nullptr, 0, 24);
    pool.Reallocate(small, 24, 0);
    EXPECT_EQ(pool.Reallocate(nullptr, 0, 20), small) << "a freed block of the same size comes back";

    // Through a block of another size, a large one, and back, the first bytes stay.
    void* block = pool.Reallocate(nullptr, 0, 8);
    // Seven letters and the closing zero make 8 bytes, which fit each size below, so no step may
    // cut them.
    std::memcpy(block, "abcdefg", 8);
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{8, 40},
                                   {40, 12},
                                   {12, BlockPool::kLargeBlock + 1},
                                   {BlockPool::kLargeBlock + 1, 3 * BlockPool::kLargeBlock},
                                   {3 * BlockPool::kLargeBlock, 16}}) {
        block = pool.Reallocate(block, from, to);
        ASSERT_NE(block, nullptr);
        EXPECT_STREQ(static_cast<const char*>(block), "abcdefg") << from << " to " << to;
    }
    EXPECT_EQ(pool.Reallocate(block, 16, 0), nullptr);

    // More blocks than one piece of memory holds, all apart.
    std::vector<int*> blocks;
    for (int i = 0; i < 20000; ++i) {
        // The sizes run from 4 to 200 bytes, about 2 MB in all. Each block holds its own number,
        // so two that overlap would show a wrong one.
        blocks.push_back(static_cast<int*>(pool.Reallocate(nullptr, 0, sizeof(int) * (1 + i % 50))));
        *blocks.back() = i;
    }
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(*blocks[i], i);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer sees a block of the pool as it would one of the C library: the bytes past those asked for, and a
// block given back, are not to be touched.
TEST(LuaBlockPool, TheSanitizerSeesOnlyTheBytesAskedFor) {
    const auto touch = [](std::size_t size, std::size_t at, bool release) {
        BlockPool pool;
        // Without volatile the compiler could drop the write below, and nothing would die.
        auto* const block = static_cast<volatile char*>(pool.Reallocate(nullptr, 0, size));
        if (release) {
            pool.Reallocate(const_cast<char*>(block), size, 0);
        }
        block[at] = 1;
    };
    // Byte 20 is the first past the request. Blocks of 20 and 24 bytes replace each other in the
    // pool, so the poison has to follow the size asked for and not the rounded one.
    EXPECT_DEATH(touch(20, 20, false), "use-after-poison");
    EXPECT_DEATH(touch(20, 0, true), "use-after-poison");
    touch(20, 19, false);
}
#endif

TEST(LuaBlockPool, AStateRunsOnItThroughManyCollections) {
    // Only one table in 1000 stays reachable, so blocks are freed and used again all the time,
    // while the 200 kept tables must hold their contents.
    State state;
    ASSERT_TRUE(
        state.RunText("local kept = {}\n"
                      "for i = 1, 200000 do\n"
                      "  local t = {i, tostring(i) .. string.rep('x', i % 300)}\n"
                      "  if i % 1000 == 0 then kept[#kept + 1] = t end\n"
                      "end\n"
                      "total = 0\n"
                      "for _, t in ipairs(kept) do total = total + t[1] + #t[2] end"));
    // The kept tables' numbers, and their texts' lengths: the digits and the repeats.
    double expected = 0;
    for (int i = 1000; i <= 200000; i += 1000) {
        // For i = 1000 this adds 1000, 4 digits and 1000 % 300 = 100 repeats: 1104.
        expected += i + static_cast<double>(std::to_string(i).size() + i % 300);
    }
    EXPECT_EQ(state.Global("total").ToNumber(), expected);
}

TEST(LuaBinding, ExposesFunctionsAndClassesWithCheckedArguments) {
    struct List {
        explicit List(std::string first) : text(std::move(first)) {}
        void Append(const char* word, bool shout) { text += std::string(word ? word : "-") + (shout ? "!" : ""); }
        const std::string& GetText() const { return text; }

        std::string text;
    };
    State state;
    Class<List>(state, "List")
        .Constructor<std::string>()
        .Method("Append", &List::Append)
        .Method("Text", &List::GetText);
    state.Globals().Set("Divide", [](int a, std::optional<int> b) {
        // An absent b does not equal 0, so only a zero that the script passes throws; an absent
        // one counts as 2 below.
        if (b == 0) {
            throw std::domain_error("by zero, in a message too long to be stored in place");
        }
        return std::tuple(a / b.value_or(2), a % b.value_or(2));
    });
    ASSERT_TRUE(
        state.RunText("function Fill(list) list:Append(List(table.concat({Divide(7)}, ',')):Text(), true)\n"
                      "list:Append(nil, false) end"));
    List list("");
    // Passed as a pointer, so the script appends to this very object. Divide(7) gives 3 and 1,
    // joined as "3,1" with a shout; the nil word then arrives as null and adds "-".
    state.Global("Fill").Call(&list);
    EXPECT_EQ(list.text, "3,1!-");

    // The C++ exception has to come out as a script error with its text. A string is not taken for
    // a number, even if it reads as one, and a method refuses an object of another library as its
    // list.
    const std::pair<const char*, const char*> kFailures[] = {
        {"Divide(1, 0)", "by zero"},
        {"Divide('1')", "number expected, got string"},
        {"List('a long text that the failed call must free'):Append('x')", "boolean expected, got no value"},
        {"List('').Text(io.stdout)", "another class"},
        {"error({})", "table"},
    };
    for (const auto& [script, message] : kFailures) {
        EXPECT_THAT(state.RunText(script).message, HasSubstr(message));
    }
    EXPECT_EQ(lua_gettop(state.Get()), 0);
}

TEST(LuaBinding, ASandboxHoldsAgainstHostileTexts) {
    State compiler;
    compiler.RunText("compiled = string.dump(function() x = 1 end)");
    const std::string bytecode = compiler.Global("compiled").ToString();
    // The bytecode runs in a full state, so its refusal below is the work of the sandbox and not
    // of a bad dump.
    EXPECT_TRUE(compiler.RunText(bytecode));

    // After the libraries that must be out of reach come loops that catch their own stop, in pcall
    // and in the handler of xpcall, then a text that doubles without end, and an endless __index
    // on the globals.
    const std::string kTexts[] = {
        bytecode,
        "os.execute('true')",
        "io.open('file', 'w')",
        "require('os')",
        "loadstring('x = 1')()",
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "xpcall(function() while true do end end, function() while true do end end)",
        "local s = 'x' while true do s = s .. s end",
        "setmetatable(_G, {__index = function() while true do end end}) y = missing",
    };
    for (const std::string& text : kTexts) {
        State state(Libraries::Sandbox);
        EXPECT_FALSE(state.RunText(text)) << text;
        // Has to answer without getting caught in the __index that the last text leaves on the
        // globals.
        EXPECT_TRUE(state.Global("missing").IsNil());
        // A stopped script does not use up its state: the next run gets an allowance of its own,
        // which must be enough for 50000 plain turns.
        ASSERT_TRUE(state.RunText("function Spin() while true do end end for i = 1, 50000 do n = math.abs(i) end"));
        EXPECT_THROW(state.Global("Spin").Call(), Error);
    }
}

TEST(LuaBinding, ASandboxCountsTheWorkOfItsLibrariesAndTheClock) {
    // Each loop spends little in instructions and much in C: a text built anew each time (and found again among the
    // texts, so nothing more is allocated), or an insertion that shifts the whole table.
    const std::pair<const char*, double> kRunaways[] = {
        {"local t = {} while true do n = n + 1 t[#t + 1] = string.rep('x', 4096) end", 20000},
        {"local t = {} while true do n = n + 1 table.insert(t, 1, n) end", 10000},
        {"local s = ('x'):rep(65536) while true do n = n + 1 s:upper() end", 1000},
    };
    for (const auto& [text, mostTurns] : kRunaways) {
        State state(Libraries::Sandbox);
        // A global, so that the turns can still be read after the script was stopped.
        state.Globals().Set("n", 0);
        const Status status = state.RunText(text);
        EXPECT_FALSE(status) << text;
        EXPECT_THAT(status.message, HasSubstr("too long")) << text;
        // The bounds allow about 80 MB of repeated text (20000 * 4096), 50 million shifted entries
        // (10000 * 10000 / 2) and 65 MB of capitals (1000 * 65536).
        EXPECT_LT(state.Global("n").ToNumber(), mostTurns) << text;
    }

    // Joining two long texts is one instruction that copies megabytes: only the clock sees it.
    State state(Libraries::Sandbox);
    state.SetTimeLimit(std::chrono::milliseconds(50));
    const Status status =
        state.RunText("local big = string.rep('x', 4194304) while true do local both = big .. big end");
    EXPECT_THAT(status.message, HasSubstr("too long"));
    // The clock has to start afresh for each run, since the one before has already spent the whole
    // limit.
    ASSERT_TRUE(state.RunText("s = ('ab'):rep(3) .. table.concat({1, 2}, ',')"));
    EXPECT_EQ(state.Global("s").ToString(), "ababab1,2");
}

TEST_F(LuaTest, ObjectAnswersQuestionsAndSurvivesFailingFunctions) {
    test::WriteFile("a.lua", "PATH = 'dir/' function Rep(s, n) return s:rep(n) end function Fail() error('boom') end");
    LuaObject lua("a.lua");
    EXPECT_FALSE(lua.open("a.lua"));
    EXPECT_FALSE(lua.selectFunction("PATH"));
    EXPECT_EQ(lua.getReturnInt(), 0);

    ASSERT_TRUE(lua.selectFunction("Rep") && lua.pushString("ab") && lua.pushNumber(300) && lua.call());
    // One function at a time: until endFunction no other can be selected. A failed call needs its
    // endFunction just as well.
    EXPECT_FALSE(lua.selectFunction("Rep"));
    // 2 * 300 = 600 characters are cut to 511, which make 512 with the closing zero; the log names
    // the full length.
    EXPECT_THAT(test::CaptureLog([&] { EXPECT_EQ(std::strlen(lua.getReturnStringAdrs()), 511u); }), HasSubstr(" 600 "));
    EXPECT_TRUE(lua.endFunction());

    ASSERT_TRUE(lua.selectFunction("Fail"));
    EXPECT_THAT(test::CaptureLog([&] { EXPECT_FALSE(lua.call()); }), HasSubstr("boom"));
    EXPECT_TRUE(lua.endFunction());

    // Leaves the value on the Lua stack, so a pop has to follow, as the check of the stack below
    // shows.
    lua.getGlobal("PATH");
    EXPECT_STREQ(lua.getReturnStringAdrs(), "dir/");
    lua.pop();
    EXPECT_EQ(lua_gettop(lua.getState().Get()), 0);

    // Returns true even for a missing file; isError is what tells. While it is set, functions
    // loaded earlier cannot be selected either, and the next good file clears it.
    EXPECT_TRUE(lua.addOpen("missing.lua"));
    EXPECT_TRUE(lua.isError());
    EXPECT_FALSE(lua.selectFunction("Rep"));
    lua.addOpen("a.lua");
    EXPECT_FALSE(lua.isError());
}

TEST_F(LuaTest, PackRunsFilesAsTheyArriveAndKeepsItsFlags) {
    using Mode = Utility::FilePack::Mode;
    test::WriteFile("a.lua", "function Get() return value end");
    test::WriteFile("b.lua", "value = 7");
    LuabindPack pack;
    pack.AddFile("sim:a.lua", Mode::Sync);
    pack.Call("Get");
    // Nothing has set value yet, so Get returns nil, which is not an error.
    EXPECT_TRUE(pack.IsNil());
    EXPECT_FALSE(pack.IsError());

    pack.AddFile("sim:b.lua", Mode::Async);
    // The file runs once ProcessPending finds it loaded, so frames pass until then. Get sees the
    // new value because both files run in one state.
    ASSERT_TRUE(RunFramesUntil([&] { return pack.ProcessPending(); }));
    EXPECT_EQ(pack.Call("Get").at(0).ToInt(), 7);
    pack.AddFile("sim:missing.lua", Mode::Sync);
    EXPECT_TRUE(pack.IsError());
    pack.DoString("");
    EXPECT_FALSE(pack.IsError());
    // Level 0 keeps Lua from putting a position before the text, so the whole log can be compared.
    EXPECT_EQ(test::CaptureLog([&] { pack.DoString("error('boom', 0)"); }), "[KTR2S:Err]LUA_ERRRUN\nboom\n");
    EXPECT_TRUE(pack.IsError());
}

}  // namespace
}  // namespace Sys::Lua
