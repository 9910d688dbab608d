/*
 * Runs scripts in the player and compares what comes back. A listing becomes a one-frame movie,
 * TestPlayer plays it, and update() returns the traces as one string, in the order the script made
 * them. Small native functions stand on the game's side: scripts call them, and they read
 * arguments and leave results through the VM they are given. Natives and variables are set before
 * the first update(), because that is when the listing looks them up.
 */
#include <gmock/gmock.h>

#include <thread>

#include "ostrel/Script/VM.h"
#include "tests/ostrel/Support/TestPlayer.h"

namespace ostrel::test {
namespace {

using testing::HasSubstr;

const std::string kBridge = " $flash .external .ExternalInterface ";

common::Bytes movie_of(const std::string& listing) {
    MovieSketch movie;
    return movie.finish({.frames = {{movie.script(listing)}}});
}

void push_nothing(VM& /*vm*/) {}

/// Answers with its arguments and counts as decimal digits, after pushing something else first.
void describe_call(VM& vm) {
    // The later push_result() has to replace this one; otherwise "overwritten" would show up in
    // the traces.
    Context::push_result(vm, "overwritten");
    const si32 first = Context::get_argument(vm, 1).as_int();
    const si32 second = Context::get_argument(vm, 2).as_int();
    // Packs four readings into one number. Called with 1 and 2 and declared with 5, it gives 1000
    // + 200 + 20 + 5 = 1225; called with 4 alone and declared with 0, it gives 4000 + 0 + 10 + 0 =
    // 4010, the absent second argument reading as 0.
    const auto counts = 10 * Context::get_argument_count(vm) + Context::get_declared_argument_count(vm);
    Context::push_result(vm, 1000 * first + 100 * second + static_cast<si32>(counts));
}

void keep_argument(VM& vm) {
    Context::get_current_content(vm)->set_variable("kept", Context::get_argument(vm, 1));
}

TEST(Context, NeedsMemory) {
    EXPECT_EQ(Context::create_context({std::malloc, nullptr}), nullptr);
    EXPECT_EQ(Context::create_context({[](size_type) -> void* { return nullptr; }, std::free}), nullptr);
    EXPECT_FALSE(Context::destroy_context(nullptr));
}

TEST(ContextDeathTest, RunningOutOfMemoryIsAFailureAndIsSeen) {
    const auto scarce = [](size_type bytes) -> void* {
        // The counter falls before the comparison, so 19 requests succeed and the twentieth gets
        // null. By then the failure ends the process instead of returning null.
        static int left = 20;
        return --left > 0 ? std::malloc(bytes) : nullptr;
    };
    EXPECT_EXIT(Context::create_context({scarce, std::free}), testing::ExitedWithCode(1), "!!! out of memory !!!");
}

TEST(Context, VariablesCrossInBothDirections) {
    TestPlayer player;
    Content* content = player.add(movie_of(
        "$text Trace $odd Trace $flag Trace $shared Trace $_global 'half' 1.5 SetMember 'mine' 1 SetVariable"));
    Content* other = player.add(movie_of(""));
    Context::set_global_variable(player.vm(), "shared", 1);
    content->set_variable("shared", 2);

    char buffer[] = "abc";
    content->set_variable("text", buffer);
    buffer[0] = 'x';
    Value odd(5);
    odd.kind = Value::Kind{7};
    content->set_variable("odd", odd);
    // 0x100 is nonzero but its low byte is 0, and as a Boolean it has to trace as false.
    Value flag(0x100);
    flag.kind = Value::Kind::Boolean;
    content->set_variable("flag", flag);
    content->set_variable("a.b", 1);

    EXPECT_EQ(player.update(), "abc null false 2");
    EXPECT_STREQ(content->get_variable("text").as_text(), "abc");
    EXPECT_EQ(content->get_variable("half").as_float(), 1.5F);
    EXPECT_EQ(content->get_variable("half").as_int(), 1);
    EXPECT_EQ(other->get_variable("shared").as_int(), 1);
    // A dotted name creates no object "a", a plain SetVariable in the script stays out of the
    // game's reach, and an object such as Math has no plain value to hand over.
    for (const char* absent : {"a", "mine", "Math"}) {
        EXPECT_EQ(content->get_variable(absent).kind, Value::Kind::Other) << absent;
    }
}

TEST(Context, ScriptsReachTheGamesFunctions) {
    TestPlayer player;
    // Arguments are pushed last first, then the name, then a count that includes the name: 2 1
    // 'describe' 3 passes 1 and 2.
    Content* content = player.add(movie_of(
        "2 1 'describe' 3" + kBridge + ".call() Trace 7 'own' 2" + kBridge + ".call() Trace 7 'missing' 2" + kBridge +
        ".call() Trace 4 1 bare() Trace 0 $game .quiet() Trace GetURL:FSCommand:keep,one $kept Trace "
        "'FSCommand:keep' 2 GetURL2:0 $kept Trace GetURL:page,window $kept Trace"));
    const NativeEntry table[] = {{"quiet", push_nothing}, {}};
    Context::register_native(player.vm(), "describe", describe_call, 5);
    content->register_native("own", push_nothing, 0);
    Context::register_global_function(player.vm(), "bare", describe_call, 0);
    content->set_object("game", table);
    Context::register_fscommand(player.vm(), "keep", keep_argument, 1);
    content->register_global_function("getURL", keep_argument, 0);

    EXPECT_EQ(player.update(), "1225 7 undefined 4010 undefined one 2 page");
    // 'own' and 'game' belong to `content`, so the listing run here finds neither.
    EXPECT_EQ(player.run("0 $game .quiet() Pop 7 'own' 2" + kBridge + ".call() Trace $game Trace"),
              "undefined undefined");
    EXPECT_EQ(player.output.take(), "");
}

TEST(Context, TheGameReachesPublishedCallbacks) {
    TestPlayer player;
    Content* content = player.add(
        movie_of("function2:(r2,r3):0x29 { r1 .head r2 Add2 r3 Add2 Return } 'head' '>' 1 InitObject 'join' 3" +
                 kBridge + ".addCallback() $_global 'plain' function:() { 1 Return } SetMember"));
    EXPECT_EQ(content->call_variable("join", 1, 2).kind, Value::Kind::Other);
    player.update();
    EXPECT_STREQ(content->call_variable("join", "a", Value(2)).as_text(), ">a2");
    // 'plain' is a member of _global but was not published with addCallback, so the game can't
    // call it.
    EXPECT_EQ(content->call_variable("plain").kind, Value::Kind::Other);
    EXPECT_EQ(player.vm().stack().size(), VM::kBaseStackSize);
    EXPECT_EQ(player.vm().current_content(), nullptr);
}

TEST(Context, ContentsComeAndGo) {
    TestPlayer player;
    Content* first = player.add(movie_of("$name Trace $Math 'f' function:() { 'still-here' Trace } SetMember"));
    first->set_variable("name", "first");
    Content* twin = first->duplicate_content(&player);
    twin->set_variable("name", "twin");
    EXPECT_EQ(twin->get_user_data(), &player);
    // A duplicate starts unattached: it can't be removed, and the next update() plays `first`
    // alone.
    EXPECT_FALSE(player.context().remove_content(twin));
    EXPECT_EQ(player.update(), "first");

    player.context().attach_content(twin);
    // Attaching twice must not make it play twice: the next traces hold "twin" once.
    player.context().attach_content(twin);
    player.context().reset_contents();
    EXPECT_EQ(player.update(), "first twin");
    EXPECT_TRUE(player.context().remove_content(first));
    twin->reset();
    EXPECT_EQ(player.update(), "twin");
    twin->destroy();
    // The function was defined by movies that are gone by now, yet it must still run.
    EXPECT_EQ(player.run("0 $Math .f()"), "still-here");

    player.context().reset();
    EXPECT_EQ(player.run("$Math .f Trace $Math .PI Trace"), "undefined 3.141593");
    EXPECT_EQ(player.output.take(), "");
}

TEST(Context, SteadyPlayingDoesNotGrow) {
    TestPlayer player;
    MovieSketch movie;
    const ui32 clip =
        movie.sprite({.frames = {{movie.script("function:f(a) { $a Return } 'o' 0 InitObject 1 f() SetVariable")}}});
    player.add(movie.finish({.frames = {{movie.place(0, clip, "c")}, {chunk(ChunkFrameContentRemoveObject{})}}}));
    // Ten updates come first, so that blocks kept from the early rounds are in the count before a
    // hundred more must leave it unchanged.
    player.update(10);
    const long blocks = TestPlayer::live_blocks();
    player.update(100);
    EXPECT_EQ(TestPlayer::live_blocks(), blocks);
}

TEST(Context, ContextsRunOnThreadsOfTheirOwn) {
    CapturedOutput output;
    const common::Bytes movie = movie_of("GetTime $_global 'sum' 1.5 1 Add2 '' Add2 SetMember");
    const auto play = [&movie] {
        for (int round = 0; round < 20; ++round) {
            Context* context = Context::create_context({std::malloc, std::free});
            Content* content = context->add_content(movie.data(), movie.size(), nullptr);
            context->update();
            context->render();
            EXPECT_STREQ(content->get_variable("sum").as_text(), "2.5");
            Context::destroy_context(context);
        }
    };
    std::thread worker(play);
    play();
    worker.join();
    EXPECT_THAT(output.take(), HasSubstr("no implement"));
}

}  // namespace
}  // namespace ostrel::test
