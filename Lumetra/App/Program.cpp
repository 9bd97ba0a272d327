// The `lumetra` executable: one subcommand per role of the app. The user
// interface's subcommands share one entry; the platform's hosts add their rows
// beside them.

#include <iostream>
#include <string_view>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/Shell/UiProgram.h"

namespace {

struct Subcommand
{
    std::string_view Name;
    int (*Run)(int argc, char** argv);
};

constexpr Subcommand kSubcommands[] = {
    {"launch", Lumetra::App::RunUserInterface},
    {"settings", Lumetra::App::RunUserInterface},
    {"job-ui", Lumetra::App::RunUserInterface},
    {"info", Lumetra::App::RunUserInterface},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Lumetra::App::RunUserInterface(argc, argv);
    }
    const std::string_view name = argv[1];
    for (const auto& subcommand : kSubcommands) {
        if (subcommand.Name == name) {
            return subcommand.Run(argc, argv);
        }
    }
    std::cerr << "lumetra: unknown subcommand \"" << name << "\"\n" << Lumetra::App::UiUsage();
    return 2;
}
