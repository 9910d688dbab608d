/*
 * Plays small drawn movies and checks what is drawn, what scripts trace and what handles to
 * display objects answer. The fixture keeps one player, one movie sketch and the content made from
 * it. Characters have to be made on the sketch before start() finishes it. After that a test acts
 * through handles, mouse calls and key calls, then reads render(), which lists the draw calls in
 * order, or update(), which plays a frame and returns the traces.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "ostrel/Display/Button.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"
#include "tests/ostrel/Support/TestPlayer.h"

namespace ostrel::test {
namespace {

using testing::ElementsAre;

class Display : public testing::Test {
protected:
    // Messages left in the player's output fail the test, so one that expects them has to take
    // them first.
    void TearDown() override { EXPECT_EQ(player.output.take(), ""); }

    /// Shows the first frame.
    DisplayObjectRef start(const MovieSketch::Timeline& root) {
        content = player.add(movie.finish(root));
        // Traces of this first frame aren't taken here: they come back from the test's next
        // player.update().
        content->update();
        player.render();
        return content->get_root_object();
    }

    ui32 clip_of(ui32 image_id) { return movie.sprite({.frames = {{movie.place(0, movie.picture(image_id))}}}); }

    /// Makes the global function of that name the handler of the root's child.
    void assign(const char* child, SymbolId event, const char* function) {
        // The function is looked up now, so the script that defines it must have run already, and
        // the cast needs the child to be a clip or a button.
        Context& context = player.context();
        auto* object =
            static_cast<InteractiveObject*>(content->get_root_object()->find_child(context.get_symbol(child)));
        object->set_handler(event, content->get_variables().get_member(context.get_symbol(function)));
    }

    /// Each letter is an event: 'i' moves inside the square at the origin, 'o' outside, 'd' presses and 'u' releases.
    std::string touch(std::string_view events) {
        for (const char event : events) {
            if (event == 'd') {
                player.context().mouse_down();
            } else if (event == 'u') {
                player.context().mouse_up();
            } else {
                player.context().mouse_move(event == 'i' ? 5 : 50, 5);
            }
        }
        return player.update();
    }

    TestPlayer player;
    MovieSketch movie;
    Content* content = nullptr;
};

TEST_F(Display, PositionAndAlphaAreQuantised) {
    const DisplayObjectRef root = start({.frames = {{}}});
    // Positions are kept in steps of 0.05, cut towards zero: 1.234 is 24.68 steps, kept as 24, or
    // 1.2. NaN leaves the former value. 2e8 would be 4e9 steps, beyond 32 bits, and like minus
    // infinity it ends at the lowest integer, -2147483648 / 20, which as a float reads -107374184.
    for (const auto& [given, kept] : {std::pair{1.234F, 1.2F},
                                      {-10.07F, -10.05F},
                                      {kNaN, -10.05F},
                                      {2e8F, -107374184.0F},
                                      {-kInfinity, -107374184.0F}}) {
        root.set_x(given);
        EXPECT_FLOAT_EQ(root.get_x(), kept) << given;
    }
    // Alpha is kept in steps of 1/256: 33.3 percent is 85.2 steps, kept as 85, which reads back as
    // 33.203125. NaN changes nothing and infinity gives 0.
    for (const auto& [given, kept] :
         {std::pair{50.0F, 50.0F}, {33.3F, 33.203125F}, {kNaN, 33.203125F}, {kInfinity, 0.0F}}) {
        root.set_alpha(given);
        EXPECT_FLOAT_EQ(root.get_alpha(), kept) << given;
    }
}

TEST_F(Display, RotationKeepsTheScales) {
    const DisplayObjectRef root = start({.frames = {{}}});
    root.set_xscale(200);
    root.set_yscale(-50);
    // The angle comes back between -180 and 180, both ends included: 540 gives 180 and -540 gives
    // -180. 1e10 leaves 280 after whole turns, hence -80. The scales must survive each turn, the
    // negative one with its sign.
    for (const auto& [given, kept] :
         {std::pair{540.0F, 180.0F}, {-540.0F, -180.0F}, {-190.0F, 170.0F}, {450.0F, 90.0F}, {1e10F, -80.0F}}) {
        root.set_rotation(given);
        EXPECT_NEAR(root.get_rotation(), kept, 1e-3) << given;
        EXPECT_NEAR(root.get_xscale(), 200, 1e-3);
        EXPECT_NEAR(root.get_yscale(), -50, 1e-3);
    }
    root.set_rotation(kInfinity);
    EXPECT_TRUE(std::isnan(root.get_rotation()));
}

TEST_F(Display, AWriteTakesAnObjectFromItsTimeline) {
    const DisplayObjectRef root = start({.frames = {{movie.place(0, clip_of(1), "c", {movie.matrix({.a = -1})})},
                                                    {chunk(ChunkFrameContentMoveObject{{movie.translation(9, 9)}})}}});
    const DisplayObjectRef clip = root.find_child("c");
    EXPECT_FLOAT_EQ(clip.get_yscale(), 100);
    clip.set_y(3);
    // After a write the same matrix reads as a half turn with a y scale of -100: the turn flips
    // both axes and the negative scale flips y back, so the drawn -1,0,0,1 stays. The second
    // frame's move to 9,9 no longer applies.
    EXPECT_FLOAT_EQ(clip.get_yscale(), -100);
    player.update();
    EXPECT_THAT(player.render(), ElementsAre("image 1 at 0,3 by -1,0,0,1"));
}

TEST_F(Display, TransformsReachEveryDescendant) {
    const Placement tint{movie.translation(5, 0), movie.color({128, 256, 256, 256}), movie.color({40, 0, 0, 0})};
    const ui32 middle = movie.sprite({.frames = {{movie.place(0, clip_of(1), "inner", tint)}}});
    const DisplayObjectRef root = start({.frames = {{movie.place(0, middle)}}});
    root.set_xscale(200);
    root.set_color_transform({{128, 256, 256, 64}, {1, 0, 0, 0}});
    // 256 stands for a factor of one. Red is multiplied by 128 * 128 / 256 = 64, and the child's
    // added 40 passes through the parent's factor before the parent's own 1 is added: 40 * 128 /
    // 256 + 1 = 21. The offset of 5 is doubled by the root's scale.
    EXPECT_THAT(player.render(), ElementsAre("image 1 at 10,0 by 2,0,0,1 times 64,256,256,64 plus 21,0,0,0"));

    EXPECT_FLOAT_EQ(root.get_width(), 20);
    root.set_width(50);
    root.set_height(30);
    player.render();
    EXPECT_FLOAT_EQ(root.get_xscale(), 500);
    EXPECT_FLOAT_EQ(root.get_height(), 30);
}

TEST_F(Display, HitTests) {
    // Turns and stretches the 10 by 10 square so that its corners are 0,0, 10,10, 0,20 and -10,10.
    // The point 9,1 lies in the box around it but outside the square itself.
    const Matrix diamond{.a = 1, .b = 1, .c = -1, .d = 1};
    const DisplayObjectRef root =
        start({.frames = {{movie.place(0, clip_of(1), "a", {movie.matrix(diamond)}),
                           movie.place(1, clip_of(2), "touching", {movie.translation(10, 0)}),
                           movie.place(2, clip_of(3), "overlapping", {movie.translation(9, 0)}),
                           movie.place(3, movie.text_field("wide"))}}});
    const DisplayObjectRef a = root.find_child("a");
    EXPECT_TRUE(a.hit_test_point(0, 19));
    EXPECT_FALSE(a.hit_test_point(9, 1));
    EXPECT_FALSE(a.hit_test_object(root.find_child("touching")));
    EXPECT_TRUE(a.hit_test_object(root.find_child("overlapping")));
    EXPECT_FLOAT_EQ(root.get_width(), 30) << "a text field does not count";
    content->disable_hit_test();
    EXPECT_FALSE(a.hit_test_point(0, 19));
}

TEST_F(Display, MasksBlendModesAndZ) {
    const auto blended = [&](ui16 slot, ui32 character, BlendMode mode) {
        return movie.place({.character = character, .name = movie.symbol("blended"), .blend_mode = mode, .slot = slot});
    };
    const ui32 nested = movie.sprite({.frames = {{blended(0, clip_of(4), BlendMode::Multiply)}}});
    // A mask covers the slots up to its clip_slot: image 1 masks slot 3 but not slot 4. The blend
    // mode inside the blended clip isn't sent, the z is undone with its negative, and a mask with
    // nothing under it still sends its begin and end pairs.
    const DisplayObjectRef root =
        start({.frames = {{movie.place({.character = movie.picture(1), .slot = 1, .clip_slot = 3}),
                           movie.place(3, movie.picture(2)), movie.place(4, movie.picture(3)),
                           blended(5, nested, BlendMode::Add), movie.place(6, clip_of(5), "hidden"),
                           movie.place({.character = movie.picture(6), .slot = 7, .clip_slot = 9})}}});
    root.find_child("blended").set_z(2);
    root.find_child("hidden").set_visible(false);
    EXPECT_THAT(player.render(),
                ElementsAre("begin_mask", "image 1 at 0,0", "end_mask", "begin_masked", "image 2 at 0,0", "end_masked",
                            "image 3 at 0,0", "blend 8", "z 2", "image 4 at 0,0", "blend 0", "z -2", "begin_mask",
                            "image 6 at 0,0", "end_mask", "begin_masked", "end_masked"));
}

TEST_F(Display, ATextFieldFollowsItsVariable) {
    const DisplayObjectRef root =
        start({.frames = {{movie.place(0, movie.text_field("none", "score"), "f"), movie.script("$score Trace")},
                          {movie.script("'score' 12 SetVariable")},
                          {movie.script("$score Trace 'score' Delete2")}}});
    const DisplayObjectRef field = root.find_child("f").as_dynamic_text();
    EXPECT_EQ(player.update(), "none");
    EXPECT_THAT(player.render(), ElementsAre("field f=12 at 0,0"));
    EXPECT_EQ(field.get_text_length(), 4);
    field.set_text("set");
    // set_text() writes the variable too, which the script reads; when the script then deletes the
    // variable, the field keeps its text.
    EXPECT_EQ(player.update(), "set");
    EXPECT_STREQ(field.get_text(), "set");
    field.set_variable_name("");
    EXPECT_STREQ(field.get_text(), "none");
    EXPECT_EQ(field.get_variable_name(), nullptr);
}

TEST_F(Display, AButtonFollowsTheTouch) {
    const ui32 down =
        movie.sprite({.frames = {{movie.place(0, movie.picture(3)), chunk(ChunkFrameContentSound{.sound_id = 4})}}});
    const ui32 button = movie.button(movie.picture(1), movie.picture(2), down,
                                     {{2, "'over' Trace"},
                                      {256, "'out' Trace"},
                                      {128, "'press' Trace"},
                                      {32, "$this Trace"},
                                      {4, "'outside' Trace"},
                                      {8, "'drag-over' Trace"},
                                      {16, "'drag-out' Trace"}});
    start({.frames = {{movie.place(0, button, "b"),
                       movie.script("$_global 'f' function:() { 'onRelease' Trace } SetMember")}}});
    assign("b", SymbolId::OnRelease, "f");

    EXPECT_EQ(touch("odu"), "");
    EXPECT_EQ(touch("id"), "over press");
    EXPECT_THAT(player.render(), ElementsAre("image 3 at 0,0"));
    EXPECT_THAT(player.sounds.calls, ElementsAre("play 4 x0"));
    EXPECT_EQ(touch("u"), "_level0 onRelease");
    EXPECT_THAT(player.render(), ElementsAre("image 2 at 0,0"));
    // While the press is held, each crossing of the edge runs two actions, the plain one and the
    // drag one; a release outside runs "outside" and not the release handler.
    EXPECT_EQ(touch("doiou"), "press out drag-out over drag-over out drag-out outside");
    EXPECT_THAT(player.render(), ElementsAre("image 1 at 0,0"));
}

TEST_F(Display, ClipsTakeMouseAndKeyEvents) {
    const auto place = movie.place({.character = clip_of(1), .name = movie.symbol("c"), .has_key_events = 1},
                                   {{ClipEvent::Press, "'press' Trace"},
                                    {ClipEvent::DragOut, "'drag-out' Trace"},
                                    {ClipEvent::ReleaseOutside, "'outside' Trace"},
                                    {ClipEvent::KeyPressed, "'enter' Trace", 13}});
    start({.frames = {{place, movie.script("$_global 'count' function2:():0x29 { 'n' $n Increment DefineLocal r1 $n "
                                           "Add2 Pop $n Trace } SetMember")}}});
    EXPECT_EQ(touch("idu"), "") << "no mouse events until a handler is assigned";
    assign("c", SymbolId::OnRelease, "count");
    EXPECT_EQ(touch("idudu"), "press 1 press 2") << "a handler's locals last";
    EXPECT_EQ(touch("dou"), "press drag-out outside");

    player.context().key_down();
    // The first key_down() finds no key held and runs nothing; the clip's action asks for key 13.
    player.keys.down = {13};
    player.context().key_down();
    EXPECT_EQ(player.update(), "enter");
}

TEST_F(Display, ListenersHearTheirOwnContent) {
    start({.frames = {{movie.script(
               "$_global 'ear' 'onKeyUp' function:() { 'up' Trace } 'onKeyDown' 5 2 InitObject SetMember")}}});
    player.add(MovieSketch().finish({}));
    const Any ear = content->get_variables().get_member(player.context().get_symbol("ear"));
    content->get_global_scope().key_listeners.push_back(ear.as<Object>());
    player.context().key_down();
    player.context().key_up();
    // take_traces() plays no frame, so "up" came from key_up() itself. onKeyDown holds the number
    // 5, which can't be called and is passed over.
    EXPECT_EQ(player.take_traces(), "up");
}

TEST_F(Display, NullAndMismatchedHandlesDoNothing) {
    const DisplayObjectRef root = start({.frames = {{}}});
    // A null handle, a handle of the wrong kind and the parent of the root behave alike: setters
    // do nothing and getters give zero, or -1 for a label's frame.
    for (const DisplayObjectRef handle : {DisplayObjectRef(), root.as_button(), root.get_parent()}) {
        handle.set_x(1);
        handle.goto_frame(2);
        EXPECT_EQ(handle.get_current_frame(), 0);
        EXPECT_EQ(handle.get_matrix().a, 0);
        EXPECT_EQ(handle.get_label_frame(0), -1);
    }
    EXPECT_EQ(root.get_text(), nullptr);
}

}  // namespace
}  // namespace ostrel::test
