/*
 * These tests drive the printer accessor through its public activation path and pin what callers
 * may rely on. The first group loads the library, asks it for classes by name and checks where the
 * library path comes from. The fixture then gives each test a data home of its own, a printer
 * folder and a fresh accessor, and its helpers unwrap the out-parameters. The accessor holds one
 * open printer as state: opening sets it, listing reads its stored forms, closing drops it, and
 * the error code tells how the last listing went.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Dorrow/DorrowAbi.h"
#include "Platform/Printing/CapabilitiesStore.h"
#include "Platform/Printing/PrinterFormsStore.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "Tasks/Shared/ScopedDataHome.h"
#include "common/TestEnvironment.h"

using Dorrow::IActivationFactory;
using Dorrow::IInspectable;
using Dorrow::IPrinterAccessor;
using Dorrow::IStringVector;
using Dorrow::Ref;
using Tasks::Shared::DorrowActivation;
using testing::ElementsAre;
using testing::IsEmpty;
namespace SystemError = Dorrow::SystemError;

TEST(DorrowActivationTest, LoadsTheLibraryAndMakesThePrinterAccessorByName)
{
    Ref<IActivationFactory> factory;
    ASSERT_EQ(DorrowActivation::GetActivationFactory("Dorrow.PrinterAccessor", factory), Dorrow::S_OK);
    ASSERT_TRUE(factory);
    EXPECT_STREQ(factory->GetRuntimeClassName(), "Dorrow.PrinterAccessor");

    Ref<IInspectable> instance;
    ASSERT_EQ(factory->ActivateInstance(instance.Put()), Dorrow::S_OK);
    EXPECT_STREQ(instance->GetRuntimeClassName(), "Dorrow.PrinterAccessor");
    Ref<IPrinterAccessor> accessor;
    EXPECT_EQ(instance.As(accessor), Dorrow::S_OK);
    EXPECT_TRUE(accessor);
    Ref<IStringVector> notAList;
    // Asking for an interface the object lacks must fail and also leave the reference empty, so a
    // caller may test either one.
    EXPECT_EQ(instance.As(notAList), Dorrow::E_NOINTERFACE);
    EXPECT_FALSE(notAList);

    EXPECT_TRUE(DorrowActivation::ActivateInstance<IPrinterAccessor>("Dorrow.PrinterAccessor"));
}

TEST(DorrowActivationTest, OtherClassNamesAreNotAvailable)
{
    // Besides other class names, the list holds near misses: wrong case, a trailing space and a
    // missing last letter. Each must be refused, so the lookup has to compare whole names exactly.
    const char* const names[] = {
        "Dorrow.XpsPageWrapper",
        "Dorrow.XpsDataProvider",
        "Dorrow.XpsCopyCollate",
        "dorrow.printeraccessor",
        "Dorrow.PrinterAccessor ",
        "Dorrow.PrinterAccesso",
        "",
    };
    for (const char* name : names) {
        Ref<IActivationFactory> factory;
        EXPECT_EQ(DorrowActivation::GetActivationFactory(name, factory), Dorrow::CLASS_E_CLASSNOTAVAILABLE)
            << '"' << name << '"';
        EXPECT_FALSE(factory) << '"' << name << '"';
    }
    EXPECT_EQ(static_cast<uint32_t>(Dorrow::CLASS_E_CLASSNOTAVAILABLE), 0x80040111u);
    try {
        DorrowActivation::ActivateInstance<IPrinterAccessor>("Dorrow.XpsPageWrapper");
        // Reached only when nothing was thrown; without it a successful activation would let the
        // test pass unnoticed.
        ADD_FAILURE() << "made a class that is not activatable";
    } catch (const Tasks::Shared::DorrowError& error) {
        EXPECT_EQ(error.Code(), Dorrow::CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_STREQ(error.what(),
                     "activating Dorrow.XpsPageWrapper failed: a class the library does not make: "
                     "Dorrow.XpsPageWrapper (0x80040111)");
    }
}

TEST(DorrowActivationTest, LibraryPathComesFromTheEnvironmentElseTheBuild)
{
    const char* saved = std::getenv("LUMETRA_DORROW_LIBRARY");
    ::setenv("LUMETRA_DORROW_LIBRARY", "/opt/lumetra/lib/libdorrow.so", 1);
    EXPECT_EQ(DorrowActivation::LibraryPath(), "/opt/lumetra/lib/libdorrow.so");
    ::setenv("LUMETRA_DORROW_LIBRARY", "", 1);
    const std::filesystem::path fallback = DorrowActivation::LibraryPath();
    EXPECT_EQ(fallback.filename(), "libdorrow.so");
    // Checking the file as well as its name catches a fallback path that looks right but points
    // nowhere.
    EXPECT_TRUE(std::filesystem::is_regular_file(fallback)) << fallback;
    if (saved != nullptr) {
        ::setenv("LUMETRA_DORROW_LIBRARY", saved, 1);
    } else {
        ::unsetenv("LUMETRA_DORROW_LIBRARY");
    }
}

namespace {

class PrinterAccessorTest : public testing::Test
{
  protected:
    static constexpr const char* Printer = "Front Desk";

    void SetUp() override
    {
        // The folder alone makes the printer known: opening succeeds even before any forms are
        // stored in it.
        std::filesystem::create_directories(Platform::Printing::CapabilitiesStore::PrinterFolder(Printer));
        m_accessor = DorrowActivation::ActivateInstance<IPrinterAccessor>("Dorrow.PrinterAccessor");
    }

    static void StoreForms(const std::vector<std::string>& names)
    {
        Platform::Printing::PrinterFormsStore::Open(Printer)->ReplaceAll(names);
    }

    // OpenPrinter answers twice. Its return value is S_OK even for an unknown printer, and the
    // outcome of the open is in the status, which this returns.
    int32_t Open(const char* printer)
    {
        // Starts at a value that is not ERROR_SUCCESS, so a call that leaves the status unwritten
        // cannot pass for a successful open.
        int32_t status = -1;
        EXPECT_EQ(m_accessor->OpenPrinter(printer, &status), Dorrow::S_OK);
        return status;
    }

    std::vector<std::string> Enum()
    {
        Ref<IStringVector> list;
        EXPECT_EQ(m_accessor->EnumPrinter(list.Put()), Dorrow::S_OK);
        // A missing list becomes one odd entry, so a test expecting an empty list fails instead of
        // dereferencing null.
        return list ? DorrowActivation::ToStrings(*list.Get()) : std::vector<std::string>{"(no list)"};
    }

    int32_t ErrorCode()
    {
        int32_t code = -1;
        EXPECT_EQ(m_accessor->GetErrorCode(&code), Dorrow::S_OK);
        return code;
    }

    // Counts the process's open descriptors through Linux's /proc. The iterator's own descriptor
    // is counted too, but equally in every call, so compare two counts rather than reading one by
    // itself.
    static size_t OpenDescriptors()
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                 std::filesystem::directory_iterator()));
    }

    // Declared before the accessor, so it is destroyed after it, and the data home outlasts any
    // printer the accessor still holds open.
    Lumetra::Testing::ScopedDataHome m_home;
    Ref<IPrinterAccessor> m_accessor;
};

} // namespace

TEST_F(PrinterAccessorTest, ListsTheFormsInTheirStoredOrder)
{
    StoreForms({"Postcard", "A4", "Étiquette 50x30"});
    EXPECT_EQ(ErrorCode(), SystemError::ERROR_SUCCESS);
    ASSERT_EQ(Open(Printer), SystemError::ERROR_SUCCESS);
    EXPECT_THAT(Enum(), ElementsAre("Postcard", "A4", "Étiquette 50x30"));
    EXPECT_EQ(m_accessor->ClosePrinter(), Dorrow::S_OK);
    EXPECT_EQ(m_accessor->ClosePrinter(), Dorrow::S_OK) << "a second close does nothing";
    EXPECT_EQ(ErrorCode(), SystemError::ERROR_SUCCESS);

    EXPECT_THAT(Enum(), IsEmpty()) << "nothing to list once closed";
    // The code comes from the listing just above: closing twice left ERROR_SUCCESS in place.
    EXPECT_EQ(ErrorCode(), SystemError::ERROR_INVALID_HANDLE);
}

TEST_F(PrinterAccessorTest, UnknownPrinterDoesNotOpen)
{
    for (const char* name : {"Unknown Printer", "", ".."}) {
        EXPECT_EQ(Open(name), SystemError::ERROR_INVALID_PRINTER_NAME) << '"' << name << '"';
        // Closing after a failed open is harmless, and the listing that follows still hands back a
        // list, an empty one.
        EXPECT_EQ(m_accessor->ClosePrinter(), Dorrow::S_OK);
        EXPECT_THAT(Enum(), IsEmpty());
    }
    EXPECT_EQ(Open(nullptr), SystemError::ERROR_INVALID_PRINTER_NAME);
    // A null out-pointer, unlike a bad printer name, is reported by the return value itself.
    EXPECT_EQ(m_accessor->OpenPrinter(Printer, nullptr), Dorrow::E_POINTER);
    EXPECT_EQ(m_accessor->EnumPrinter(nullptr), Dorrow::E_POINTER);
}

TEST_F(PrinterAccessorTest, EmptyOrDamagedFormsListAsNothingWithTheReason)
{
    ASSERT_EQ(Open(Printer), SystemError::ERROR_SUCCESS);
    EXPECT_THAT(Enum(), IsEmpty()) << "no forms stored yet";
    EXPECT_EQ(ErrorCode(), SystemError::ERROR_SUCCESS);

    // The file is written while the printer is open, and the next listing already sees it, so
    // forms are read at listing time and not at opening. The bytes FF and FE cannot occur in
    // UTF-8; they spoil the whole list, and the good "A4" line is not returned either.
    Lumetra::Testing::WriteFile(Platform::Printing::CapabilitiesStore::PrinterFolder(Printer) / "forms.txt",
                                "A4\n\xFF\xFE\n");
    EXPECT_THAT(Enum(), IsEmpty());
    EXPECT_EQ(ErrorCode(), SystemError::ERROR_INVALID_DATA);
}

// Every open printer holds its folder open; an accessor that is opened again
// or destroyed without ClosePrinter must not leave the earlier one open.
TEST_F(PrinterAccessorTest, ReopeningOrDestroyingReleasesTheOpenPrinter)
{
    const size_t before = OpenDescriptors();
    ASSERT_EQ(Open(Printer), SystemError::ERROR_SUCCESS);
    const size_t whileOpen = OpenDescriptors();
    EXPECT_GT(whileOpen, before);
    // If reopening kept the earlier folder open, three rounds would leave three descriptors more
    // than whileOpen.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Open(Printer), SystemError::ERROR_SUCCESS);
    }
    EXPECT_EQ(OpenDescriptors(), whileOpen);
    // The failed open also gives up the printer that was open before it, hence the count falls
    // back to before.
    EXPECT_EQ(Open("Unknown Printer"), SystemError::ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(OpenDescriptors(), before) << "a failed open leaves nothing open";

    ASSERT_EQ(Open(Printer), SystemError::ERROR_SUCCESS);
    // Drops the only reference, which destroys the accessor without a ClosePrinter call.
    m_accessor.Reset();
    EXPECT_EQ(OpenDescriptors(), before);
}
