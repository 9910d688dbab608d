// Counts the allocations of every thread of the cabinet, second by second, when it is preloaded into it:
//
//   COUNT_ALLOCATIONS_REPORT=FILE LD_PRELOAD=$PWD/build/release/lib/libcount_allocations.so
//   build/release/bin/shop play race DIR --long
//
// Every process that inherits the preload looks at its own executable's file name, and only those named in
// COUNT_ALLOCATIONS_PROGRAM, a list with commas ("cabinet,cabinet_probe" by default), count; the others run as they
// would. Each cabinet writes FILE.NAME, NAME being the last part of its working directory ("drive", "terminal"), anew
// once a second from a thread of this library: a line "thread TID NAME" for each thread that allocated, a line
// "mark SECOND TEXT" for each line of the cabinet's log, COUNT_ALLOCATIONS_LOG (relative to its working directory),
// that holds COUNT_ALLOCATIONS_MARK, and then for each second since the cabinet started in which a thread allocated,
// "SECOND TID GAME DRIVER": the count of that thread's allocations in that second (operator new, malloc and their kin
// all end in the C library's entry points, which are replaced here) that the game made and that the software GL driver
// made, told apart by whether a call of one of the driver's libraries is on the stack.
//
// With COUNT_ALLOCATIONS_SITES set, it also writes FILE.NAME.sites: the call stacks of the game's allocations from the
// first marked line on (from the start, with no mark asked for), each with its count, its thread and the seconds in
// which it was first and last seen. A sanitizer's build brings its own
// allocator, and this library is not built there. A program may set what a thread allocates aside, uncounted, with
// CountAllocationsAside(1) and count it again with CountAllocationsAside(0): the rig's probe sets its reports aside.
// scripts/allocations plays a race with it and sums it up.
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);
}

namespace {

constexpr int kMostThreads = 128;   ///< Told apart; the allocations of any later ones count as the last's.
constexpr int kMostSeconds = 1800;  ///< Of the program's run that are counted.
constexpr int kMostSegments = 128;  ///< Of the driver's libraries' code.
constexpr int kWalkDepth = 256;     ///< Calls looked at for the driver's code before a stack counts as the game's.
constexpr int kSiteDepth = 24;      ///< Calls of a site's stack that tell it apart.
constexpr int kMostSites = 4096;    ///< Of the game's, a power of two; the allocations of any others go uncounted.

/// The file names of the libraries of the software GL driver: its core, its loaders and its shader compiler.
constexpr std::string_view kDriverLibraries[] = {"libgallium", "_dri.so", "libGLX_mesa", "libEGL_mesa",
                                                 "libglapi",   "libgbm",  "libLLVM"};

struct Counts {
    std::atomic<std::uint32_t> game{0};
    std::atomic<std::uint32_t> driver{0};
};

struct Thread {
    std::atomic<pid_t> id{0};
    Counts seconds[kMostSeconds];
};

struct Segment {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

struct Site {
    void* stack[kSiteDepth] = {};
    int depth = 0;
    std::uint32_t count = 0;
    int thread = 0;
    int firstSecond = 0;
    int lastSecond = 0;
};

std::atomic<bool> g_bCounting{false};
std::atomic<bool> g_bSites{false};
std::atomic<int> g_niMarks{0};  ///< Seen so far; with no mark asked for, one stands for the program's start.
timespec g_start{};
Thread g_threads[kMostThreads];
std::atomic<int> g_niThreads{0};
thread_local int t_thread = -1;
thread_local bool t_inside = false;  ///< While this thread's allocation is being looked at.
thread_local bool t_aside = false;   ///< While the program says that what this thread allocates is not its own.

// The driver is loaded after the program starts, so its segments are looked up again once a second; a reader sees
// either the old count of them or the new, each of whose entries was written before the count was raised.
Segment g_segments[kMostSegments];
std::atomic<int> g_niSegments{0};

Site g_sites[kMostSites];
std::atomic_flag g_siteLock;

char g_report[4096] = {};
char g_logFile[4096] = {};
char g_mark[256] = {};

int SecondNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int>(now.tv_sec - g_start.tv_sec);
}

bool IsDriverCode(std::uintptr_t at) {
    const int count = g_niSegments.load(std::memory_order_acquire);
    return std::any_of(g_segments, g_segments + count,
                       [at](const Segment& segment) { return at >= segment.start && at < segment.end; });
}

bool IsDriverStack() {
    struct Walk {
        int depth = 0;
        bool isDriver = false;
    } walk;
    _Unwind_Backtrace(
        [](_Unwind_Context* context, void* state) {
            Walk& walk = *static_cast<Walk*>(state);
            walk.isDriver = IsDriverCode(_Unwind_GetIP(context));
            return walk.isDriver || ++walk.depth == kWalkDepth ? _URC_END_OF_STACK : _URC_NO_REASON;
        },
        &walk);
    return walk.isDriver;
}

int ThisThread() {
    if (t_thread < 0) {
        const int slot = std::min(g_niThreads.fetch_add(1, std::memory_order_relaxed), kMostThreads - 1);
        g_threads[slot].id.store(static_cast<pid_t>(syscall(SYS_gettid)), std::memory_order_release);
        t_thread = slot;
    }
    return t_thread;
}

std::size_t HashOf(const Site& site) {
    std::size_t hash = 14695981039346656037ull;
    for (int call = 0; call < site.depth; ++call) {
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(site.stack[call])) * 1099511628211ull;
    }
    return hash;
}

void NoteSite(int thread, int second) {
    Site site;
    site.depth = backtrace(site.stack, kSiteDepth);
    while (g_siteLock.test_and_set(std::memory_order_acquire)) {
    }
    for (std::size_t probe = 0, at = HashOf(site); probe < kMostSites; ++probe, ++at) {
        Site& kept = g_sites[at % kMostSites];
        if (kept.count == 0) {
            site.thread = thread;
            site.firstSecond = second;
            kept = site;
        } else if (kept.depth != site.depth || !std::equal(site.stack, site.stack + site.depth, kept.stack)) {
            continue;
        }
        ++kept.count;
        kept.lastSecond = second;
        break;
    }
    g_siteLock.clear(std::memory_order_release);
}

void Count() {
    if (!g_bCounting.load(std::memory_order_relaxed) || t_inside || t_aside) {
        return;
    }
    t_inside = true;
    const int second = SecondNow();
    const int thread = ThisThread();
    if (second >= 0 && second < kMostSeconds) {
        const bool isDriver = IsDriverStack();
        Counts& counts = g_threads[thread].seconds[second];
        (isDriver ? counts.driver : counts.game).fetch_add(1, std::memory_order_relaxed);
        if (!isDriver && g_bSites.load(std::memory_order_relaxed) && g_niMarks.load(std::memory_order_relaxed) > 0) {
            NoteSite(thread, second);
        }
    }
    t_inside = false;
}

int NoteDriverSegments(dl_phdr_info* library, std::size_t, void* found) {
    Segment* segments = static_cast<Segment*>(found);
    const std::string_view path = library->dlpi_name != nullptr ? library->dlpi_name : "";
    const std::string_view file = path.substr(path.find_last_of('/') + 1);
    if (std::none_of(std::begin(kDriverLibraries), std::end(kDriverLibraries),
                     [&](std::string_view name) { return file.find(name) != file.npos; })) {
        return 0;
    }
    for (int header = 0; header < library->dlpi_phnum; ++header) {
        const ElfW(Phdr)& segment = library->dlpi_phdr[header];
        const int count = g_niSegments.load(std::memory_order_relaxed);
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0 || count == kMostSegments) {
            continue;
        }
        const Segment code{library->dlpi_addr + segment.p_vaddr,
                           library->dlpi_addr + segment.p_vaddr + segment.p_memsz};
        if (std::none_of(segments, segments + count, [&](const Segment& known) { return known.start == code.start; })) {
            segments[count] = code;
            g_niSegments.store(count + 1, std::memory_order_release);
        }
    }
    return 0;
}

/// Copies as much of `from` as fits, ended by a nul.
void Copy(const char* from, char* to, std::size_t size) {
    const std::size_t length = from != nullptr ? std::min(std::strlen(from), size - 1) : 0;
    std::memcpy(to, from != nullptr ? from : "", length);
    to[length] = '\0';
}

/// Formats into a buffer of this library's, as the C library's stream functions may allocate.
class Text {
public:
    void Add(const char* format, auto... values) {
        const int written = std::snprintf(m_buffer + m_niLength, sizeof m_buffer - m_niLength, format, values...);
        m_niLength = std::min(m_niLength + std::max(written, 0), static_cast<int>(sizeof m_buffer) - 1);
    }
    void WriteTo(int file) {
        for (int offset = 0; offset < m_niLength;) {
            const ssize_t written = write(file, m_buffer + offset, static_cast<std::size_t>(m_niLength - offset));
            if (written <= 0) {
                break;
            }
            offset += static_cast<int>(written);
        }
        m_niLength = 0;
    }
    bool IsFull() const { return m_niLength > static_cast<int>(sizeof m_buffer) - 512; }

private:
    char m_buffer[1 << 16] = {};
    int m_niLength = 0;
};

Text g_text;

/// The names of the threads as last read; a thread that has ended keeps the name that it had.
char g_names[kMostThreads][64] = {};

const char* ThreadName(int thread) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/comm", static_cast<int>(g_threads[thread].id.load()));
    char name[64] = {};
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    const ssize_t length = file >= 0 ? read(file, name, sizeof name - 1) : -1;
    if (file >= 0) {
        close(file);
    }
    if (length > 0) {
        for (ssize_t at = 0; at < length; ++at) {
            name[at] = name[at] == '\n' ? '\0' : name[at] == ' ' ? '_' : name[at];
        }
        Copy(name, g_names[thread], sizeof g_names[thread]);
    }
    return g_names[thread][0] != '\0' ? g_names[thread] : "unnamed";
}

/// The seconds at which the log's marked lines were first seen, kept across the report's rewrites.
struct Marks {
    static constexpr int kMost = 256;
    off_t read = 0;
    int count = 0;
    int seconds[kMost] = {};
    char texts[kMost][160] = {};
    char partial[1024] = {};
    int partialLength = 0;
};

Marks g_marks;

void ReadMarks() {
    if (g_logFile[0] == '\0' || g_mark[0] == '\0') {
        return;
    }
    const int file = open(g_logFile, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return;
    }
    const off_t size = lseek(file, 0, SEEK_END);
    if (size < g_marks.read) {
        g_marks.read = 0;  // The log was begun again.
    }
    char chunk[4096];
    ssize_t length = 0;
    while ((length = pread(file, chunk, sizeof chunk, g_marks.read)) > 0) {
        g_marks.read += length;
        for (ssize_t at = 0; at < length; ++at) {
            if (chunk[at] != '\n') {
                if (g_marks.partialLength < static_cast<int>(sizeof g_marks.partial) - 1) {
                    g_marks.partial[g_marks.partialLength++] = chunk[at];
                }
                continue;
            }
            g_marks.partial[g_marks.partialLength] = '\0';
            g_marks.partialLength = 0;
            if (std::strstr(g_marks.partial, g_mark) != nullptr && g_marks.count < Marks::kMost) {
                g_marks.seconds[g_marks.count] = SecondNow();
                Copy(g_marks.partial, g_marks.texts[g_marks.count], sizeof g_marks.texts[0]);
                ++g_marks.count;
                g_niMarks.store(g_marks.count, std::memory_order_relaxed);
            }
        }
    }
    close(file);
}

void WriteReport() {
    char temporary[sizeof g_report + 8];
    std::snprintf(temporary, sizeof temporary, "%s.new", g_report);
    const int file = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return;
    }
    const int threads = std::min(g_niThreads.load(std::memory_order_relaxed), kMostThreads);
    for (int thread = 0; thread < threads; ++thread) {
        g_text.Add("thread %d %s\n", static_cast<int>(g_threads[thread].id.load(std::memory_order_relaxed)),
                   ThreadName(thread));
    }
    for (int mark = 0; mark < g_marks.count; ++mark) {
        g_text.Add("mark %d %s\n", g_marks.seconds[mark], g_marks.texts[mark]);
    }
    g_text.WriteTo(file);
    for (int second = 0; second < std::min(SecondNow() + 1, kMostSeconds); ++second) {
        for (int thread = 0; thread < threads; ++thread) {
            const Counts& counts = g_threads[thread].seconds[second];
            const std::uint32_t game = counts.game.load(std::memory_order_relaxed);
            const std::uint32_t driver = counts.driver.load(std::memory_order_relaxed);
            if (game != 0 || driver != 0) {
                g_text.Add("%d %d %u %u\n", second, static_cast<int>(g_threads[thread].id.load()), game, driver);
            }
            if (g_text.IsFull()) {
                g_text.WriteTo(file);
            }
        }
    }
    g_text.WriteTo(file);
    close(file);
    rename(temporary, g_report);
}

void WriteSites() {
    char path[sizeof g_report + 8];
    std::snprintf(path, sizeof path, "%s.sites", g_report);
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return;
    }
    while (g_siteLock.test_and_set(std::memory_order_acquire)) {
    }
    static Site sites[kMostSites];
    const int count = static_cast<int>(
        std::copy_if(g_sites, g_sites + kMostSites, sites, [](const Site& site) { return site.count != 0; }) - sites);
    g_siteLock.clear(std::memory_order_release);
    std::sort(sites, sites + count, [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int site = 0; site < count; ++site) {
        g_text.Add("allocations: %u, thread %d %s, seconds %d to %d\n", sites[site].count,
                   static_cast<int>(g_threads[sites[site].thread].id.load()), g_names[sites[site].thread],
                   sites[site].firstSecond, sites[site].lastSecond);
        g_text.WriteTo(file);
        backtrace_symbols_fd(sites[site].stack, sites[site].depth, file);
    }
    close(file);
}

void* Report(void*) {
    t_inside = true;  // This thread's own allocations are not the program's.
    while (true) {
        dl_iterate_phdr(NoteDriverSegments, g_segments);
        ReadMarks();
        WriteReport();
        if (g_bSites.load(std::memory_order_relaxed)) {
            WriteSites();
        }
        sleep(1);
    }
    return nullptr;
}

bool IsCountedProgram() {
    const char* wanted = std::getenv("COUNT_ALLOCATIONS_PROGRAM");
    std::string_view programs = wanted != nullptr ? wanted : "cabinet,cabinet_probe";
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return false;
    }
    const std::string_view executable(path, static_cast<std::size_t>(length));
    const std::string_view file = executable.substr(executable.find_last_of('/') + 1);
    while (!programs.empty()) {
        const std::size_t comma = std::min(programs.find(','), programs.size());
        if (programs.substr(0, comma) == file) {
            return true;
        }
        programs.remove_prefix(std::min(comma + 1, programs.size()));
    }
    return false;
}

/// The report's and the log's paths are made absolute here, as the program may change its directory.
void Absolute(const char* path, char* to, std::size_t size) {
    if (path == nullptr || path[0] == '\0' || path[0] == '/') {
        Copy(path, to, size);
        return;
    }
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr) {
        Copy(path, to, size);
        return;
    }
    const std::size_t length = std::strlen(directory);
    Copy(directory, to, size);
    if (length + 1 < size) {
        to[length] = '/';
        Copy(path, to + length + 1, size - length - 1);
    }
}

[[gnu::constructor]] void Begin() {
    const char* report = std::getenv("COUNT_ALLOCATIONS_REPORT");
    if (report == nullptr || !IsCountedProgram()) {
        return;
    }
    char directory[4096];
    if (getcwd(directory, sizeof directory) == nullptr) {
        return;
    }
    const std::string_view cabinet = std::string_view(directory).substr(std::string_view(directory).rfind('/') + 1);
    char named[4096];
    const int written =
        std::snprintf(named, sizeof named, "%s.%.*s", report, static_cast<int>(cabinet.size()), cabinet.data());
    if (written <= 0 || written >= static_cast<int>(sizeof named)) {
        return;
    }
    Absolute(named, g_report, sizeof g_report);
    Absolute(std::getenv("COUNT_ALLOCATIONS_LOG"), g_logFile, sizeof g_logFile);
    Copy(std::getenv("COUNT_ALLOCATIONS_MARK"), g_mark, sizeof g_mark);
    g_niMarks = g_mark[0] == '\0' || g_logFile[0] == '\0' ? 1 : 0;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &g_start);
    // The first walk of a stack loads the unwinder, which allocates.
    IsDriverStack();
    void* warm[1];
    backtrace(warm, 1);
    // A child that the program forks without a new program is another process, which this one's report leaves out.
    pthread_atfork(nullptr, nullptr, [] { g_bCounting = false; });
    g_bSites = std::getenv("COUNT_ALLOCATIONS_SITES") != nullptr;
    pthread_t reporter{};
    if (pthread_create(&reporter, nullptr, Report, nullptr) == 0) {
        pthread_setname_np(reporter, "CountAllocs");
        pthread_detach(reporter);
        g_bCounting = true;
    }
}

}  // namespace

extern "C" {
/// For a program to set its own test or report code aside, where that does work that the product does not.
[[gnu::visibility("default")]] void CountAllocationsAside(int aside) {
    t_aside = aside != 0;
}

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
    Count();
    return __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
    Count();
    void* const block = __libc_memalign(alignment, size);
    if (block == nullptr) {
        return ENOMEM;
    }
    *memory = block;
    return 0;
}

void* valloc(std::size_t size) {
    Count();
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}

void free(void* memory) {
    __libc_free(memory);
}
}
