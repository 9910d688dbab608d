#include "rig/Host/VirtualDisplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace rig {

VirtualDisplay::VirtualDisplay() {
    // The server picks a free display number and writes it to this pipe when it is ready.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    const int readEnd = ends[0];
    const int writeEnd = ends[1];
    m_server.emplace(ProcessSettings{
        .command = {"Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0", "1360x768x24", "-nolisten", "tcp",
                    "-noreset"},
        .output = "/dev/null",
        .beforeExec = [writeEnd] { fcntl(writeEnd, F_SETFD, 0); },
    });
    close(writeEnd);

    std::string number;
    for (char digit = 0; read(readEnd, &digit, 1) == 1 && digit != '\n';) {
        number += digit;
    }
    close(readEnd);
    if (number.empty()) {
        throw std::runtime_error("the X server Xvfb did not start");
    }
    m_name = ":" + number;
}

}  // namespace rig
