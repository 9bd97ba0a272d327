#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Platform/Printing/CapabilitiesStore.h"
#include "PrintTicketTestSupport.h"

using namespace Platform::Printing;
using namespace Lumetra::Testing;

TEST(CapabilitiesStoreTest, KeepsTheFinalPairPerPrinter)
{
    const std::string printer = "Office/Printer: 2nd floor?";
    const auto folder = CapabilitiesStore::PrinterFolder(printer);
    EXPECT_EQ(folder, DataHome() / "Platform" / "printers" / "OfficePrinter 2nd floor");
    EXPECT_FALSE(CapabilitiesStore::Load(printer).has_value());

    // First use: the base pair is generated.
    int generated = 0;
    const auto generate = [&] {
        ++generated;
        BasePdc base;
        base.pdc = TicketFixture("a4-mono-laser-pdc.xml");
        base.pdr = TicketFixture("a4-mono-laser-pdr.xml");
        return base;
    };
    auto model = CapabilitiesStore::LoadCapabilities(printer, generate);
    EXPECT_EQ(generated, 1);
    EXPECT_NE(model->FindFeature({PskUri, "JobPageOrder"}), nullptr);

    // Once the final pair is stored it is used, and the generator is not called.
    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("final-pdr.xml"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "pdc.xml"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "pdr.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pdc.xml.tmp"));
    model = CapabilitiesStore::LoadCapabilities(printer, generate);
    EXPECT_EQ(generated, 1);
    EXPECT_NE(model->FindFeature({QvUri, "JobDuplexBooklet"}), nullptr);
    EXPECT_EQ(model->FindFeature({QvUri, "JobDuplexBooklet"})->DisplayName, "Booklet printing");

    // Saving again replaces the pair.
    CapabilitiesStore::Save(printer, TicketFixture("a4-mono-laser-pdc.xml"),
                            TicketFixture("a4-mono-laser-pdr.xml"));
    model = CapabilitiesStore::LoadCapabilities(printer, generate);
    EXPECT_EQ(model->FindFeature({QvUri, "JobDuplexBooklet"}), nullptr);

    // A damaged PDC counts as none; a missing PDR leaves the local names.
    WriteFile(folder / "pdc.xml", "<psf2:PrintDeviceCapabilities");
    EXPECT_FALSE(CapabilitiesStore::Load(printer).has_value());
    CapabilitiesStore::Save(printer, TicketFixture("final-pdc.xml"), TicketFixture("final-pdr.xml"));
    std::filesystem::remove(folder / "pdr.xml");
    const auto stored = CapabilitiesStore::Load(printer);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->pdr.has_value());
    EXPECT_EQ(CapabilitiesStore::LoadCapabilities(printer, generate)
                  ->FindFeature({PskUri, "PageMediaSize"})
                  ->DisplayName,
              "PageMediaSize");
}

TEST(CapabilitiesStoreTest, PrinterNamesStayInsideTheStore)
{
    EXPECT_THROW(CapabilitiesStore::PrinterFolder(".."), std::invalid_argument);
    EXPECT_THROW(CapabilitiesStore::PrinterFolder(""), std::invalid_argument);
    EXPECT_THROW(CapabilitiesStore::PrinterFolder("///"), std::invalid_argument);
    EXPECT_EQ(CapabilitiesStore::PrinterFolder("../x").filename(), "..x");
}
