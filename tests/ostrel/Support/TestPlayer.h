// A headless player with a recording stand-in behind every interface.
#pragma once

#include <list>
#include <set>

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/DisplayObjectRef.h"
#include "tests/ostrel/Support/MovieSketch.h"
#include "tests/ostrel/Support/RecordingRenderer.h"

namespace ostrel::test {

/// Collects the debug output of the process while it lives, without the traces.
class CapturedOutput : abstract::DebugSink {
public:
    CapturedOutput() : m_previous(set_debug_sink(this)) {}
    ~CapturedOutput() override { set_debug_sink(m_previous); }

    std::string take() { return std::exchange(m_text, {}); }

private:
    int write(const char* text, size_type length) override;

    abstract::DebugSink* m_previous;
    std::string m_text;
};

struct FakeKeys : abstract::KeyInput {
    bool is_down(ui16 key_code) override { return down.contains(key_code); }
    bool is_toggled(ui16 /*key_code*/) override { return false; }
    bool is_any_pressed() override { return !down.empty(); }
    bool is_any_released() override { return false; }
    ui16 get_ascii() override { return ascii; }
    ui16 get_code() override { return code; }

    std::set<ui16> down;
    ui16 ascii = 0;
    ui16 code = 0;
};

struct FakeMouse : abstract::MouseInput {
    bool is_moved() override { return false; }
    bool is_pressed() override { return false; }
    bool is_released() override { return false; }
    flt get_x() override { return x; }
    flt get_y() override { return y; }
    si32 show() override { return 0; }
    si32 hide() override { return 0; }

    flt x = 0;
    flt y = 0;
};

/// `calls` holds lines such as "play 3 x2", "stop 3" and "stop_all".
struct FakeSoundPlayer : abstract::SoundPlayer {
    void set_content(Content* current) override { content = current; }
    bool play(ui32 sound_id, ui16 loop_count) override;
    bool stop(ui32 sound_id) override;
    bool stop_all() override;

    Content* content = nullptr;
    std::vector<std::string> calls;
};

/// Keeps the last request for the test to answer, and destroys the contents that come back.
/// `calls` holds lines such as "load URL", "unload", "+image 7 name" and "-sound 3 name".
struct FakeLoader : abstract::Loader {
    bool load_movie(abstract::LoadEvent& event) override;
    bool unload_movie(Content* loaded, abstract::LoadEvent& event) override;
    bool is_available() const override { return true; }
    bool is_ready() const override { return true; }
    void image_loaded(Content* /*content*/, ui32 id, const char* name) override { note("+image", id, name); }
    void image_released(Content* /*content*/, ui32 id, const char* name) override { note("-image", id, name); }
    void sound_loaded(Content* /*content*/, ui32 id, const char* name) override { note("+sound", id, name); }
    void sound_released(Content* /*content*/, ui32 id, const char* name) override { note("-sound", id, name); }
    void note(const std::string& what, ui32 id, const char* name);

    bool accepts = true;
    abstract::LoadEvent* request = nullptr;
    std::vector<std::string> calls;
};

/// Aborts when its context has not given back every block by the end.
class TestPlayer : abstract::TraceListener {
public:
    TestPlayer();
    ~TestPlayer() override;

    Context& context() const { return *m_context; }
    VM& vm() const { return m_context->vm(); }
    /// Blocks that this thread's players hold.
    static long live_blocks();
    /// Blocks that this thread's players have asked for, ever.
    static long allocations();

    /// A listed content, or null; the player keeps the bytes.
    Content* add(common::Bytes movie);
    Content* create_unlisted(common::Bytes movie);

    /// Updates that many times, and gives the traces since they were last taken, joined by blanks.
    std::string update(int count = 1);
    std::string take_traces() { return std::exchange(m_traces, {}); }
    RecordingRenderer::Lines render();
    /// Plays a movie whose only frame holds that script (see assemble()), and gives its traces.
    std::string run(std::string_view listing);

    CapturedOutput output;
    RecordingRenderer renderer;
    FakeKeys keys;
    FakeMouse mouse;
    FakeSoundPlayer sounds;
    FakeLoader loader;

private:
    void receive(const char* text) override;

    long m_blocks_before;
    Context* m_context;
    std::list<common::Bytes> m_movies;
    std::string m_traces;
};

}  // namespace ostrel::test
