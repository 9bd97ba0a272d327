// The PIN in the print tickets an XPS package carries, masked for a dump: the
// masked package still reads as the same package, only the PIN's value is gone.
#include <gtest/gtest.h>

#include <map>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "common/SecurePrintPackage.h"

namespace {

namespace Xps = Lumetra::Testing::Xps;

const std::string kPin = "4711042";


TEST(SecretMaskPackageTest, TicketsLoseThePinAndEverythingElseStays)
{
    const std::string ticket = Lumetra::Testing::SecurePrintTicket(kPin);
    // The PIN's name and its value cut apart by the pieces of an interleaved part.
    const std::size_t cut = ticket.find(kPin) + 3;
    struct Case
    {
        const char* what;
        Xps::ZipBuilder package;
        const char* ticketPart;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"deflated job ticket", Xps::MinimalPackage("<Path Data=\"M 0,0 L 9,9\"/>"), "/Metadata/Job_PT.xml"});
    cases.back().package.Add("Metadata/Job_PT.xml", ticket);
    cases.push_back({"stored page ticket", Xps::MinimalPackage(""), "/Documents/1/Metadata/Page1_PT.xml"});
    cases.back().package.Add("Documents/1/Metadata/Page1_PT.xml", ticket, false);
    cases.push_back({"ticket in pieces", Xps::MinimalPackage(""), "/Metadata/Job_PT.xml"});
    cases.back().package.Add("Metadata/Job_PT.xml/[0].piece", ticket.substr(0, cut), false);
    cases.back().package.Add("Metadata/Job_PT.xml/[1].last.piece", ticket.substr(cut), false);

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string package = c.package.Build();
        const auto masked = Platform::MaskSecretsInPackage(package);
        ASSERT_TRUE(masked.has_value());
        EXPECT_EQ(masked->find(kPin), std::string::npos);
        auto before = Lumetra::Testing::PackageParts(package);
        auto after = Lumetra::Testing::PackageParts(*masked);
        ASSERT_EQ(after.size(), before.size());
        const std::string maskedTicket = after.at(c.ticketPart);
        EXPECT_EQ(maskedTicket.find(kPin), std::string::npos) << maskedTicket;
        EXPECT_NE(maskedTicket.find("psk11:JobPasscodeString"), std::string::npos) << maskedTicket;
        EXPECT_NE(maskedTicket.find("psk11:JobPasscode\""), std::string::npos) << maskedTicket;
        before.erase(c.ticketPart);
        after.erase(c.ticketPart);
        EXPECT_EQ(after, before);
    }
}

TEST(SecretMaskPackageTest, PackagesWithoutSecretsStayAsTheyAre)
{
    const std::string plain = Xps::MinimalPackage("<Path Data=\"M 0,0 L 9,9\"/>").Build();
    EXPECT_FALSE(Platform::MaskSecretsInPackage(plain).has_value());
    EXPECT_FALSE(Platform::MaskSecretsInPackage("not a package").has_value());
    EXPECT_FALSE(Platform::MaskSecretsInPackage("").has_value());
    // What cannot be read or parsed but names the PIN is not dumped at all.
    EXPECT_EQ(Platform::MaskSecretsInPackage("not a package " + Lumetra::Testing::SecurePrintTicket(kPin)), "");
    auto broken = Xps::MinimalPackage("");
    broken.Add("Metadata/Job_PT.xml", Lumetra::Testing::SecurePrintTicket(kPin).substr(0, Lumetra::Testing::SecurePrintTicket(kPin).size() - 5), false);
    const auto masked = Platform::MaskSecretsInPackage(broken.Build());
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->find(kPin), std::string::npos);
    EXPECT_EQ(Lumetra::Testing::PackageParts(*masked).at("/Metadata/Job_PT.xml"), "");
}

} // namespace
