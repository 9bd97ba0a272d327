// Every test process gets a data folder of its own, so that tests never see the
// user's data nor each other's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Lumetra::Testing::TemporaryFolder dataHome("lumetra-data");
    ::setenv("LUMETRA_DATA_HOME", dataHome.Path().c_str(), 1);
    ::setenv("LUMETRA_PACKAGE_DIR", LUMETRA_SOURCE_TREE_PACKAGE_DIR, 0);
    return RUN_ALL_TESTS();
}
