/*
 * Compiles small motion texts into binary resource images, opens the images, builds actors from
 * them and checks what an update writes. The text goes through the parser and the resource builder
 * into a byte image, which is opened in place and sized up for an actor. An update then moves the
 * players' times, samples their channels and overwrites the defaults in nodes, materials and
 * mappings. Other tests feed in damaged images and faulty source lines, run the command line
 * compiler, and drive the channel sampler and the decoder directly.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "engine/Motion/Actor.h"
#include "engine/Motion/Decoder.h"
#include "tests/Support/TestSupport.h"
#include "tools/Motion/MotionSource.h"

namespace {

using Sys::Interpolation;

// Rotations are given in degrees and read back in radians: 180 becomes 3.1415927. The last number
// of a motion line scales the step, so an update of 5 takes the material motion, with its 2, to
// time 10. The mapping motion starts and ends at 4 and so has no length.
const std::string kSource = R"(
node -1
  translation 1 2 3
node 0              # a fan
  rotation 180 0 0
material 0x7900000E
  scalars 1 2 3 4
  color 4 0.1 0.2 0.3
  mappings 0
mapping 0 0 2 2
palette 1 0
motion transform 0 10 1
  target 1
    channel rotation.y linear
      key 0 0
      key 10 180
motion material 0 10 2
  target 0
    channel color4.g step
      key 0 0.5
    channel scalar2 linear
      key 0 0
      key 10 10
motion mapping 4 4 1
  target 0
    channel offset.v hermite
      key 0 7 0
)";

common::Bytes Compile(const std::string& source) {
    return buildMotionResource(tools::ParseMotionSource(source));
}

/// An actor in memory of exactly the size that it asks for.
class LiveActor {
public:
    // With null for memory the call only reports the size, which becomes the length of the buffer.
    // The second call builds the actor there and must report the same size.
    explicit LiveActor(const Sys::MotionResource* resource) : m_memory(createMotionResourceActor(resource, nullptr)) {
        EXPECT_EQ(createMotionResourceActor(resource, m_memory.data()), m_memory.size());
    }
    Sys::Actor* operator->() { return reinterpret_cast<Sys::Actor*>(m_memory.data()); }

private:
    std::vector<std::byte> m_memory;
};

class Actor : public testing::Test {
protected:
    // Members are initialised in the order of declaration, and each of these three needs the one
    // above it. The image has to stay alive as long as the resource that was opened from its
    // bytes.
    const common::Bytes m_image = Compile(kSource);
    const Sys::MotionResource* m_pResource = openMotionResource(m_image.data(), m_image.size(), "test");
    LiveActor m_actor{m_pResource};
};

TEST_F(Actor, StartsFromTheDefaultsAndWritesItsChannelsOverThem) {
    EXPECT_EQ(getMotionResourceNode(m_pResource, 1)->parent, 0);
    EXPECT_EQ(getMotionResourceNode(m_pResource, 2), nullptr);
    EXPECT_EQ(getMotionResourceMaterial(m_pResource, 0)->program, 0x7900000E);
    EXPECT_EQ(getMotionResourcePalette(m_pResource)[0], 1u);

    m_actor->Update(5);
    EXPECT_EQ(m_actor->Nodes()[0].translation, (qoVector3{1, 2, 3}));
    // Halfway through the motion the y channel gives 90 degrees, while x keeps the 180 of the
    // node's defaults, since no channel writes it.
    EXPECT_EQ(m_actor->Nodes()[1].rotation, (qoVector3{3.1415927f, 1.5707964f, 0}));
    EXPECT_THAT(m_actor->Materials()[0].scalars, testing::ElementsAre(1, 2, 10, 4));
    EXPECT_EQ(m_actor->Materials()[0].colors[4], (qoColor{0.1f, 0.5f, 0.3f}));
    EXPECT_THAT(m_actor->Mappings()[0].offsetRepeat, testing::ElementsAre(0, 7, 2, 2));
    EXPECT_EQ(m_actor->MappingPlayer()->Time(), 4) << "a loop of no length stays where it is";
}

TEST_F(Actor, LoopsOrStopsAtEitherEnd) {
    Sys::BaseMotion& player = *m_actor->TransformPlayer();
    // Each row goes on from the time that the row before left. From 9 a step of 3 passes the end
    // at 10 and wraps to 2; from 3 a step of -24 gives -21, which wraps to 9. From 9 a step of 21
    // gives 30, and such a whole multiple lands on 10, not on 0. Without the loop, 9 plus 5 stops
    // at 10, and the step of -5 after it no longer moves the player.
    const std::tuple<bool, float, float, bool> steps[] = {
        // Loop, step, time, finished.
        {true, 9, 9, false},  {true, 3, 2, true},   {true, 1, 3, false},  {true, -24, 9, true},
        {true, 21, 10, true}, {true, -1, 9, false}, {false, 5, 10, true}, {false, -5, 10, true},
    };
    for (const auto& [loop, step, time, finished] : steps) {
        player.SetLoop(loop);
        m_actor->Update(step);
        EXPECT_EQ(std::pair(player.Time(), player.IsFinished()), std::pair(time, finished)) << step;
    }
    player.SetLoop(true);
    // In floats 1e30 minus 10 is still 1e30, so a player that wrapped by taking off one length at
    // a time would never come back from this call.
    m_actor->Update(1e30f);
    EXPECT_LE(player.Time(), 10);
}

TEST_F(Actor, DamagedImagesAreRefusedOrHarmless) {
    testing::internal::CaptureStdout();
    for (std::size_t size = 0; size < m_image.size(); ++size) {
        const common::Bytes cut(m_image.begin(), m_image.begin() + size);
        EXPECT_EQ(openMotionResource(cut.data(), size, "cut.ACT"), nullptr) << size;
    }
    // Overwrites one word at a time, whether it is a count, an offset or a float; 0x7FC00000 is a
    // NaN when read as a float. An altered image may still open, and then building and updating an
    // actor must work without a crash. The copy of four bytes relies on an image size that is a
    // multiple of four.
    for (std::size_t offset = 0; offset < m_image.size(); offset += 4) {
        for (const std::uint32_t lie : {0u, 2u, 8u, 600u, 0x7FC00000u, 0xFFFFFFFCu}) {
            common::Bytes image = m_image;
            std::memcpy(&image[offset], &lie, sizeof(lie));
            if (const Sys::MotionResource* resource = openMotionResource(image.data(), image.size(), "lie.ACT")) {
                LiveActor(resource)->Update(3);
            }
        }
    }
    // The palette asks for entry 1 although the source has a single node. The text still compiles;
    // the refusal comes on opening, with a message that ends in the name passed in.
    const common::Bytes stray = Compile("node -1\npalette 1");
    EXPECT_EQ(openMotionResource(stray.data(), stray.size(), "stray.ACT"), nullptr);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::EndsWith("stray.ACT\n"));
}

TEST_F(Actor, PassesOverGroupsWithoutATargetAndOverAbsentTables) {
    tools::ActorDescription description = tools::ParseMotionSource(kSource);
    std::vector<tools::GroupDescription>& groups = description.transformMotion->groups;
    // The nodes are 0 and 1, so target 2 does not exist. The group goes in front of the good one:
    // an update that gave up at the first unknown target would leave rotation.y at 0 instead of
    // 1.5707964.
    groups.insert(groups.begin(), {.target = 2, .channels = groups[0].channels});
    common::Bytes image = buildMotionResource(description);
    // A zero offset stands for an absent table. The material motion is still in the image, so its
    // player has to cope with an empty material list.
    std::memset(&image[offsetof(Sys::MotionResource, materialOffset)], 0, sizeof(std::uint32_t));

    const Sys::MotionResource* resource = openMotionResource(image.data(), image.size(), "test");
    ASSERT_NE(resource, nullptr);
    LiveActor actor(resource);
    actor->Update(5);
    EXPECT_EQ(actor->Nodes()[1].rotation.y, 1.5707964f);
    EXPECT_TRUE(actor->Materials().empty());
    EXPECT_THAT(actor->Mappings()[0].offsetRepeat, testing::ElementsAre(0, 7, 2, 2));
}

TEST(MotionWriter, KeepsTheFileLayout) {
    const common::Bytes image = Compile("node -1\nmotion transform 0 2 1\ntarget 0\nchannel scale.z linear\nkey 1 2");
    constexpr std::uint32_t kOne = 0x3F800000;
    constexpr std::uint32_t kTwo = 0x40000000;
    // Offsets in the head count from the start of the image: 16 bytes of magic and 20 words give
    // 96 for the node, and its 16 words give 160 for the block. Inside the block they are
    // relative: 24 skips the block's own six words and 12 the group's three.
    const std::vector<std::uint32_t> words = {
        0, 0,   0,  0,    1,    0,  0, 0, 96, 0, 0,    0,    160,  0, 0, 0, 0, 0, 0, 0,  // The head, behind the magic.
        0, ~0u, 0,  0,    0,    0,  0, 0, 0,  0, kOne, kOne, kOne, 0, 0, 0,              // The node, and padding.
        3, 1,   0,  kTwo, kOne, 24,                                                      // The block,
        0, 1,   12,                                                                      // its group,
        8, 1,   1,  kOne, kTwo,                                                          // and the channel.
    };
    common::ByteReader reader(image);
    EXPECT_EQ(reader.ReadFixedText(16), "RESOURCE:QO     ");
    EXPECT_EQ(reader.ReadArray<std::uint32_t>(reader.Remaining() / 4), words);
}

TEST(MotionSource, NamesTheLineOfAMistake) {
    for (const char* mistake :
         {"nodes 0", "node 5", "scale 1 1", "scale 1 1 1 1", "scalars 1 2 3 4", "key 0 0", "target 1",
          "channel color0.r step", "channel scale.w step", "motion transform 0 1 1"}) {
        EXPECT_THAT([&] { Compile(std::string("node -1\nmotion transform 0 1 1\ntarget 0\n") + mistake); },
                    testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("line 4: ")))
            << mistake;
    }
}

TEST(MotionCompiler, MirrorsTheSourceFolderIntoTheTree) {
    const test::ScratchDirectory scratch;
    const std::string command = test::BuildPath("bin/motion_compiler").string() + " sources tree";
    test::WriteFile("sources/Effect/fan.motion", kSource);
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(test::ReadFile("tree/data/Effect/fan.ACT"), common::AsText(Compile(kSource)));
    // The good source is still in the folder, so a single bad one is enough to make the whole run
    // report failure.
    test::WriteFile("sources/bad.motion", "palette 3");
    EXPECT_NE(std::system(command.c_str()), 0);
}

// The sampler gets a pointer to the head alone and reads the keys from the memory right behind it,
// so the array must follow the head directly. Eight floats hold four keys of two values or two
// keys of four.
struct Channel {
    Sys::MotionChannel head;
    float keys[8];
};

TEST(MotionChannel, EachKindHasItsCurve) {
    // Time 3 is a quarter of the way from 2 to 6. Blending 10 and 18 smoothly gives 11.25, and the
    // slopes 3 and 6 over a length of 4 contribute 1.6875 and -1.125, which makes 11.8125.
    // Flipping the sign of the first gives 8.4375, of both 10.6875 and of the second 14.0625. The
    // split kinds store two slopes for each key, and the 99s mark those facing away from the
    // segment, which must not count.
    const std::pair<Channel, float> cases[] = {
        {{{0, Interpolation::Step, 2}, {2, 10, 6, 18}}, 10},
        {{{0, Interpolation::Linear, 2}, {2, 10, 6, 18}}, 12},
        {{{0, Interpolation::MirroredHermite, 2}, {2, 10, 3, 6, 18, 6}}, 8.4375f},
        {{{0, Interpolation::Bezier, 2}, {2, 10, 3, 6, 18, 6}}, 10.6875f},
        {{{0, Interpolation::Hermite, 2}, {2, 10, 3, 6, 18, 6}}, 11.8125f},
        {{{0, Interpolation::SplitSpline, 2}, {2, 10, 99, 3, 6, 18, 6, 99}}, 11.8125f},
        {{{0, Interpolation::SplitBezier, 2}, {2, 10, 99, 3, 6, 18, 6, 99}}, 14.0625f},
        {{{0, Interpolation::SplitHermite, 2}, {2, 10, 99, 3, 6, 18, 6, 99}}, 11.8125f},
    };
    for (const auto& [channel, atThree] : cases) {
        SCOPED_TRACE(static_cast<int>(channel.head.kind));
        EXPECT_EQ(sampleMotionChannel(&channel.head, 1), 10);
        EXPECT_FLOAT_EQ(sampleMotionChannel(&channel.head, 3), atThree);
        EXPECT_EQ(sampleMotionChannel(&channel.head, 6), 18);
    }
    const Channel unknown = {{0, Interpolation{8}, 2}, {2, 10, 6, 18}};
    EXPECT_EQ(sampleMotionChannel(&unknown.head, 3), 0);
}

TEST(MotionChannel, TheCursorWrapsAround) {
    const Channel channel = {{0, Interpolation::Linear, 4}, {0, 0, 1, 10, 2, 0, 3, 20}};
    // A cursor beyond the four keys is accepted. Time 2.5 leaves it at 2, the key that opens the
    // segment; the earlier time 1.25 then makes the search wrap round to key 1, where a quarter of
    // the way from 10 down to 0 is 7.5.
    std::uint32_t cursor = 77;
    EXPECT_EQ(sampleMotionChannelCached(&channel.head, 2.5f, &cursor), 10);
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(sampleMotionChannelCached(&channel.head, 1.25f, &cursor), 7.5f);
    EXPECT_EQ(cursor, 1u);
}

TEST(MotionDecoder, DecodesUntilTheEngineStops) {
    using namespace QO::Motion;
    // Two frames of three values follow the two header words, so frame 1 starts at 40.
    const std::int16_t block[] = {2, 1, 10, 20, 30, 40, 50, -60};
    float frame[3] = {};
    EXPECT_EQ(GetDecoder().DecodeNbFrame(block), 2);
    EXPECT_EQ(GetDecoder().DecodeNbAtom(block), 3);
    GetDecoder().DecodeFrame(frame, block, 1, 3);
    EXPECT_THAT(frame, testing::ElementsAre(40, 50, -60));

    // Even after termination there is an object to call: it logs the call and returns 0.
    // Initialising again at the end gives later tests in this process a working decoder.
    TermDecoder();
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetDecoder().DecodeNbAtom(nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "QO::Motion::Decoder::DecodeNbAtom( 0x00000000 )\n");
    InitDecoder();
}

}  // namespace
