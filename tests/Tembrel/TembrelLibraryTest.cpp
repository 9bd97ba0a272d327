// libtembrel.so as its users load it: every symbol resolves at load time, the
// class MatrixTransfer is exported and the engine's inner pieces are not.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Loads the built shared library with dlopen and looks up mangled C++ names in it: one list has to
// be found, the other has to be absent. The handle is owned for the length of the test body, so
// each lookup runs while the library is still loaded.
struct LibraryCloser
{
    // unique_ptr skips its deleter for a null pointer, so a failed dlopen never reaches dlclose.
    void operator()(void* handle) const { dlclose(handle); }
};

TEST(TembrelLibrary, ExportsMatrixTransferAndNothingElse)
{
    const std::filesystem::path library =
        std::filesystem::path(LUMETRA_BINARY_DIR) / "Tembrel" / "libtembrel.so";
    ASSERT_TRUE(std::filesystem::exists(library)) << library << " is not built";
    // RTLD_NOW makes an unresolved function fail here, with dlerror naming it, instead of at its
    // first call.
    const std::unique_ptr<void, LibraryCloser> handle(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(handle, nullptr) << dlerror();

    // Mangled names carry name lengths, constness and parameter types: in
    // "_ZNK7Tembrel14MatrixTransfer9IsBookletEv" K is const, 9 the length of IsBooklet and v an
    // empty parameter list. Changing a signature means changing its string.
    const char* exported[] = {
        "_ZN7Tembrel14MatrixTransferC1Ev",
        "_ZN7Tembrel14MatrixTransferD1Ev",
        "_ZN7Tembrel14MatrixTransfer13SetXPSFactoryERKSt10shared_ptrIN8Platform3Xps7FactoryEE",
        "_ZN7Tembrel14MatrixTransfer16SetXpsEditOptionERKNS_13XpsEditOptionE",
        "_ZNK7Tembrel14MatrixTransfer9IsBookletEv",
        "_ZNK7Tembrel14MatrixTransfer8IsLayoutEv",
        "_ZNK7Tembrel14MatrixTransfer8IsPosterEv",
        "_ZNK7Tembrel14MatrixTransfer14GetNUpAreaInfoEj",
        "_ZNK7Tembrel14MatrixTransfer18GetBookletPagePairEj",
        "_ZN7Tembrel14MatrixTransfer37ConvertWaterMarkInterfaceToEidtorDataERKNS_17WaterMarkSettingsE",
        "_ZN7Tembrel14MatrixTransfer40ConvertHeaderFooterInterfaceToEidtorDataERKNS_20HeaderFooterSettingsE",
    };
    for (const char* symbol : exported) {
        EXPECT_NE(dlsym(handle.get(), symbol), nullptr) << symbol << " is not exported";
    }
    // Keep these in step with the real signatures, since a misspelt name is absent too.
    const char* internal[] = {
        "_ZN7Tembrel17BuildLayoutMatrixERKNS_15LayoutPlacementEN8Platform3Xps4SizeE",
        "_ZN7Tembrel18CutOutMarkSegmentsEN8Platform3Xps4RectE",
    };
    for (const char* symbol : internal) {
        EXPECT_EQ(dlsym(handle.get(), symbol), nullptr) << symbol << " is exported";
    }
}

} // namespace
