// Two named threads make a known number of allocations through every entry point of the C library and of operator
// new, and then wait, alive, long enough for a report that has their names. A third sets its allocations aside.
#include <dlfcn.h>
#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

namespace {

/// Kept where the compiler must believe that it is read.
void* volatile g_pSink = nullptr;

/// Eight allocations each round.
void Allocate(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        void* block = std::malloc(10);
        g_pSink = block;
        std::free(block);
        block = std::calloc(3, 10);
        g_pSink = block;
        std::free(block);
        block = std::realloc(std::malloc(5), 500);
        g_pSink = block;
        std::free(block);
        if (posix_memalign(&block, 64, 100) == 0) {
            g_pSink = block;
            std::free(block);
        }
        block = std::aligned_alloc(64, 128);
        g_pSink = block;
        std::free(block);
        int* const number = new int(round);
        g_pSink = number;
        delete number;
        char* const aligned = new (std::align_val_t{128}) char[256];
        g_pSink = aligned;
        ::operator delete[](aligned, std::align_val_t{128});
    }
}

void SetAside(bool aside) {
    using Aside = void (*)(int);
    static const auto setAside = reinterpret_cast<Aside>(dlsym(RTLD_DEFAULT, "CountAllocationsAside"));
    if (setAside != nullptr) {
        setAside(aside ? 1 : 0);
    }
}

}  // namespace

int main() {
    // Each thread waits until the others have allocated too, so that none has ended before the report names it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    const auto run = [until](const char* name, int rounds, bool aside) {
        return std::thread([=] {
            pthread_setname_np(pthread_self(), name);
            SetAside(aside);
            Allocate(rounds);
            SetAside(false);
            std::this_thread::sleep_until(until);
        });
    };
    std::thread first = run("subject_first", 1000, false);
    std::thread second = run("subject_second", 2000, false);
    std::thread aside = run("subject_aside", 500, true);
    first.join();
    second.join();
    aside.join();
    // The counter writes its report once a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return 0;
}
