// The entry points of liblumetra_ui.so (see UiModuleAbi.h).

#include "Lumetra/App/Shell/UiProgram.h"
#include "Lumetra/App/UiModule/UiModuleAbi.h"

extern "C" {

__attribute__((visibility("default"))) int LumetraRunUserInterface(int argc, char** argv)
{
    return Lumetra::App::RunUserInterface(argc, argv);
}
}
