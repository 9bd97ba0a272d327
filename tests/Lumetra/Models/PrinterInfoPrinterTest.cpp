#include <gtest/gtest.h>

#include "Lumetra/Models/PrinterInfo.h"
#include "Platform/Ipp/IppPrintDevice.h"
#include "Tasks/Shared/MappedFileUtil.h"
#include "common/TestPrinter.h"

namespace Lumetra::Models {
namespace {

class PrinterInfoPrinterTest : public Lumetra::Testing::TestPrinterSuite<PrinterInfoPrinterTest>
{
public:
    static std::filesystem::path ProfilePath()
    {
        return Lumetra::Testing::TestPrinter::OwnProfile("photo-inkjet-borderless");
    }
};

TEST_F(PrinterInfoPrinterTest, WithoutAnInformationFileTheModelNameComesFromThePrinterAndIsSaved)
{
    const std::string name = "Photo: Inkjet";
    ASSERT_TRUE(Tasks::Shared::MappedFileUtil::IsNotExistInformationFile(name));
    auto& info = PrinterInfo::GetInstance();
    info.Reset();
    info.SetInstance(std::make_shared<Platform::Ipp::IppPrintDevice>(Printer().Uri(), name));

    ASSERT_TRUE(info.Informations());
    EXPECT_EQ(info.Informations()->ModelName, "Test Photo Inkjet");
    EXPECT_EQ(info.Informations()->UpdatePDC, -1);
    EXPECT_EQ(info.GetModelNameForParameter(), "test photo inkjet");
    EXPECT_FALSE(Tasks::Shared::MappedFileUtil::IsNotExistInformationFile(name));

    // A later process reads the saved record instead of asking the printer.
    info.Reset();
    info.SetInstance(std::make_shared<Platform::Ipp::IppPrintDevice>("ipp://127.0.0.1:9/ipp/print", name));
    ASSERT_TRUE(info.Informations());
    EXPECT_EQ(info.Informations()->ModelName, "Test Photo Inkjet");
    info.Reset();
}

}  // namespace
}  // namespace Lumetra::Models
