/*
 * Runs movies in a context whose renderer, input, sound player and loader are fakes that a test
 * can set and read. The constructor hooks them and a counting allocator into the context, add()
 * hands it a movie, and update() or render() drives it and gives back what was recorded. Traces
 * pile up until they are taken. The destructor tears the context down and then compares the block
 * counts.
 */
#include "tests/ostrel/Support/TestPlayer.h"

#include <cstdio>
#include <cstdlib>

namespace ostrel::test {
namespace {

// Counted per thread, so players on other threads do not disturb the leak check.
thread_local long t_live_blocks = 0;
thread_local long t_allocations = 0;

void* counted_alloc(size_type bytes) {
    ++t_live_blocks;
    ++t_allocations;
    return std::malloc(bytes);
}

void counted_free(void* block) {
    --t_live_blocks;
    std::free(block);
}

}  // namespace

// Returns the full length even for a dropped trace, so the caller sees no short write.
int CapturedOutput::write(const char* text, size_type length) {
    if (const std::string_view report(text, length); !report.starts_with("TRACE: ")) {
        m_text += report;
    }
    return static_cast<int>(length);
}

bool FakeSoundPlayer::play(ui32 sound_id, ui16 loop_count) {
    calls.push_back("play " + std::to_string(sound_id) + " x" + std::to_string(loop_count));
    return true;
}

bool FakeSoundPlayer::stop(ui32 sound_id) {
    calls.push_back("stop " + std::to_string(sound_id));
    return true;
}

bool FakeSoundPlayer::stop_all() {
    calls.push_back("stop_all");
    return true;
}

bool FakeLoader::load_movie(abstract::LoadEvent& event) {
    calls.push_back(std::string("load ") + event.get_url());
    request = accepts ? &event : nullptr;
    return accepts;
}

bool FakeLoader::unload_movie(Content* loaded, abstract::LoadEvent& event) {
    calls.push_back("unload");
    if (request == &event) {
        request = nullptr;
    }
    if (loaded != nullptr) {
        loaded->destroy();
    }
    return true;
}

void FakeLoader::note(const std::string& what, ui32 id, const char* name) {
    calls.push_back(what + " " + std::to_string(id) + " " + name);
}

// The block count is read before the context is made, which relies on the order of the members in
// the class.
TestPlayer::TestPlayer()
    : m_blocks_before(t_live_blocks), m_context(Context::create_context({counted_alloc, counted_free})) {
    m_context->renderer = &renderer;
    m_context->key_input = &keys;
    m_context->mouse_input = &mouse;
    m_context->sound_player = &sounds;
    m_context->loader = &loader;
    m_context->trace_listener = this;
}

TestPlayer::~TestPlayer() {
    Context::destroy_context(m_context);
    // With two players alive on one thread, the later one has to go first, or its blocks count as
    // a leak here.
    if (t_live_blocks != m_blocks_before) {
        std::fprintf(stderr, "The context has leaked %ld blocks.\n", t_live_blocks - m_blocks_before);
        std::abort();
    }
}

long TestPlayer::live_blocks() {
    return t_live_blocks;
}

long TestPlayer::allocations() {
    return t_allocations;
}

Content* TestPlayer::add(common::Bytes movie) {
    // A list does not move its elements, so the bytes stay in place as more movies come, and they
    // outlive the context.
    const common::Bytes& kept = m_movies.emplace_back(std::move(movie));
    return m_context->add_content(kept.data(), kept.size(), nullptr);
}

Content* TestPlayer::create_unlisted(common::Bytes movie) {
    const common::Bytes& kept = m_movies.emplace_back(std::move(movie));
    return m_context->create_content(kept.data(), kept.size(), nullptr);
}

std::string TestPlayer::update(int count) {
    for (; count > 0; --count) {
        m_context->update();
    }
    return take_traces();
}

RecordingRenderer::Lines TestPlayer::render() {
    m_context->render();
    return renderer.take();
}

std::string TestPlayer::run(std::string_view listing) {
    MovieSketch movie;
    Content* content = add(movie.finish({.frames = {{movie.script(listing)}}}));
    content->update();
    m_context->remove_content(content);
    return take_traces();
}

void TestPlayer::receive(const char* text) {
    m_traces += m_traces.empty() ? "" : " ";
    m_traces += text;
}

}  // namespace ostrel::test
