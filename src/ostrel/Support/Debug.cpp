/*
 * Formats the player's reports and passes them to one sink for the whole process. The printf-like
 * calls build their text in print(), which hands it to the locked g_output; debug_write() and
 * fail_out_of_memory() go there directly. Without a sink, debug prints vanish, while errors and
 * fatal failures go to standard error.
 */
#include "ostrel/Support/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "ostrel/Support/Text.h"

namespace ostrel {
namespace {

// Reports format on the system heap, so they need no context and make no call to the embedder's
// allocator.
constexpr abstract::Alloc kSystemHeap{std::malloc, std::free};
// The arguments go in the order expression, function, file, line: "x > 0", f, a.cpp and 12 print
// as Assertion "x > 0", f() in a.cpp(12).
constexpr char kAssertionFormat[] = "\nAssertion \"%s\", %s() in %s(%d)\n";

/// Contexts are created on a worker while others play, so the one record of the process is locked.
class DebugOutput {
public:
    ~DebugOutput() {
        // The sink is taken out first, so release() runs with no sink installed and the mutex
        // free.
        if (abstract::DebugSink* sink = exchange(nullptr)) {
            sink->release();
        }
    }

    abstract::DebugSink* exchange(abstract::DebugSink* sink) {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_sink, sink);
    }

    /// `fallback` takes the text when there is no sink; null drops it.
    int write(std::string_view text, std::FILE* fallback) {
        // Held during the sink's write, so once exchange() has returned, the old sink has no call
        // in progress and gets no new one.
        const std::lock_guard lock(m_mutex);
        if (m_sink != nullptr) {
            return m_sink->write(text.data(), text.size());
        }
        if (fallback != nullptr) {
            std::fwrite(text.data(), 1, text.size(), fallback);
        }
        return 0;
    }

private:
    std::mutex m_mutex;
    abstract::DebugSink* m_sink = nullptr;
};

// Initialised at compile time, so static constructors elsewhere can already report.
constinit DebugOutput g_output;

int print(std::FILE* fallback, const char* format, std::va_list arguments) {
    String text(&kSystemHeap);
    format_into(text, format, arguments);
    return g_output.write(text, fallback);
}

}  // namespace

abstract::DebugSink* set_debug_sink(abstract::DebugSink* sink) {
    return g_output.exchange(sink);
}

int debug_print(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int answer = print(nullptr, format, arguments);
    va_end(arguments);
    return answer;
}

int debug_write(const char* text) {
    return g_output.write(text, nullptr);
}

void report_error(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    print(stderr, format, arguments);
    va_end(arguments);
}

void report_assertion(const char* expression, const char* function, const char* file, int line) {
    debug_print(kAssertionFormat, expression, function, file, line);
}

void report_assertion(const char* expression, SourcePlace where) {
    report_assertion(expression, where.function, where.file, where.line);
}

void fail_assertion(const char* expression, const char* function, const char* file, int line) {
    report_error(kAssertionFormat, expression, function, file, line);
    // Unlike abort, std::exit runs static destructors, which is how an installed sink still gets
    // its release().
    std::exit(EXIT_FAILURE);
}

void fail_assertion(const char* expression, SourcePlace where) {
    fail_assertion(expression, where.function, where.file, where.line);
}

void report_no_implement(const char* function, const char* file, int line) {
    debug_print("\n!!! no implement !!! - %s(%s:%d)\n", function, file, line);
}

void report_no_implement(SourcePlace where) {
    report_no_implement(where.function, where.file, where.line);
}

void report_argument_error(const char* function, const char* type, const char* variable, int number) {
    debug_print("Argument Error: func %s, type %s, variable %s, number %d\n", function, type, variable, number);
}

void fail_out_of_memory(SourcePlace where) {
    // In pieces, because formatting would allocate.
    for (const char* piece : {"\n!!! out of memory !!! - ", where.function, "(", where.file, ")\n"}) {
        g_output.write(piece, stderr);
    }
    std::exit(EXIT_FAILURE);
}

void fail_missing_allocator() {
    // Goes straight to standard error, past any sink, and aborts without releasing it.
    abort_on_misuse("m_alloc != __null");
}

}  // namespace ostrel
