#include <gtest/gtest.h>

#include <string>

#include "Platform/Diagnostics/SecretMask.h"
#include "Platform/Xml/XmlDocument.h"

namespace {

constexpr const char* Psf = "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
constexpr const char* Psf2 = "http://schemas.microsoft.com/windows/2013/12/printing/printschemaframework2";
constexpr const char* Psk11 = "http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11";

} // namespace

TEST(SecretMaskTest, NamesAndValues)
{
    struct Case
    {
        const char* name;
        bool secret;
    };
    const Case cases[] = {
        {"JobPasscodeString", true},
        {"psk11:JobPasscodeString", true},
        {"{http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11}JobPasscodeString",
         true},
        {"job-password", true},
        {"JobPasscode", false}, // the on/off feature, no secret
        {"job-password-supported", false},
        {"job-password-encryption", false},
        {"jobpasscodestring", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::IsSecretName(c.name), c.secret) << c.name;
    }
    // Whether a PIN is set shows; neither its digits nor its length do.
    EXPECT_EQ(Platform::MaskSecret(""), "");
    EXPECT_EQ(Platform::MaskSecret("1"), Platform::MaskSecret("12345678901234"));
    EXPECT_EQ(Platform::MaskSecret("1234").find('1'), std::string::npos);
    EXPECT_FALSE(Platform::MaskSecret("1234").empty());
    EXPECT_EQ(Platform::LoggedValue("psk11:JobPasscodeString", "4711"), Platform::MaskSecret("4711"));
    EXPECT_EQ(Platform::LoggedValue("psk:JobCopiesAllDocuments", "4711"), "4711");
}

TEST(SecretMaskTest, DocumentsKeepTheirShapeAndLoseTheSecrets)
{
    const std::string ns =
        std::string(" xmlns:psf=\"") + Psf + "\" xmlns:psf2=\"" + Psf2 + "\" xmlns:p=\"" + Psk11 + "\"";
    struct Case
    {
        const char* title;
        std::string xml;
        std::string expected; // the masked document's markup, without the declaration
    };
    const std::string mask = Platform::MaskSecret("x");
    const Case cases[] = {
        {"ticket initializer, any prefix",
         "<psf:PrintTicket" + ns +
             "><psf:ParameterInit name=\"p:JobPasscodeString\"><psf:Value>4711</psf:Value>"
             "</psf:ParameterInit><psf:ParameterInit "
             "name=\"p:Other\"><psf:Value>4711</psf:Value></psf:ParameterInit>"
             "</psf:PrintTicket>",
         "<psf:PrintTicket" + ns + "><psf:ParameterInit name=\"p:JobPasscodeString\"><psf:Value>" + mask +
             "</psf:Value></psf:ParameterInit><psf:ParameterInit name=\"p:Other\"><psf:Value>4711</psf:Value>"
             "</psf:ParameterInit></psf:PrintTicket>"},
        {"empty PIN stays empty",
         "<psf:PrintTicket" + ns +
             "><psf:ParameterInit name=\"p:JobPasscodeString\"><psf:Value/>"
             "</psf:ParameterInit></psf:PrintTicket>",
         "<psf:PrintTicket" + ns +
             "><psf:ParameterInit name=\"p:JobPasscodeString\"><psf:Value/>"
             "</psf:ParameterInit></psf:PrintTicket>"},
        {"definitions stay readable",
         "<psf2:PrintDeviceCapabilities" + ns +
             "><p:JobPasscodeString psf2:psftype=\"ParameterDef\">"
             "<psf:MaxLength>4</psf:MaxLength></p:JobPasscodeString><psf:ParameterDef "
             "name=\"p:JobPasscodeString\">"
             "<psf:Property name=\"psf:MaxLength\"><psf:Value>4</psf:Value></psf:Property></psf:ParameterDef>"
             "</psf2:PrintDeviceCapabilities>",
         "<psf2:PrintDeviceCapabilities" + ns +
             "><p:JobPasscodeString psf2:psftype=\"ParameterDef\">"
             "<psf:MaxLength>4</psf:MaxLength></p:JobPasscodeString><psf:ParameterDef "
             "name=\"p:JobPasscodeString\">"
             "<psf:Property name=\"psf:MaxLength\"><psf:Value>4</psf:Value></psf:Property></psf:ParameterDef>"
             "</psf2:PrintDeviceCapabilities>"},
        {"attribute record and element",
         "<list><r><_key>job-password</_key><_value><s>4711</s><s>9</s></_value></r>"
         "<r><_key>job-name</_key><_value><s>4711</s></_value></r><job-password>4711</job-password></list>",
         "<list><r><_key>job-password</_key><_value><s>" + mask + "</s><s>" + mask +
             "</s></_value></r>"
             "<r><_key>job-name</_key><_value><s>4711</s></_value></r><job-password>" +
             mask + "</job-password></list>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Platform::Xml::XmlDocument document = Platform::Xml::XmlDocument::Parse(c.xml);
        Platform::MaskSecrets(document);
        EXPECT_EQ(document.DocumentElement().GetXml(), c.expected);
    }
}

// The password of a printer URI's user information is masked wherever the URI
// is shown; the user name, host, port and path stay readable.
TEST(SecretMaskTest, PrinterUrisLoseTheirPassword)
{
    const std::string mask = Platform::MaskSecret("x");
    const struct
    {
        std::string uri;
        std::string shown;
    } cases[] = {
        {"ipp://user:secret@127.0.0.1:631/ipp/print", "ipp://user:" + mask + "@127.0.0.1:631/ipp/print"},
        {"ipps://user:secret@printer.example", "ipps://user:" + mask + "@printer.example"},
        {"http://user:sec%40ret@[::1]:8631/ipp/print?x=1",
         "http://user:" + mask + "@[::1]:8631/ipp/print?x=1"},
        {"ipp://us%3Aer:se:cr:et@host/ipp", "ipp://us%3Aer:" + mask + "@host/ipp"},
        {"ipp://user:p@ss@host/ipp", "ipp://user:" + mask + "@host/ipp"},
        {"ipp://user:secret@", "ipp://user:" + mask + "@"},
        {"ftp://user:secret@127.0.0.1/x", "ftp://user:" + mask + "@127.0.0.1/x"},
        // Nothing secret: unchanged.
        {"ipp://user@host/ipp/print", "ipp://user@host/ipp/print"},
        {"ipp://user:@host/ipp/print", "ipp://user:@host/ipp/print"},
        {"ipp://127.0.0.1:631/ipp/print", "ipp://127.0.0.1:631/ipp/print"},
        {"ipp://host:631/printers/team@office:2", "ipp://host:631/printers/team@office:2"},
        {"ipp://host/p?who=a:b@c", "ipp://host/p?who=a:b@c"},
        {"printer", "printer"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(Platform::MaskUriPassword(c.uri), c.shown);
        EXPECT_EQ(Platform::MaskUriPassword(c.shown), c.shown);
    }
}
