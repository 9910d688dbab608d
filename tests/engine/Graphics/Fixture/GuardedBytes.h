// Memory that ends right where a page that cannot be read begins, so that a read past its end stops the test.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <stdexcept>

namespace test {

class GuardedBytes {
public:
    /// At most a page.
    explicit GuardedBytes(std::size_t size) : m_uiPage(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        m_pPages = mmap(nullptr, 2 * m_uiPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m_pPages == MAP_FAILED || size > m_uiPage ||
            mprotect(static_cast<std::uint8_t*>(m_pPages) + m_uiPage, m_uiPage, PROT_NONE) != 0) {
            throw std::runtime_error("no guarded memory");
        }
        m_bytes = {static_cast<std::uint8_t*>(m_pPages) + m_uiPage - size, size};
    }

    ~GuardedBytes() { munmap(m_pPages, 2 * m_uiPage); }

    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::span<std::uint8_t> Bytes() const { return m_bytes; }

private:
    std::size_t m_uiPage;
    void* m_pPages = nullptr;
    std::span<std::uint8_t> m_bytes;
};

}  // namespace test
