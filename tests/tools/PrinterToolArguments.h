#pragma once

// The command line of the development tools that read a printer:
// PRINTER_URI [TIMEOUT_MS].

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace Lumetra::Tools {

// The timeout of argv[2] (5000 ms when not given); none, after a message on
// standard error, for a wrong command line.
inline std::optional<std::chrono::milliseconds> PrinterToolTimeout(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: " << argv[0] << " PRINTER_URI [TIMEOUT_MS]\n";
        return std::nullopt;
    }
    if (argc == 2) {
        return std::chrono::milliseconds{5000};
    }
    char* end = nullptr;
    const long value = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || value <= 0) {
        std::cerr << "not a timeout in milliseconds: " << argv[2] << "\n";
        return std::nullopt;
    }
    return std::chrono::milliseconds{value};
}

} // namespace Lumetra::Tools
