// The PIN in the print tickets an XPS package carries, masked for a dump: the
// masked package still reads as the same package, only the PIN's value is gone.
#include <gtest/gtest.h>

#include <map>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Xps/XpsPackageGenerator.h"
#include "Platform/Xps/ZipReader.h"

namespace {

namespace Xps = Lumetra::Testing::Xps;

const std::string kPin = "4711042";

std::string TicketWithPin()
{
    return "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk11=\"http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1\">"
           "<psf:Feature name=\"psk11:JobPasscode\"><psf:Option name=\"psk:On\"/></psf:Feature>"
           "<psf:ParameterInit name=\"psk11:JobPasscodeString\"><psf:Value xsi:type=\"xsd:string\">" +
           kPin + "</psf:Value></psf:ParameterInit></psf:PrintTicket>";
}

// Every part of a package, by name.
std::map<std::string, std::string> Parts(const std::string& package)
{
    Platform::Xps::Detail::ZipReader reader(
        Platform::Xps::MemorySource(Platform::Xps::MakeBytes(package.data(), package.size())),
        Platform::Xps::ReadLimits{});
    std::map<std::string, std::string> parts;
    for (const auto& name : reader.PartNames()) {
        const auto bytes = reader.Read(name);
        parts[name.Str()] = std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }
    return parts;
}

TEST(SecretMaskPackageTest, TicketsLoseThePinAndEverythingElseStays)
{
    const std::string ticket = TicketWithPin();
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
        auto before = Parts(package);
        auto after = Parts(*masked);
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
    // What cannot be read or parsed but names the PIN is not dumped at all.
    EXPECT_EQ(Platform::MaskSecretsInPackage("not a package " + TicketWithPin()), "");
    auto broken = Xps::MinimalPackage("");
    broken.Add("Metadata/Job_PT.xml", TicketWithPin().substr(0, TicketWithPin().size() - 5), false);
    const auto masked = Platform::MaskSecretsInPackage(broken.Build());
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->find(kPin), std::string::npos);
    EXPECT_EQ(Parts(*masked).at("/Metadata/Job_PT.xml"), "");
}

} // namespace
