// Secure print: the PIN feature and parameter patched into a base PDC, the
// ticket's PIN turned into "job-password-encryption" and "job-password", and
// the PIN kept out of logs and dumps.

#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tasks/Features/SecurePrintList.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/ScopedDataHome.h"

namespace {

using namespace Lumetra::Testing::Features;
using Tasks::SecurePrintList;
using V = IppAttributeValue;
using Strings = std::vector<std::string>;

// Ends in a blank because Select joins it with Declarations() into one namespace string, and the
// two declarations must stay apart.
const std::string kPsk11 = "xmlns:psk11='" + Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1 + "' ";

// Builds the attributes that stand for the printer's answer. A nullopt leaves
// "job-password-supported" out altogether, which the tests keep apart from an attribute that is
// present without a value and from one that is 0.
IppAttributeMap Printer(const std::optional<V>& passwordLength,
                        const Strings& encryptions = {"none", "sha2-256"})
{
    IppAttributeMap attributes{
        {"media-supported", V::CreateKeywordArray({"iso_a4_210x297mm"})},
        {"media-default", V::CreateKeyword("iso_a4_210x297mm")},
        {"job-password-encryption-supported", V::CreateKeywordArray(encryptions)},
    };
    if (passwordLength.has_value()) {
        attributes.insert_or_assign("job-password-supported", *passwordLength);
    }
    return attributes;
}

// BasePdc already puts both PIN nodes in when the attributes offer a PIN, so Update usually meets
// existing nodes here and has to leave one of each, not add a second pair.
PatchedPdc Patched(const IppAttributeMap& attributes)
{
    PatchedPdc documents = BasePdc(attributes);
    SecurePrintList(attributes, LogName::NOTOUTPUT).Update(documents.pdc);
    return documents;
}

// Flattens the matched nodes to "name=value" strings, so that one comparison covers names, values
// and document order. The value is psf2:default where the node has it, otherwise the inner text:
// an option gives "psk:Off=true", a property gives "psf:MaxLength=8", and an empty element ends in
// "=".
Strings Select(const PatchedPdc& documents, const std::string& xpath)
{
    Strings found;
    for (const XmlNode& node : documents.pdc.SelectNodesNS(xpath, kPsk11 + Declarations())) {
        found.push_back(
            node.NodeName() + "=" +
            (node.HasAttribute("psf2:default") ? node.GetAttribute("psf2:default") : node.InnerText()));
    }
    return found;
}

// The expected children of JobPasscodeString in document order. Minimum and maximum are the same
// number, so a printer length of 8 gives "psf:MaxLength=8" and "psf:MinLength=8".
Strings PinParameter(int length)
{
    const std::string n = std::to_string(length);
    return {"psf:DataType=xsd:string", "psf:UnitType=numeric", "psf:MaxLength=" + n,
            "psf:MinLength=" + n,      "psf:DefaultValue=",    "psf:Mandatory=psk:Conditional"};
}

// Runs each printer through both Update and GetItemList, because the PDC and the list of choices
// have to agree on whether secure print is offered and with which length.
TEST(SecurePrintListTest, PinLengthOfThePrinterAndOffAsDefault)
{
    struct Case
    {
        const char* Name;
        std::optional<V> Length;
        int Expected; // 0: no secure print
    };
    const Case cases[] = {
        {"length 8", V::CreateInteger(8), 8},
        {"no value: 4 digits", V::CreateIntegerArray({}), 4},
        {"attribute missing", std::nullopt, 0},
        // 0 is the printer saying that it takes no job password.
        {"length 0", V::CreateInteger(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const IppAttributeMap printer = Printer(c.Length);
        const PatchedPdc documents = Patched(printer);
        // Without secure print the item list is empty; it does not keep a lone Off entry. The PDC
        // is searched at any depth, so a leftover node anywhere fails the case.
        if (c.Expected == 0) {
            EXPECT_TRUE(Select(documents, "//psk11:JobPasscode | //psk11:JobPasscodeString").empty());
            EXPECT_TRUE(SecurePrintList(printer, LogName::NOTOUTPUT).GetItemList().empty());
            continue;
        }
        EXPECT_EQ(Select(documents, "/*/psk11:JobPasscode/*"), (Strings{"psk:Off=true", "psk:On=false"}));
        // The type predicate is part of the path: a node of another psftype selects nothing, and
        // the comparison with the six expected children fails.
        EXPECT_EQ(Select(documents, "/*/psk11:JobPasscodeString[@psf2:psftype='ParameterDef']/*"),
                  PinParameter(c.Expected));
        // The two paths above look only directly below the root. This count goes through the whole
        // document and catches a copy nested elsewhere.
        EXPECT_EQ(Select(documents, "//psk11:JobPasscode | //psk11:JobPasscodeString").size(), 2u);
        const auto items = SecurePrintList(printer, LogName::NOTOUTPUT).GetItemList();
        // Fatal, because the lines below index both items.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].PinNum, 0);
        EXPECT_TRUE(items[0].IsDefault);
        // PinNum tells the two choices apart: Off carries 0 and On carries the PIN length, so a
        // printer without a value gives 0 and 4.
        EXPECT_EQ(items[1].PinNum, c.Expected);
        EXPECT_FALSE(items[1].IsDefault);
    }
}

// Takes one document through three states in order: both nodes present, both removed, both created
// again. Each step starts from what the step before left, so the order of the calls matters.
TEST(SecurePrintListTest, SystemsFeatureIsRemovedOrCreated)
{
    // A PDC that offers the PIN for a printer whose attributes no longer do.
    const IppAttributeMap offered = Printer(V::CreateInteger(6));
    PatchedPdc documents = BasePdc(offered);
    // Proves that there is something to remove; otherwise the check after Update could pass on a
    // document that never had the nodes.
    ASSERT_EQ(Select(documents, "//psk11:JobPasscode | //psk11:JobPasscodeString").size(), 2u);
    SecurePrintList(Printer(std::nullopt), LogName::NOTOUTPUT).Update(documents.pdc);
    EXPECT_TRUE(Select(documents, "//psk11:JobPasscode | //psk11:JobPasscodeString").empty());

    // A PDC without them gets both, created, and writing twice leaves each once.
    SecurePrintList list(offered, LogName::NOTOUTPUT);
    list.Update(documents.pdc);
    // The second run meets the nodes the first one created. A duplicate would make the lists below
    // twice as long, since Select returns the children of each matching node.
    list.Update(documents.pdc);
    EXPECT_EQ(Select(documents, "/*/psk11:JobPasscode[@psf2:psftype='Feature']/*"),
              (Strings{"psk:Off=true", "psk:On=false"}));
    EXPECT_EQ(Select(documents, "/*/psk11:JobPasscodeString[@psf2:psftype='ParameterDef']/*"),
              PinParameter(6));
}

// Builds the content of a ticket with the chosen option. A nullopt PIN leaves the ParameterInit
// out, while "" writes one with an empty value; the two lead to different errors. Each element
// declares psk11 itself, so the text also works inside a root that lacks the prefix. The PIN goes
// in unescaped and must hold no markup characters.
std::string PinTicket(const std::string& option, const std::optional<std::string>& pin)
{
    std::string content = "<psf:Feature name='psk11:JobPasscode' xmlns:psk11='" +
                          Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1 + "'><psf:Option name='psk:" + option +
                          "'/></psf:Feature>";
    if (pin.has_value()) {
        content += "<psf:ParameterInit name='psk11:JobPasscodeString' xmlns:psk11='" +
                   Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1 + "'><psf:Value xsi:type='xsd:string'>" + *pin +
                   "</psf:Value></psf:ParameterInit>";
    }
    return content;
}

// Two lower-case digits for each byte, the high half first: the character '1' is 0x31 and becomes
// "31", so the PIN 1234 reads "31323334".
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Hashes the bytes of the text alone, without a terminating zero, and gives 64 hex digits for the
// 32 bytes. The expected digest is computed here directly with OpenSSL, not taken from
// SecurePrintList.
std::string Sha256Hex(const std::string& text)
{
    std::vector<std::uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return Hex(digest);
}

// "job-password-encryption=<keyword> job-password=<hex>", or "none".
std::string Describe(const std::vector<Tasks::JobAttribute>& attributes)
{
    if (attributes.empty()) {
        return "none";
    }
    std::string text;
    // The order of the attributes is part of the text, so the encryption has to come before the
    // password. The "octets:" prefix makes a password sent as another kind fail, and at(0) throws
    // on an attribute without a value.
    for (const auto& [name, value] : attributes) {
        text += (text.empty() ? "" : " ") + name + "=";
        text += value.Kind() == Platform::Ipp::IppAttributeValueKind::OctetString
                    ? "octets:" + Hex(value.GetOctetStringArray().at(0))
                    : value.GetKeywordArray().at(0);
    }
    return text;
}

// Follows a ticket through both calls: the answer of IsSecurePrint is handed to
// GetCustomJobAttribute, which turns the PIN into the two job attributes.
TEST(SecurePrintListTest, TicketPinBecomesTheJobPassword)
{
    const std::string plain1234 =
        "job-password-encryption=none job-password=octets:" + Hex({'1', '2', '3', '4'});
    const std::string digest1234 =
        "job-password-encryption=sha2-256 job-password=octets:" + Sha256Hex("1234");
    struct Case
    {
        const char* Name;
        std::string Ticket;
        Strings Encryptions;
        bool Secure;
        std::string Expected;
        // The option the ticket must still show after IsSecurePrint has read it; nullptr means
        // that the ticket has no such feature.
        const char* SelectedAfter;
    };
    // The encryption list decides the form of the PIN. With "sha2-256" anywhere in the list the
    // digest is sent; {"none", "md5"} gives "none" and the PIN's own bytes, as md5 is passed over.
    // A PIN shorter than the printer's length is sent as typed, without padding.
    const Case cases[] = {
        {"digest", PinTicket("On", "1234"), {"none", "sha2-256"}, true, digest1234, "On"},
        {"plain to a printer without a digest",
         PinTicket("On", "1234"),
         {"none", "md5"},
         true,
         plain1234,
         "On"},
        {"plain, none only", PinTicket("On", "1234"), {"none"}, true, plain1234, "On"},
        // The digest wherever the printer lists it, never the PIN in the clear.
        {"digest listed after another",
         PinTicket("On", "1234"),
         {"none", "md5", "sha2-256"},
         true,
         digest1234,
         "On"},
        {"shorter than the printer's length",
         PinTicket("On", "007"),
         {"none"},
         true,
         "job-password-encryption=none job-password=octets:" + Hex({'0', '0', '7'}),
         "On"},
        {"Off", PinTicket("Off", "1234"), {"none", "sha2-256"}, false, "none", "Off"},
        {"no feature", "", {"none", "sha2-256"}, false, "none", nullptr},
    };
    // One PDC serves all cases, because they differ only in the encryptions, and those reach the
    // code through the attributes given to GetCustomJobAttribute.
    const IppAttributeMap offered = Printer(V::CreateInteger(4));
    const PatchedPdc documents = Patched(offered);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto ticket = Ticket(documents, c.Ticket);
        const bool secure = SecurePrintList::IsSecurePrint(ticket);
        EXPECT_EQ(secure, c.Secure);
        const auto feature = ticket.GetFeature("JobPasscode", Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1);
        if (c.SelectedAfter == nullptr) {
            EXPECT_EQ(feature, nullptr);
        } else {
            ASSERT_NE(feature, nullptr);
            EXPECT_EQ(feature->GetSelectedOption()->Name(), c.SelectedAfter);
        }
        const IppAttributeMap printer = Printer(V::CreateInteger(4), c.Encryptions);
        // When secure is false the result is empty and reads "none", even for the "Off" ticket,
        // which does carry a PIN.
        EXPECT_EQ(Describe(SecurePrintList::GetCustomJobAttribute(ticket, printer, secure)), c.Expected);
    }
}

// A job that asks for secure print with a PIN that cannot hold it fails with
// a clear error and no job password; it is never switched to an unheld print.
// The error names the fault, never the PIN.
TEST(SecurePrintListTest, APinThatCannotHoldTheJobFailsItInsteadOfPrintingUnheld)
{
    struct Case
    {
        const char* Name;
        std::optional<std::string> Pin;
        // The beginning of the expected message; the part that says the job is not printed is
        // checked separately.
        const char* Error;
    };
    const Case cases[] = {
        {"no PIN", std::nullopt, "Secure print: the job has no PIN"},
        {"empty", "", "Secure print: the PIN is empty"},
        {"a letter", "12a4", "Secure print: the PIN may hold only the digits 0 to 9"},
        {"a blank", "12 4", "Secure print: the PIN may hold only the digits 0 to 9"},
        {"a sign", "-123", "Secure print: the PIN may hold only the digits 0 to 9"},
        {"one digit too long", "12345",
         "Secure print: the PIN is longer than the 4 digits the printer takes"},
        {"a million digits", std::string(1'000'000, '7'),
         "Secure print: the PIN is longer than the 4 digits the printer takes"},
    };
    const IppAttributeMap printer = Printer(V::CreateInteger(4));
    const PatchedPdc documents = Patched(printer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto ticket = Ticket(documents, PinTicket("On", c.Pin));
        // Stays in place if nothing is thrown, and then fails both message checks below.
        std::string error = "no error";
        std::vector<Tasks::JobAttribute> sent;
        // Covers both calls, since either may refuse the PIN. After a throw the assignment has not
        // happened, so sent is still empty.
        try {
            // As the job-attribute writer asks.
            sent = SecurePrintList::GetCustomJobAttribute(ticket, printer,
                                                          SecurePrintList::IsSecurePrint(ticket));
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        // rfind with position 0 matches only at the start of the message, so this is a "starts
        // with" check.
        EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
        EXPECT_NE(error.find("the job is not printed"), std::string::npos) << error;
        // An empty PIN is skipped because find locates "" at position 0 of any text, which would
        // fail the check for every message.
        if (c.Pin.has_value() && c.Pin->size() > 1) {
            EXPECT_EQ(error.find(*c.Pin), std::string::npos) << error;
        }
        EXPECT_TRUE(sent.empty());
        const auto feature = ticket.GetFeature("JobPasscode", Tasks::PrintSchema::PRINT_TICKET_SCHEMA_V1);
        ASSERT_NE(feature, nullptr);
        // The ticket must still ask for secure print after the failure; a switch to Off would let
        // a later step print the job unheld.
        EXPECT_EQ(feature->GetSelectedOption()->Name(), "On");
    }

    // A printer that does not say how long a PIN it takes cannot be trusted to
    // hold the job; one whose attribute has no value takes 4 digits.
    auto ticket = Ticket(documents, PinTicket("On", "1234"));
    // Passing true goes round IsSecurePrint, so GetCustomJobAttribute has to notice the missing
    // length on its own.
    EXPECT_THROW(SecurePrintList::GetCustomJobAttribute(ticket, Printer(std::nullopt), true),
                 std::runtime_error);
    IppAttributeMap noValue = printer;
    // Replaces the 4 in the copied attributes by an empty value. The limit is then the default of
    // 4 digits: 1234 gives its two attributes and 12345 throws.
    noValue.insert_or_assign("job-password-supported", V::CreateIntegerArray({}));
    EXPECT_EQ(SecurePrintList::GetCustomJobAttribute(ticket, noValue, true).size(), 2u);
    auto five = Ticket(documents, PinTicket("On", "12345"));
    EXPECT_THROW(SecurePrintList::GetCustomJobAttribute(five, noValue, true), std::runtime_error);
}

TEST(SecurePrintListTest, MissingEncryptionOrPinIsAnErrorNotAClearPassword)
{
    const PatchedPdc documents = Patched(Printer(V::CreateInteger(4)));
    IppAttributeMap withoutEncryption = Printer(V::CreateInteger(4));
    // A missing list must not be read as {"none"}, since that would send the PIN in plain form.
    withoutEncryption.erase("job-password-encryption-supported");
    auto ticket = Ticket(documents, PinTicket("On", "1234"));
    EXPECT_THROW(SecurePrintList::GetCustomJobAttribute(ticket, withoutEncryption, true), std::runtime_error);
    auto noPin = Ticket(documents, PinTicket("On", std::nullopt));
    EXPECT_THROW(SecurePrintList::GetCustomJobAttribute(noPin, Printer(V::CreateInteger(4)), true),
                 std::runtime_error);
}

TEST(SecurePrintListTest, DefaultsAndValidationAttributes)
{
    EXPECT_EQ(SecurePrintList::GetDefaultOption(), "Off");
    EXPECT_EQ(SecurePrintList::GetDefaultValue(), "");
    // Starts with one of the names already in the list: it must keep its place and not be
    // repeated, with the other two added behind it.
    Strings names{"job-password-encryption-supported"};
    EXPECT_EQ(SecurePrintList::GetUseIppAttributes(names),
              (Strings{"job-password-encryption-supported", "job-password-supported",
                       "job-password-repertoire-supported"}));
}

// Reads in binary mode so that the searches see the bytes as written. A file that cannot be opened
// gives an empty text, so a search for something absent proves nothing unless another check shows
// that there is content.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The PIN is written neither to the printing log nor to the dump of the job's
// attributes; a wrong PIN's log record does not show it either.
TEST(SecurePrintListTest, PinNeverReachesTheLogOrTheAttributeDump)
{
    Lumetra::Testing::ScopedDataHome home;
    auto& logger = Tasks::Shared::DebugUtil::GetInstance();
    // The logger is shared by the whole process, so its levels are kept here and put back once the
    // logging is done.
    const auto saved = logger.LogLevelList();
    auto levels = saved;
    levels[LogName::PRINTING] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    levels[LogName::PRINTATTRIBUTE] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    levels[LogName::PRINTTICKET] = Tasks::Shared::LogLevel::EXPORT_LOGFILE;
    logger.SetLogLevelList(levels);
    const std::filesystem::path logFile = logger.GetLogFilePath(LogName::PRINTING);
    // The path of this category is used as a folder, which receives a file for each dump.
    const std::filesystem::path logFolder = logger.GetLogFilePath(LogName::PRINTATTRIBUTE);
    std::filesystem::create_directories(logFolder);

    // Ten digits, so that a chance match with a time or a number in the logs is unlikely; the
    // printer below therefore takes a length of 10.
    const std::string pin = "8642097531";
    // With "none" as the only encryption the PIN's own bytes end up in job-password. With a digest
    // neither the PIN nor its hex form would be in the attributes, and the dump check would prove
    // little.
    const PatchedPdc documents = Patched(Printer(V::CreateInteger(10), {"none"}));
    auto ticket = Ticket(documents, PinTicket("On", pin));
    const auto sent = SecurePrintList::GetCustomJobAttribute(ticket, Printer(V::CreateInteger(10), {"none"}),
                                                             SecurePrintList::IsSecurePrint(ticket));
    ASSERT_EQ(sent.size(), 2u);
    IppAttributeMap jobAttributes;
    for (const auto& [name, value] : sent) {
        jobAttributes.emplace(name, value);
    }
    logger.WriteXmlLogs(LogName::PRINTATTRIBUTE, "SecurePrintJob", &jobAttributes);
    logger.WriteXmlLogs(LogName::PRINTTICKET, "SecurePrintTicket",
                        "<psf:PrintTicket xmlns:psf='" + Tasks::PrintSchema::PRINT_TICKET_FLAMEWORK +
                            "' xmlns:psk='" + Tasks::PrintSchema::PRINT_TICKET_SCHEMA + "' xmlns:xsi='" +
                            Tasks::PrintSchema::XMLSCHEMA_INSTANCE + "'>" + PinTicket("On", pin) +
                            "</psf:PrintTicket>");
    auto wrong = Ticket(documents, PinTicket("On", pin + "x"));
    try {
        // This call alone has to throw; GetCustomJobAttribute is not reached with the wrong PIN.
        SecurePrintList::IsSecurePrint(wrong);
        ADD_FAILURE() << "a PIN with a letter is taken";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).find(pin), std::string::npos) << error.what();
    }
    logger.SetLogLevelList(saved);

    const std::string log = ReadText(logFile);
    // This search and the next show that the log was written, so that the missing PIN below is not
    // just the result of an empty file.
    EXPECT_NE(log.find("SecurePrintList.GetCustomJobAttribute"), std::string::npos) << logFile;
    EXPECT_NE(log.find("NotPinAll"), std::string::npos);
    EXPECT_EQ(log.find(pin), std::string::npos);
    int dumps = 0;
    if (std::filesystem::exists(logFolder)) {
        for (const auto& entry : std::filesystem::directory_iterator(logFolder)) {
            // Counts just the files that carry the names given to WriteXmlLogs above, as the
            // folder may hold others.
            if (entry.path().filename().string().find("SecurePrint") == std::string::npos) {
                continue;
            }
            ++dumps;
            const std::string dump = ReadText(entry.path());
            // The name of the password attribute or PIN parameter must be there, which shows that
            // the dump reached the sensitive entry.
            EXPECT_TRUE(dump.find("job-password") != std::string::npos ||
                        dump.find("JobPasscodeString") != std::string::npos)
                << dump;
            EXPECT_EQ(dump.find(pin), std::string::npos) << dump;
            // The bytes could also appear as hex: 8642 would read "38363432", which the plain
            // search misses.
            EXPECT_EQ(dump.find(Hex(std::vector<std::uint8_t>(pin.begin(), pin.end()))), std::string::npos)
                << dump;
        }
    }
    EXPECT_EQ(dumps, 2); // the job's attributes and its ticket
}

} // namespace
