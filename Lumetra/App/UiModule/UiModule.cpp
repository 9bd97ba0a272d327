// The entry points of liblumetra_ui.so (see UiModuleAbi.h).

#include <string>

#include "Lumetra/App/Activation.h"
#include "Lumetra/App/Shell/UiProgram.h"
#include "Lumetra/App/UiModule/UiModuleAbi.h"

extern "C" {

__attribute__((visibility("default"))) int LumetraRunUserInterface(int argc, char** argv)
{
    return Lumetra::App::RunUserInterface(argc, argv);
}

__attribute__((visibility("default"))) const char* LumetraUiUsage()
{
    static const std::string usage(Lumetra::App::UiUsage());
    return usage.c_str();
}
}
