/*
 * Plays small sketched movies in a headless player and checks what they trace, draw and ask of the
 * loader and the sound player. A test first defines its characters in the sketch, then start()
 * closes the movie with a root timeline and adds it to the player, and update() plays it. The
 * sketch and GotoFrame count frames from 0, while GotoFrame2 and the methods of the display
 * objects count them from 1. An expected string holds the traces of one or more updates in the
 * order in which they ran.
 */
#include <gmock/gmock.h>

#include "ostrel/Display/ObjectList.h"
#include "ostrel/Display/Sprite.h"
#include "tests/ostrel/Support/TestPlayer.h"

namespace ostrel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Timeline : public testing::Test {
protected:
    // Debug output that a test has not taken makes it fail, so a test that provokes a warning must
    // take it before it ends.
    void TearDown() override { EXPECT_EQ(player.output.take(), ""); }

    // Characters have to be defined before this call, because it writes out the whole file.
    DisplayObjectRef start(const MovieSketch::Timeline& root, flt frame_rate = 60) {
        content = player.add(movie.finish(root, frame_rate));
        return content->get_root_object();
    }

    common::Bytes say(const std::string& text) { return movie.script("'" + text + "' Trace"); }
    common::Bytes move(ui16 slot, flt x) { return chunk(ChunkFrameContentMoveObject{{movie.translation(x, 0)}, slot}); }
    static common::Bytes remove(ui16 slot) { return chunk(ChunkFrameContentRemoveObject{.slot = slot}); }

    TestPlayer player;
    MovieSketch movie;
    Content* content = nullptr;
};

TEST_F(Timeline, PlaysAtItsFrameRate) {
    start({.frames = {{say("a")}, {say("b")}, {say("c")}}}, 30);
    // At 30 frames a second a frame lasts two updates, hence the blank results between the
    // letters. The last "a" shows the wrap to the first frame.
    for (const char* expected : {"a", "", "b", "", "c", "", "a"}) {
        EXPECT_EQ(player.update(), expected);
    }
    // A period of zero must not keep the content from playing once a real one follows. Then three
    // frames fit into two updates, so a single update can play more than one frame, and none of
    // their scripts is lost.
    content->set_frame_period(0);
    content->set_frame_period(15);
    EXPECT_EQ(player.update(2), "b c a");
}

TEST_F(Timeline, OneFrameIsNotReplayedAndStepsWrap) {
    const ui32 still = movie.sprite({.frames = {{say("still")}}});
    const DisplayObjectRef root = start({.frames = {{movie.place(0, still, "still"), movie.script("Stop")}, {}, {}}});
    EXPECT_EQ(player.update(3), "still");

    // Stepping back from frame 1 of 3 gives 3, and stepping on from there gives 1. A clip with a
    // single frame stays on it.
    root.prev_frame();
    EXPECT_EQ(root.get_current_frame(), 3);
    root.next_frame();
    EXPECT_EQ(root.get_current_frame(), 1);
    root.find_child("still").next_frame();
    EXPECT_EQ(root.find_child("still").get_current_frame(), 1);
    // Had the steps replayed the clip's frame or built the clip anew, it would have traced "still"
    // again.
    EXPECT_EQ(player.update(), "");
}

TEST_F(Timeline, SeekingShowsWhatPlayingShows) {
    const ui32 clip = movie.sprite({.frames = {{movie.place(0, movie.picture(1))}}});
    const ui32 two = movie.picture(2);
    const ui32 three = movie.picture(3);
    const auto at = [&](flt x) { return Placement{movie.translation(x, 0)}; };
    // The keyframe has index 3, the fourth frame, and must list what playing has built up by then:
    // the clip at 30, the picture in slot 3, and slot 2 empty. If the two disagreed, seeking and
    // playing would draw different things.
    const DisplayObjectRef root = start({
        .frames = {{movie.place(1, clip, "kept", at(0)), movie.place(2, two)},
                   {move(1, 10)},
                   {move(1, 20), remove(2)},
                   {move(1, 30), movie.place(3, two, "", at(5))},
                   {movie.place({.character = three, .placement_id = 99, .mode = PlaceMode::Replace, .slot = 3})},
                   {move(1, 50)}},
        .keyframes = {{3, {movie.place(1, clip, "kept", at(30)), movie.place(3, two, "", at(5))}}},
    });

    std::vector<RecordingRenderer::Lines> played;
    for (int frame = 0; frame < root.get_total_frames(); ++frame) {
        player.update();
        played.push_back(player.render());
    }
    // The replacement names no position, so picture 3 takes over the 5 of the picture before it.
    // The clip was not moved in this frame and stays at 30.
    EXPECT_THAT(played[4], ElementsAre("image 1 at 30,0", "image 3 at 5,0"));

    const DisplayObjectRef kept = root.find_child("kept");
    // The 36 pairs cover jumps forward, backward and to the same frame, on both sides of the
    // keyframe. Frames count from 1 here and the recordings from 0, hence the subtraction.
    for (int from = 1; from <= root.get_total_frames(); ++from) {
        for (int to = 1; to <= root.get_total_frames(); ++to) {
            root.goto_frame(from);
            root.goto_frame(to);
            EXPECT_EQ(player.render(), played[to - 1]) << from << " to " << to;
            // A seek has to reuse the clip that stands there, since scripts may hold references to
            // it.
            EXPECT_EQ(root.find_child("kept"), kept);
        }
    }
}

TEST_F(Timeline, AJumpRunsOnlyItsTargetsScriptsAndSounds) {
    const auto sound = [](ui32 id, ui8 stop) {
        return chunk(ChunkFrameContentSound{.sound_id = id, .loop_count = 2, .stop = stop});
    };
    const DisplayObjectRef root = start({
        .frames = {{movie.script("GoToLabel:missing GoToLabel:end")},
                   {say("passed"), sound(1, 0)},
                   {say("end"), sound(2, 0), sound(3, 1)}},
        .labels = {{"end", 2}},
    });
    // The unknown label is passed over, and the jump to "end" skips the second frame with its
    // trace and sound 1. The movie also stops there: if it played on, the second update would wrap
    // to the first frame and trace "end" again.
    EXPECT_EQ(player.update(2), "end");
    EXPECT_THAT(player.sounds.calls, ElementsAre("play 2 x2", "stop 3"));
    EXPECT_EQ(player.sounds.content, content);
    EXPECT_STREQ(root.get_label_name(0), "end");
    EXPECT_EQ(root.get_label_frame(1), -1);

    // The movie is already on frame 3, so this jump runs no script again. Frame 4 is past the end
    // and leads to frame 1.
    root.goto_frame(3);
    EXPECT_EQ(player.update(), "");
    root.goto_frame(4);
    EXPECT_EQ(root.get_current_frame(), 1);
}

TEST_F(Timeline, GotoWithAValue) {
    const std::string where = " '' 4 GetProperty Trace ";
    // The string '3' counts as a number and gives frame 3, and 2.9 is cut to 2. Neither 0 nor
    // 'none' names a frame, and the script runs on after them. The label 'last' has index 3, so it
    // reads back as 4; the 1 in that last jump leaves the movie playing.
    const DisplayObjectRef root = start({
        .frames = {{movie.script("'3' GotoFrame2:1" + where + "0 GotoFrame2:0 'none' GotoFrame2:0 2.9 GotoFrame2:1" +
                                 where + "'last' GotoFrame2:1" + where)},
                   {},
                   {},
                   {}},
        .labels = {{"last", 3}},
    });
    EXPECT_EQ(player.update(), "3 2 4");
    EXPECT_TRUE(root.is_playing());
}

TEST_F(Timeline, OnceOnlyScriptsRunAtOnceAndLeaveTheirCallerAlone) {
    const auto once = chunk(ChunkFrameContentDoAction{movie.action("'once' Trace"), 1});
    start({.frames = {{movie.script("'operand' GotoFrame:1 Trace")}, {say("queued"), once}}});
    // The jump runs the once-only script in the middle of its caller, whose 'operand' must still
    // be on the stack for the Trace that follows. The ordinary script of the new frame waits until
    // the caller has ended. After a reset the once-only script does not run a second time.
    EXPECT_EQ(player.update(), "once operand queued");
    content->reset();
    EXPECT_EQ(player.update(), "operand queued");
}

TEST_F(Timeline, ClipEventsComeInOrder) {
    const ui32 clip = movie.sprite({.frames = {{say("child-1")}, {say("child-2")}}});
    const auto place = movie.place({.character = clip}, {{ClipEvent::EnterFrame, "'enter' Trace"},
                                                         {ClipEvent::Load, "'load' Trace"},
                                                         {ClipEvent::Unload, "'unload' 1 trace() 'to-the-end' Trace"}});
    start({.frames = {{say("before"), place, say("after")}, {say("root-2")}, {remove(0), say("root-3")}}});
    // The clip's load actions and first frame take their place between the root's scripts, where
    // the clip was placed. In later updates the clip comes before the root's new frame.
    EXPECT_EQ(player.update(), "before load child-1 after");
    EXPECT_EQ(player.update(), "enter child-2 root-2");
    // What the clip queued before its removal is dropped, except for its unload actions.
    EXPECT_EQ(player.update(), "unload to-the-end root-3");
}

TEST_F(Timeline, ScriptsQueuedEveryFrameRunInOrderWithoutNewMemory) {
    const ui32 clip = movie.sprite({.frames = {{say("child-1")}, {say("child-2")}}});
    const auto place = movie.place({.character = clip}, {{ClipEvent::EnterFrame, "'enter' Trace"}});
    start({.frames = {{say("root-1"), place}, {say("root-2")}}});
    // These three updates take both timelines through all their frames once and let the buffers
    // reach their size, so the count below starts from a steady state. The root's wrap to its
    // first frame keeps the clip, which goes on with its enter event instead of loading again.
    EXPECT_EQ(player.update(3), "root-1 child-1 enter child-2 root-2 enter child-1 root-1");
    const long before = TestPlayer::allocations();
    for (int frame = 0; frame < 50; ++frame) {
        EXPECT_EQ(player.update(2), "enter child-2 root-2 enter child-1 root-1");
    }
    EXPECT_EQ(TestPlayer::allocations(), before);
}

TEST_F(Timeline, AWalkReachesEveryObjectWhenOneRemovesItself) {
    const ui32 plain = movie.sprite({.frames = {{}, {say("older")}}});
    // Being once-only, this script runs while the objects are still being advanced, so the clip
    // leaves the list during the walk over it. The older clip must get its turn all the same.
    const auto leave = chunk(ChunkFrameContentDoAction{movie.action("$this RemoveSprite"), 1});
    movie.sprite({.frames = {{}, {leave}}, .name = "leaver"});
    const DisplayObjectRef root = start({.frames = {{movie.place(0, plain)}}});
    player.update();
    root.attach_movie("leaver", "leaver", 1);
    EXPECT_EQ(player.update(), "older");
    EXPECT_TRUE(root.find_child("leaver").is_null());
}

TEST_F(Timeline, TargetsNestAndPathsResolve) {
    const ui32 inner = movie.sprite({.frames = {{}}});
    const ui32 outer = movie.sprite({.frames = {{movie.place(0, inner, "b"), movie.place(1, inner, "x.y")}}});
    const std::string who = " '' 13 GetProperty Trace ";
    // Targets form a stack, and a target that is not found takes a level too: a/b, ../x.y, /a and
    // nowhere make four, so three empty ones lead back to a/b, which traces "b". One more reaches
    // the root, and the surplus one does no harm. The variable v was set on a/b, so it is 1 there
    // and undefined on the root.
    start({.frames = {{movie.place(0, outer, "a"),
                       movie.script("SetTarget:a/b 'v' 1 SetVariable SetTarget:../x.y" + who + "SetTarget:/a" + who +
                                    "SetTarget:nowhere $a .b TargetPath Trace SetTarget: SetTarget: SetTarget:" + who +
                                    "SetTarget: SetTarget: $a .b .v Trace $v Trace $a SetTarget2" + who +
                                    "'' SetTarget2 "
                                    "$a 0 12.5 SetProperty 'a' 0 GetProperty Trace $a 13 'z' SetProperty $z Trace")}}});
    EXPECT_EQ(player.update(), "x.y a _level0.a.b b 1 undefined a 12.5 _level0.z");
}

TEST_F(Timeline, ScriptsMayOutliveTheirClips) {
    // The function is kept in _global together with a reference to its clip, and is called after
    // the clip has been removed. Its r1 then traces null, and its other actions must cope without
    // a clip.
    const ui32 clip =
        movie.sprite({.frames = {{movie.script(
                          "$_global 'clip' $this SetMember 'v' 5 SetVariable $_global 'f' "
                          "function2:():0xEA { Stop 'w' 1 SetVariable r1 Trace SetTarget: } SetMember SetTarget:/")}}});
    start({.frames = {{movie.place(0, clip)},
                      {movie.script("$clip .v Trace $clip TargetPath StringLength Trace")},
                      {remove(0)},
                      {movie.script("0 f() $clip .v Trace $clip 'v' 1 SetMember $clip .v Trace")}}});
    // An unnamed clip is _level0.mc_ and eight digits.
    EXPECT_EQ(player.update(4), "5 19 null undefined undefined");
}

TEST_F(Timeline, ARemovedTargetEndsItsBlock) {
    movie.sprite(
        {.frames = {{movie.script("function:leave() { $this RemoveSprite } 'going' Trace 0 leave() 'gone' Trace")}},
         .name = "clip"});
    start({.frames = {{}}}).attach_movie("clip", "c", 0);
    // The function removes the clip whose block called it. Once it returns, the rest of that block
    // is dropped, so "gone" is not traced.
    EXPECT_EQ(player.update(), "going");
}

TEST_F(Timeline, RegisteredClassesBuildTheirClips) {
    const ui32 clip = movie.sprite({.frames = {{movie.script("0 $this .hello() Trace")}}, .name = "Card"});
    // The class is registered under the sprite's name one frame before the clip is placed. Base
    // sets n to 1 and Card raises it to 2, so the trace shows that both constructors ran before
    // the clip's own first script.
    start({.frames = {{movie.script(
                          "function2:Base():0x29 { r1 'n' 1 SetMember } "
                          "function2:Card():0x19 { 0 r2 undefined CallMethod r1 'n' r1 .n Increment SetMember } "
                          "$Card $Base Extends $Card .prototype 'hello' function2:():0x29 { r1 .n Return } SetMember "
                          "$Card 'Card' 2 $Object .registerClass()")},
                      {movie.place(0, clip)}}});
    EXPECT_EQ(player.update(2), "2");
}

TEST_F(Timeline, ScriptedClipsAndDepths) {
    const ui32 clip = movie.sprite({.frames = {{movie.place(0, movie.picture(1))}}, .name = "clip"});
    const DisplayObjectRef root =
        start({.frames = {{movie.place(0, clip, "placed"), movie.place(1, movie.picture(2)),
                           movie.script("'placed' 'copy' 7 CloneSprite $placed RemoveSprite")}}});
    player.update();
    const DisplayObjectRef placed = root.find_child("placed");
    const DisplayObjectRef copy = root.find_child("copy");
    copy.set_x(7);
    // The placed clip is still drawn, so RemoveSprite has no effect on an object that the timeline
    // placed. The copy at depth 7 comes last, above both placed objects.
    EXPECT_THAT(player.render(), ElementsAre("image 1 at 0,0", "image 2 at 0,0", "image 1 at 7,0"));

    // The two clips trade depths, so the drawing order turns round while each keeps its position.
    copy.swap_depths(placed.get_depth());
    EXPECT_THAT(player.render(), ElementsAre("image 1 at 7,0", "image 2 at 0,0", "image 1 at 0,0"));
    // Depths out of range are refused and leave the clip where it was.
    for (const si32 outside : {-1, -16384, kIntMin}) {
        placed.swap_depths(outside);
        EXPECT_EQ(placed.get_depth(), 7);
    }
    // No object is at this depth, so the swap is a plain move and leaves depth 7 empty.
    placed.swap_depths(-16380);
    EXPECT_TRUE(root.get_child_at_depth(7).is_null());
    EXPECT_EQ(root.get_child_at_depth(-16380), placed);

    EXPECT_TRUE(root.attach_movie("missing", "x", 1).is_null());
    const DisplayObjectRef first = root.create_empty_movie_clip("first", 1);
    const DisplayObjectRef deep = first.attach_movie("clip", "deep", 0);
    EXPECT_EQ(root.find_object("deep"), deep);
    EXPECT_EQ(content->get_object_list().find_sprite_by_name("deep"), deep);
    // Depth 1 is taken by "first", which is replaced. The name is taken too, by the clip at
    // -16380; that only brings a warning, and the name then leads to the newer clip.
    const DisplayObjectRef second = root.attach_movie("clip", "placed", 1);
    EXPECT_EQ(player.output.take(), "\nwarning, object name [\"placed\"] conflict!!\n");
    EXPECT_EQ(root.find_child("placed"), second);
    // The replaced clip neither removes its successor nor takes children.
    first.remove_movie_clip();
    EXPECT_EQ(root.get_child_at_depth(1), second);
    EXPECT_TRUE(first.create_empty_movie_clip("orphan", 2).is_null());
}

TEST_F(Timeline, LoadsAnotherMovieIntoAClip) {
    const ui32 holder = movie.sprite({.frames = {{movie.place(0, movie.picture(1))}}});
    const auto place =
        movie.place({.character = holder, .name = movie.symbol("holder")}, {{ClipEvent::Data, "'data' Trace"}});
    const DisplayObjectRef root = start({.frames = {{place, movie.script("'other' 'holder' GetURL2:0")}}});
    player.update();
    EXPECT_THAT(player.loader.calls, ElementsAre("load other"));
    // The holder loses its picture as soon as the load is asked for, before the loader answers.
    EXPECT_THAT(player.render(), IsEmpty());
    EXPECT_FALSE(root.load_movie("into-the-root"));

    MovieSketch other;
    // Left unlisted, so that the context does not play it by itself beside the holder.
    Content* loaded = player.create_unlisted(
        other.finish({.frames = {{other.place(5, other.picture(9)), other.script("$this Trace")}}}));
    // No content yet, only progress of 1 out of 2. Each answer fires the data event, so it is
    // traced again when the movie arrives, and there $this is the holder.
    player.loader.request->on_loaded(nullptr, 1, 2);
    EXPECT_EQ(player.take_traces(), "data");
    player.loader.request->on_loaded(loaded, 2, 2);
    EXPECT_EQ(player.update(), "data _level0.holder");
    EXPECT_THAT(player.render(), ElementsAre("image 9 at 0,0"));
    // The loaded movie has a content of its own, but the renderer must be back on the outer one
    // after drawing.
    EXPECT_EQ(player.renderer.content(), content);

    const DisplayObjectRef clip = root.find_child("holder");
    EXPECT_EQ(clip.get_bytes_total(), 2);
    // Slot 5 of the loaded movie does not count, because only depths from 0 up do, and placed
    // objects lie below them.
    EXPECT_EQ(clip.get_next_highest_depth(), 0);
    clip.unload_movie();
    player.update();
    EXPECT_THAT(player.loader.calls, ElementsAre("load other", "unload"));
    EXPECT_EQ(clip.get_total_frames(), 0);
    EXPECT_EQ(clip.get_next_highest_depth(), 0);
}

TEST_F(Timeline, BadRecordsAreReportedAndSkipped) {
    const ui32 picture = movie.picture(1);
    // Slot 0 is empty for the move and the removal, and kSlotCount is one past the last slot.
    // Replace on an empty slot acts as a plain placement, so the picture appears, which also shows
    // that the bad records before it did not stop the frame.
    start({.frames = {{move(0, 1), remove(0), movie.place(MovieSketch::kSlotCount, picture),
                       movie.place({.mode = PlaceMode::Move}), movie.place({.mode = PlaceMode{9}}),
                       chunk(ChunkDefineSpriteLabel{}),
                       movie.place({.character = picture, .mode = PlaceMode::Replace})}}});
    player.update();
    EXPECT_THAT(player.render(), ElementsAre("image 1 at 0,0"));
    const std::string output = player.output.take();
    for (const char* expression :
         {"\"obj\"", "obj != nullptr", "depth < m_static->size()", "move_obj", "(2438 == -1)", "(2381 == -1)"}) {
        EXPECT_THAT(output, HasSubstr(expression));
    }
}

TEST_F(Timeline, ASpriteThatPlacesItselfIsCutOff) {
    // Taken before start(), so that the frame can name the root timeline, which is defined last.
    // With two placements in each copy the objects would double at every level, so a limit has to
    // end the growth.
    const ui32 self = movie.next_character();
    start({.frames = {{movie.place(0, self), movie.place(1, self)}}});
    player.update(2);
    player.render();
    EXPECT_THAT(player.output.take(), HasSubstr("too many objects"));
}

TEST_F(Timeline, FramesThatJumpToEachOtherAreStopped) {
    start({.frames = {{movie.script("GotoFrame:1")}, {movie.script("GotoFrame:0")}}});
    // Both jumps take effect within the same update, which would not end by itself. The budget of
    // 65536 has to be set before that update.
    player.context().work_per_entry = 1 << 16;
    player.update();
    EXPECT_THAT(player.output.take(), HasSubstr("it runs too long"));
}

}  // namespace
}  // namespace ostrel::test
