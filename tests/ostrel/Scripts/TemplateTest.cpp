// The templates of content/movies, against the hand-shakes that the game expects of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ostrel/Display/Sprite.h"
#include "rig/Host/Paths.h"
#include "tests/ostrel/Support/TestPlayer.h"
#include "tools/Movie/Form/Art.h"
#include "tools/Movie/Form/MovieSources.h"

namespace {

// Compiles movie sources, plays them in a test player and drives them from outside: a test writes
// variables, lets updates pass, then reads variables back or searches the rendered lines. Play
// puts a compiled movie into the player, and Get, Set and most checks then work on that movie
// through m_pMovie, so Play comes first. Set and Touch both end with updates, which gives the
// movie's scripts time to react before the next read. Script errors collect in the player's
// output, which must be empty when the fixture is destroyed.
class MovieTemplates : public testing::Test {
protected:
    MovieTemplates() { m_sources.AddDirectory(rig::SourcePath("content/movies")); }
    // Runs after each test body, so a test that provokes output on purpose must take it before it
    // ends.
    ~MovieTemplates() override { EXPECT_EQ(m_player.output.take(), ""); }

    // m_pMovie becomes null when the player refuses the movie. An earlier movie is not removed
    // here, so tests that play several in turn call remove_content between them.
    void Play(const std::string& name) { m_pMovie = m_player.add(m_sources.Compile(name).movie); }
    int Get(const char* name) { return m_pMovie->get_variable(name).as_int(); }

    // The value is written once and the updates follow, so Set(name, 1, 40) is one write and forty
    // updates, not forty writes.
    void Set(const char* name, ostrel::Value value, int updates = 1) {
        m_pMovie->set_variable(name, value);
        m_player.update(updates);
    }

    // The "=" pins the start of the text and the blank pins the end of a word: "DAY" does not
    // match "=DAYS ", while "CLASS" does match "=CLASS N ". Each call renders anew, so it sees the
    // state after the last update.
    bool Shows(const std::string& text) {
        return std::ranges::any_of(m_player.render(),
                                   [&](const std::string& line) { return line.find("=" + text + " ") != line.npos; });
    }

    // Presses and releases at one point within a single update, after a fresh render. The update
    // at the end lets the script handle the touch before a test reads its result.
    void Touch(float x, float y) {
        m_player.render();
        m_player.context().mouse_move(x, y);
        m_player.context().mouse_down();
        m_player.context().mouse_up();
        m_player.update();
    }

    tools::movie::MovieSources m_sources;
    ostrel::test::TestPlayer m_player;
    // Stale after remove_content until the next Play, so nothing may go through it in between.
    ostrel::Content* m_pMovie = nullptr;
};

TEST_F(MovieTemplates, EveryMoviePlaysWithoutAScriptError) {
    for (const std::string& name : m_sources.Names()) {
        Play(name);
        ASSERT_NE(m_pMovie, nullptr) << name;
        // Forty updates with the scene brought in, so that scripts on later frames run too and not
        // just those of the first.
        Set("get_scene_inout", 1, 40);
        m_player.render();
        // Taking the output for each movie ties an error to the name of the movie that caused it,
        // and leaves the destructor nothing to report again.
        EXPECT_EQ(m_player.output.take(), "") << name;
        m_player.context().remove_content(m_pMovie);
    }
}

// Writing 2 takes the scene out, 1 brings it in and 0 resets it. Each flag rises only once its
// movement is done, and a new command must clear the flag of the one before.
TEST_F(MovieTemplates, InAndOutClearEachOthersFlags) {
    Play("MENU_D/B021/B021_01_SEL00");
    Set("get_scene_inout", 2, 10);
    EXPECT_EQ(Get("get_scene_flag_out"), 1);
    EXPECT_FALSE(Shows("DAY"));
    Set("get_scene_inout", 1);
    // One update after the command neither flag is up: the old one is cleared and the new movement
    // is still running. The sum checks both at once.
    EXPECT_EQ(Get("get_scene_flag_out") + Get("get_scene_flag_in"), 0);
    m_player.update(11);
    // Get converts with as_int, which would hide the kind of the value, so the kind is checked by
    // itself.
    EXPECT_EQ(m_pMovie->get_variable("get_scene_flag_in").kind, ostrel::Value::Kind::Integer);
    EXPECT_EQ(Get("get_scene_flag_in"), 1);
    EXPECT_TRUE(Shows("DAY"));
    Set("get_scene_inout", 0);
    EXPECT_EQ(Get("get_scene_flag_in"), 0);
}

TEST_F(MovieTemplates, ATimedFlagRisesByItself) {
    Play("MENU_D/B041/B041_10_LOGO00");
    // Stops one update short: the flag is still 0 after 239 updates and must be 1 after the 240th,
    // so a shift of one frame either way fails.
    Set("get_scene_inout", 1, 239);
    EXPECT_EQ(Get("get_scene_flag_out"), 0);
    m_player.update();
    EXPECT_EQ(Get("get_scene_flag_out"), 1);
}

TEST_F(MovieTemplates, AListTakesItsPresetInOneUpdateAndWraps) {
    Play("MENU_D/B081/B081_01_SEL00");
    // The preset has a single update to reach the displayed entries. From 19 the next step has to
    // arrive at 1, which is the wrap that is checked below.
    Set("continue_cur_pos", 19);
    EXPECT_EQ(Get("displayed_area_id04"), 19);
    Set("sel_select00_next", 1);
    EXPECT_EQ(Get("get_scene_scroll"), 1);
    // Twelve more updates let the scroll finish, so that its flag falls back to 0 and the new
    // position can be read, and bring the scene in for the text check.
    Set("get_scene_inout", 1, 12);
    EXPECT_EQ(Get("get_scene_scroll"), 0);
    EXPECT_EQ(m_pMovie->call_variable("getCurPos").as_int(), 1);
    EXPECT_TRUE(Shows("C1 Inward"));
}

TEST_F(MovieTemplates, TheCarListStepsFromTheNewCarToTheFirstOwnCar) {
    Play("MENU_D/B051/B051_05_SEL00");
    // The number of items is set before the scene comes in. The cursor then starts at 1, and one
    // step takes it to 2.
    Set("items_max", 2);
    Set("get_scene_inout", 1, 12);
    EXPECT_EQ(Get("get_cur_pos"), 1);
    Set("sel_select00_next", 1);
    EXPECT_EQ(Get("get_cur_pos"), 2);
}

TEST_F(MovieTemplates, AClassIsNamedAsThePlayStateNamesIt) {
    // The rank code's group and step, as the race's head-up display and a versus plate are given them.
    struct Case {
        int group;
        // Counts from zero where the name carries a number, so step 8 reads as C9 and step 0 as
        // B1; it is -1 where the name has none.
        int step;
        const char* own;    ///< The player's own class, in the head-up display.
        // Null when the plates must show no class at all.
        const char* rival;  ///< On the plates of the race's introduction.
    };
    const Case cases[] = {
        {0, -1, "CLASS N", "CLASS N"},    {1, 8, "CLASS C9", "CLASS C9"}, {2, 0, "CLASS B1", "CLASS B1"},
        {5, 0, "CLASS SS1", "CLASS SS1"}, {6, -1, "CLASS SSS", nullptr},  // A guest's level names no class.
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.own);
        Play("RACE/B021-4_RACE00");
        Set("class_select00", row.group);
        Set("class_select01", row.step);
        EXPECT_TRUE(Shows(row.own));
        m_player.context().remove_content(m_pMovie);

        Play("RACE/B091_07_VS00");
        Set("info_select01", 1);
        for (const char* plate : {"0", "1"}) {
            // Builds names such as class_select00_01 from the stem and the plate's digit. The
            // joined string is a temporary that lives to the end of the statement, so the pointer
            // from c_str() stays valid during the call.
            Set(("class_select00_0" + std::string(plate)).c_str(), row.group);
            Set(("class_select01_0" + std::string(plate)).c_str(), row.step);
        }
        Set("get_scene_inout", 1, 30);
        if (row.rival != nullptr) {
            EXPECT_TRUE(Shows(row.rival));
        } else {
            // Every name in the table begins with this word followed by a blank, so the one search
            // rules all of them out.
            EXPECT_FALSE(Shows("CLASS"));
        }
        m_player.context().remove_content(m_pMovie);
    }
}

TEST_F(MovieTemplates, TheHeaderNamesEveryScreenThatTitlesIt) {
    // The titles that screens give the header themselves: the target battle's, the rival search's, the team sticker's
    // and the car take-over's.
    std::set<int> titles = {3, 26, 27, 28, 29, 30, 31, 32, 34, 35, 67, 68, 69, 70, 73, 75};
    // And those that the menu scripts give it, with "In,All" and "stHedderTitle".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rig::SourcePath("content/scripts"))) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, ',');) {
                fields.push_back(field);
            }
            // The size is tested before the fields are read, so short lines and blank ones are
            // passed over. "In,All,27" has three fields and gives title 27; "In,All" has two and
            // gives none.
            const bool in = fields.size() > 2 && fields[0] == "In" && fields[1] == "All";
            const bool set = fields.size() > 1 && fields[0] == "stHedderTitle";
            // One branch is a literal, so the expression makes a temporary string rather than
            // referring into fields. Binding it to a const reference keeps it alive to the end of
            // the loop's body.
            const std::string& title = in ? fields[2] : set ? fields[1] : "";
            if (!title.empty()) {
                // std::stoi stops at the first character after the number, so a carriage return at
                // the end of a line does no harm. A title that does not begin with a number throws
                // and fails the test.
                titles.insert(std::stoi(title));
            }
        }
    }
    Play("COM/CMN_HEADER02");
    Set("get_scene_inout", 1, 30);
    // Title 0 brings up the fallback text. It has to be seen here first, because the checks below
    // look for its absence and would pass for every title if it could never show.
    Set("title_txt00", 0);
    ASSERT_TRUE(Shows("NIGHT EXPRESSWAY"));  // what a screen without a title of its own shows
    for (const int title : titles) {
        Set("title_txt00", title);
        EXPECT_FALSE(Shows("NIGHT EXPRESSWAY")) << "title " << title;
    }
}

TEST_F(MovieTemplates, ButtonsAnswerOnlyWhenShownReadyAndEnabled) {
    Play("TERMINAL/C021_00_02_COMBUTTON00");
    Set("btn_states", ",1:2,2:0,");
    // This touch comes before the scene is brought in and the next one lands on the left button.
    // Neither may answer, which is why the event is still 0 after both.
    Touch(1200, 740);
    Set("get_scene_inout", 1, 12);
    Touch(100, 700);
    EXPECT_EQ(Get("movieclip_event"), 0);
    // The right button answers: the event becomes 1 and the selection 2, the number whose entry in
    // btn_states is 2:0.
    Touch(1200, 700);
    EXPECT_EQ(Get("movieclip_event"), 1);
    EXPECT_EQ(Get("sel_select00"), 2);

    // With the event at -1 the same touch that has just worked must change nothing.
    Set("movieclip_event", -1);
    Touch(1200, 700);
    EXPECT_EQ(Get("movieclip_event"), -1);
    // A call from the game selects directly, without a touch, and its result is there at once,
    // with no update in between.
    m_pMovie->call_variable("selectBtn", 1);
    EXPECT_EQ(Get("sel_select00"), 1);
}

TEST_F(MovieTemplates, AScrollIsAcknowledged) {
    Play("TERMINAL/C110_02_RANKING00");
    // The acknowledgement is due on the twelfth update: after eleven the variable is still 0, and
    // one more makes it 2. The second scroll command is answered with 1 within its first update.
    Set("set_start_scroll", 1, 11);
    EXPECT_EQ(Get("set_button_off"), 0);
    m_player.update();
    EXPECT_EQ(Get("set_button_off"), 2);
    Set("set_start_scroll", 2);
    EXPECT_EQ(Get("set_button_off"), 1);
}

TEST_F(MovieTemplates, TheKeyboardTypes) {
    Play("MENU_D/B072/B072_04_01_SEARCH_INPUT00");
    // Each key gets an update of its own, so push_accel00 twice in a row counts as two presses.
    // The two characters less the one that push_brake00 takes back leave "8" in the first place
    // and nothing in the second.
    for (const char* key :
         {"push_right00", "push_down00", "push_accel00", "push_accel00", "push_brake00", "push_up00", "push_up00"}) {
        Set(key, 1);
    }
    EXPECT_STREQ(m_pMovie->get_variable("input_mozi_str0").as_text(), "8");
    EXPECT_STREQ(m_pMovie->get_variable("input_mozi_str1").as_text(), "");
    // The two steps up after typing move the selection without changing the text.
    EXPECT_EQ(Get("sel_select00"), 105);
    Set("get_ng_del", 1);
    EXPECT_STREQ(m_pMovie->get_variable("input_mozi_str0").as_text(), "");
}

TEST_F(MovieTemplates, AOneOffMasksCallsTheGameAndEndsOnItsLastFrame) {
    // The second argument is the name under which the text is known, the one that error messages
    // put before the line number.
    m_sources.AddText(R"(movie ONE frames=5 shown=1
        script publish("sum", function (a, b) { return flash.external.ExternalInterface.call("twice", a) + b; });
        mask 0 0 10 10
            box 5 5 10 10 blend=add)",
                      "t.movie");
    Play("ONE");
    const auto twice = [](ostrel::VM& vm) {
        // Argument 1 is the first one that the script passes, so sum(20, 2) calls twice with 20
        // and gives 40 + 2 = 42.
        ostrel::Context::push_result(vm, 2 * ostrel::Context::get_argument(vm, 1).as_int());
    };
    m_pMovie->register_native("twice", twice, 1);
    // Nine updates run well past the five frames. A movie that looped would be on another frame by
    // then, while this one has to stay on frame 5.
    m_player.update(9);
    EXPECT_EQ(m_pMovie->call_variable("sum", 20, 2).as_int(), 42);
    EXPECT_EQ(ostrel::DisplayObjectRef(m_pMovie->get_root_object()).as_sprite().get_current_frame(), 5);
    const auto lines = m_player.render();
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[3], "begin_masked");
    // The renderer's number for blend=add. It must follow begin_masked directly, so the blended
    // box is drawn inside the mask.
    EXPECT_EQ(lines[4], "blend 8");
}

TEST_F(MovieTemplates, AStretchedArtLeavesOutThePiecesThatShowNothing) {
    // A rim's inside is transparent; a rounded fill's is not.
    m_sources.AddText(R"(movie ART shown=1
        art 0 0 300 200 round
        art 0 0 300 200 rim)",
                      "t.movie");
    Play("ART");
    m_player.update();
    const auto lines = m_player.render();
    // The fill is cut into a grid of three by three and draws all nine pieces; the rim leaves out
    // its centre and draws eight.
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("image "); }), 9 + 8);
    // The rounded fill's rounded corners are soft and its straight edges opaque; every piece of a rim is soft.
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.ends_with(" opaque white"); }),
              9 - 4);
    // The rim's line lies along the outer edge of its border: its straight pieces leave out the clear inner side.
    float rimArea = 0;
    // The quads come in drawing order, so the first nine belong to the rounded fill and the rim's
    // begin at index 9.
    const std::vector<ostrel::Quad> quads = m_player.renderer.take_image_quads();
    for (size_t piece = 9; piece < quads.size(); ++piece) {
        const auto [left, right] = std::minmax({quads[piece][0].x, quads[piece][2].x});
        const auto [top, bottom] = std::minmax({quads[piece][0].y, quads[piece][2].y});
        rimArea += (right - left) * (bottom - top);
    }
    constexpr float kBorder = 12;
    // The full border covers 2 * 12 * (300 + 200 - 24) = 11424 square units, with each corner
    // counted once. The rim's pieces must stay under half of that, 5712.
    EXPECT_LT(rimArea, 0.5F * kBorder * 2 * (300 + 200 - 2 * kBorder));
}

TEST_F(MovieTemplates, AnArtWithoutABorderLeavesOutTheCellsThatShowNothing) {
    constexpr float kSide = 260;
    constexpr float kRadius = kSide / 2;
    struct Box {
        float xmin, ymin, xmax, ymax;
        float Area() const { return (xmax - xmin) * (ymax - ymin); }
        // The edges count as inside, so a point on an edge that two pieces share is held by both.
        bool Holds(float x, float y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
    };
    // The pieces that the art's one shape draws, each checked to sample the texture where the whole art would.
    const auto pieces = [&](const std::string& kind, float height, float size) {
        // The kind serves as the movie's name, the art's style and the name of the source, so each
        // kind can be used for one call only.
        m_sources.AddText("movie " + kind + " shown=1\n  art 0 0 260 " + std::to_string(height) + " " + kind, kind);
        Play(kind);
        m_player.update();
        m_player.render();
        m_player.context().remove_content(m_pMovie);
        std::vector<Box> boxes;
        for (const ostrel::Quad& quad : m_player.renderer.take_image_quads()) {
            const auto [left, right] = std::minmax({quad[0].x, quad[1].x, quad[2].x, quad[3].x});
            const auto [top, bottom] = std::minmax({quad[0].y, quad[1].y, quad[2].y, quad[3].y});
            boxes.push_back({left, top, right, bottom});
            // Half a texel, as a share of a texture that is size texels wide. The whole art
            // samples from the centre of the first texel to that of the last: for 256 texels, u
            // runs from 0.5/256 at x = 0 to 1 - 0.5/256 at x = 260.
            const float inset = 0.5F / size;
            for (const ostrel::Vertex& corner : quad) {
                EXPECT_NEAR(corner.u, inset + (1 - 2 * inset) * corner.x / kSide, 1e-5) << kind;
                EXPECT_NEAR(corner.v, inset + (1 - 2 * inset) * corner.y / height, 1e-5) << kind;
            }
        }
        // No pixel is blended twice.
        for (size_t one = 0; one < boxes.size(); ++one) {
            for (size_t other = one + 1; other < boxes.size(); ++other) {
                const float width =
                    std::min(boxes[one].xmax, boxes[other].xmax) - std::max(boxes[one].xmin, boxes[other].xmin);
                const float height =
                    std::min(boxes[one].ymax, boxes[other].ymax) - std::max(boxes[one].ymin, boxes[other].ymin);
                // Both comparisons are strict, so pieces that merely share an edge, with an
                // overlap of zero width or height, pass.
                EXPECT_FALSE(width > 0 && height > 0) << kind << " pieces " << one << " and " << other;
            }
        }
        return boxes;
    };
    const auto area = [](const std::vector<Box>& boxes) {
        float sum = 0;
        for (const Box& box : boxes) {
            sum += box.Area();
        }
        return sum;
    };
    const auto holds = [](const std::vector<Box>& boxes, float x, float y) {
        return std::ranges::count_if(boxes, [&](const Box& box) { return box.Holds(x, y); });
    };
    const std::vector<Box> ring = pieces("ring", kSide, 256);
    const std::vector<Box> disc = pieces("disc", kSide, 256);
    // The ring's inside and the corners of both are left out, and every point along the ring is drawn.
    EXPECT_LT(area(ring), 0.6F * kSide * kSide);
    EXPECT_LT(area(disc), 0.97F * kSide * kSide);
    // A circle fills pi / 4, about 0.785, of its square, so a smaller area would mean that part of
    // the disc is missing.
    EXPECT_GT(area(disc), 0.78F * kSide * kSide);
    for (int step = 0; step < 360; ++step) {
        const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 180;
        // The points lie 2.5 units inside the outer edge, one for each degree: step 0 tests
        // (257.51, 130.01). The small offset keeps them off whole coordinates, where piece edges
        // may lie.
        const float x = kRadius + (kRadius - 2.5F) * std::cos(angle) + 0.01F;
        const float y = kRadius + (kRadius - 2.5F) * std::sin(angle) + 0.01F;
        EXPECT_GE(holds(ring, x, y), 1) << step;
        EXPECT_GE(holds(disc, x, y), 1) << step;
    }
    EXPECT_EQ(holds(ring, kRadius, kRadius), 0);
    // Exactly one piece holds the centre, so no edge between pieces runs through it.
    EXPECT_EQ(holds(disc, kRadius, kRadius), 1);
    // A streak shows something all along, and stays one quad.
    const std::vector<Box> streak = pieces("streak", 10, 64);
    ASSERT_EQ(streak.size(), 1U);
    EXPECT_EQ(streak[0].Area(), kSide * 10);
}

TEST_F(MovieTemplates, AHeadingLeavesOutTheClearMarginsOfItsLettering) {
    m_sources.AddText(R"(movie HEADING shown=1
        heading 100 100 "GO!" size=200 align=centre
        heading 100 400 "" size=72)",
                      "t.movie");
    Play("HEADING");
    m_player.update();
    m_player.render();
    const std::vector<ostrel::Quad> quads = m_player.renderer.take_image_quads();
    // The empty heading shows nothing, and draws nothing; the lettering is drawn in two halves, so that the shape
    // keeps the bounds of its whole picture.
    ASSERT_EQ(quads.size(), 2U);
    const tools::Image lettering = tools::movie::PaintHeading("GO!", 200);
    const auto width = static_cast<float>(lettering.Width());
    const auto height = static_cast<float>(lettering.Height());
    // Quads are in the heading's own coordinates, so its position of 100, 100 does not enter.
    // Rounding puts the picture on whole units, with halves going away from zero: a width of 301
    // gives -151.
    const float left = std::round(-width / 2);
    const float top = std::round(-height / 2);
    // Where the whole picture would be sampled at each corner.
    for (const ostrel::Quad& quad : quads) {
        for (const ostrel::Vertex& corner : quad) {
            EXPECT_FLOAT_EQ(corner.u, (corner.x - left) / width);
            EXPECT_FLOAT_EQ(corner.v, (corner.y - top) / height);
        }
    }
    // One clear texel around the texels that show.
    int x0 = lettering.Width();
    int y0 = lettering.Height();
    int x1 = 0;
    int y1 = 0;
    for (int y = 0; y < lettering.Height(); ++y) {
        for (int x = 0; x < lettering.Width(); ++x) {
            if (lettering.Get(x, y).a != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    const auto [xmin, xmax] = std::minmax({quads[0][0].x, quads[0][2].x, quads[1][0].x, quads[1][2].x});
    const auto [ymin, ymax] = std::minmax({quads[0][0].y, quads[0][2].y, quads[1][0].y, quads[1][2].y});
    // Exact equality, as a gap would leave a seam and an overlap would blend a strip twice.
    EXPECT_EQ(quads[0][2].x, quads[1][0].x) << "the halves meet";
    EXPECT_EQ(xmin, left + static_cast<float>(x0 - 1));
    EXPECT_EQ(xmax, left + static_cast<float>(x1 + 1));
    EXPECT_EQ(ymin, top + static_cast<float>(y0 - 1));
    EXPECT_EQ(ymax, top + static_cast<float>(y1 + 1));
    EXPECT_LT((xmax - xmin) * (ymax - ymin), 0.7F * width * height);
}

TEST_F(MovieTemplates, APictureCutToWhatItShowsKeepsTheSizeAndTheTouchAreaOfTheWholeOne) {
    // What a script reads of a clip's size and where a touch lands on it come from its shapes' areas: a shape of one
    // graphic covers that graphic's quad. Each case is alone in its movie, with the box that its whole picture covers.
    const tools::Image lettering = tools::movie::PaintHeading("GO!", 200);
    // Here the heading's position is added, because the bounds checked below are those of the
    // root, in the movie's coordinates.
    const float left = 100 + std::round(-static_cast<float>(lettering.Width()) / 2);
    const float top = 100 + std::round(-static_cast<float>(lettering.Height()) / 2);
    struct Case {
        std::string line;
        ostrel::Rectangle box;
    };
    // The art lines give position and size while the box gives two corners: "40 50 200 30" covers
    // x from 40 to 240 and y from 50 to 80.
    const Case cases[] = {
        {R"(heading 100 100 "GO!" size=200 align=centre)",
         {left, top, left + static_cast<float>(lettering.Width()), top + static_cast<float>(lettering.Height())}},
        {"art 40 50 200 30 glow", {40, 50, 240, 80}},
        {"art 40 50 24 24 dot", {40, 50, 64, 74}},
        {"art 40 50 60 20 arrow", {40, 50, 100, 70}},
        {"art 40 50 300 12 rim", {40, 50, 340, 62}},
        {"art 40 50 600 4 streak", {40, 50, 640, 54}},
    };
    for (size_t at = 0; at < std::size(cases); ++at) {
        const Case& each = cases[at];
        // The index gives each case its own movie and source name, AREA0 and so on, since all of
        // them go into the same m_sources.
        const std::string name = "AREA" + std::to_string(at);
        m_sources.AddText("movie " + name + " shown=1\n  " + each.line, name);
        Play(name);
        m_player.update();
        m_player.render();
        const ostrel::Sprite* root = m_pMovie->get_root_object();
        EXPECT_EQ(root->get_bounds(), each.box) << each.line;
        const auto [xmin, ymin, xmax, ymax] = each.box;
        // The points lie half a unit inside each corner of the whole picture, where a cut picture
        // is likeliest to draw nothing. They avoid the edge itself, so the result does not hang on
        // whether an edge counts as inside.
        for (const auto& [x, y] : {std::pair{xmin + 0.5F, ymin + 0.5F}, std::pair{xmax - 0.5F, ymin + 0.5F},
                                   std::pair{xmin + 0.5F, ymax - 0.5F}, std::pair{xmax - 0.5F, ymax - 0.5F}}) {
            EXPECT_TRUE(root->hit_test(x, y)) << each.line << " at " << x << ", " << y;
        }
        m_player.context().remove_content(m_pMovie);
    }
}

TEST_F(MovieTemplates, AFadeArtIsMarkedAsTheRampThatARendererMayDrawFromItsCorners) {
    m_sources.AddText(R"(movie FADE shown=1
        art 0 0 1360 640 fade color=night alpha=90
        art 0 0 600 4 streak)",
                      "t.movie");
    Play("FADE");
    m_player.update();
    const auto lines = m_player.render();
    // Each art draws as a single line, in source order, so index 0 is the fade and index 1 the
    // streak.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_TRUE(lines[0].ends_with(" vertical fade")) << lines[0];
    EXPECT_FALSE(lines[1].ends_with(" vertical fade")) << "a streak fades across: " << lines[1];
}

TEST_F(MovieTemplates, MistakesNameTheirLine) {
    m_sources.AddText("movie A\n  box 0 0 5 5 colour=red\nmovie B\n\n  gauge 0 0 9 9 (1 +* x)\n", "t.movie");
    for (const auto& [name, start] : {std::pair{"A", "t.movie:2: box has no setting"}, {"B", "t.movie:5: in "}}) {
        try {
            m_sources.Compile(name);
            // Reached only when Compile accepts the faulty movie.
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(start)) << error.what();
        }
    }
}

TEST_F(MovieTemplates, ADamagedMovieIsRefusedOrPlays) {
    const common::Bytes sound = m_sources.Compile("TERMINAL/C021_00_02_COMBUTTON00").movie;
    // Default construction uses a fixed seed, so each run damages the same bytes and a failing
    // round can be repeated.
    std::mt19937 random;
    for (int round = 0; round < 300; ++round) {
        common::Bytes damaged = sound;
        damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        // Every tenth round, from round 0 on, also cuts the movie to a random shorter length,
        // which may be zero; the other rounds keep the full length.
        damaged.resize(round % 10 == 0 ? random() % damaged.size() : damaged.size());
        // Set before the movie is added, so that it is in force for everything the damaged movie
        // does.
        m_player.context().work_per_entry = 1 << 18;
        // Null is a valid outcome here, a refusal. A movie that is accepted must get through the
        // updates and the touch, but what it shows or answers is not checked.
        if ((m_pMovie = m_player.add(damaged)) != nullptr) {
            Set("get_scene_inout", 1, 3);
            Touch(100, 700);
            m_player.context().remove_content(m_pMovie);
        }
    }
    // Damaged movies may report script errors, which are dropped here because the fixture's
    // destructor expects none.
    m_player.output.take();
}

}  // namespace
