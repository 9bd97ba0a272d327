/*
 * Tests IppPrintDevice over loopback connections, with two kinds of counterpart: a TestPrinter
 * started from an attribute profile, and a LoopbackServer that plays back prepared octets. The
 * profile tests compare kinds, values and order with what was declared, and check which requests a
 * kept answer can serve after the printer has stopped. The playback tests feed in broken, slow,
 * endless or overfull answers, some built octet by octet, and expect one exception type whose
 * message gives the URI and the reason. Printers and servers are locals of the test or loop pass,
 * so they must stay in scope until the last request to them has returned.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <tuple>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Ipp/IppPrintDevice.h"
#include "common/LoopbackServer.h"
#include "common/TestEnvironment.h"
#include "common/TestPrinter.h"

using namespace Platform::Ipp;
using Lumetra::Testing::LoopbackReply;
using Lumetra::Testing::LoopbackServer;
using Lumetra::Testing::ProfileTestName;
using Lumetra::Testing::TestPrinter;

namespace {

// The value syntax of an attribute file and the kind it arrives as.
const std::map<std::string, IppAttributeValueKind> kSyntaxKinds = {
    {"integer", IppAttributeValueKind::Integer},
    {"boolean", IppAttributeValueKind::Boolean},
    {"enum", IppAttributeValueKind::Enum},
    {"octetString", IppAttributeValueKind::OctetString},
    {"dateTime", IppAttributeValueKind::DateTime},
    {"resolution", IppAttributeValueKind::Resolution},
    {"rangeOfInteger", IppAttributeValueKind::RangeOfInteger},
    {"collection", IppAttributeValueKind::Collection},
    {"text", IppAttributeValueKind::TextWithoutLanguage},
    {"name", IppAttributeValueKind::NameWithoutLanguage},
    {"keyword", IppAttributeValueKind::Keyword},
    {"uri", IppAttributeValueKind::Uri},
    {"uriScheme", IppAttributeValueKind::UriSchema},
    {"charset", IppAttributeValueKind::Charset},
    {"naturalLanguage", IppAttributeValueKind::NaturalLanguage},
    {"mimeMediaType", IppAttributeValueKind::MimeMediaType},
};



// An HTTP chunk of the transfer coding "chunked".
std::string Chunk(const std::string& data)
{
    // Room for 13 hexadecimal digits, the CR LF and the terminating null, far more than the chunks
    // built here need.
    char size[16];
    // The size line is hexadecimal and counts the data only, not the CR LF after it: 2100 octets
    // give "834". The closing chunk of size zero is left out, so a body made of these chunks has
    // no end of its own.
    std::snprintf(size, sizeof(size), "%zx\r\n", data.size());
    return size + data + "\r\n";
}

// Asks the device for one attribute and expects the request to fail within
// the time, with an IppRequestError naming the device's URI and the reason.
void ExpectRequestError(const IppPrintDevice& device, const std::string& reason, std::chrono::milliseconds within)
{
    // The clock is read before the request and compared after the try block, so the time limit is
    // checked whether the request threw or returned. An exception of another type is not caught
    // here and fails the calling test.
    const auto start = std::chrono::steady_clock::now();
    try {
        device.GetPrinterAttributes({"copies-supported"});
        // Reached only if the request returned normally. ADD_FAILURE records the failure and
        // carries on, so the elapsed time is still reported.
        ADD_FAILURE() << "no error";
    } catch (const IppRequestError& e) {
        EXPECT_EQ(e.PrinterUri(), device.PrinterUri());
        EXPECT_NE(std::string(e.what()).find(device.PrinterUri()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, within);
}

// A loopback port on which nobody listens.
std::uint16_t ClosedPort()
{
    // The server is created just to obtain a port number. The return value is read before the
    // local server is destroyed, so callers get the number of a port that was in use a moment ago.
    LoopbackServer server("", true);
    return server.Port();
}

}  // namespace

// Every attribute an attribute file declares comes back from the printer, in the
// kind the file gives it.
class IppPrintDeviceProfileTest : public testing::TestWithParam<std::filesystem::path>
{
};

// Runs once per profile. All declared names go out in a single request, and the answer is then
// checked name by name against the declaration.
TEST_P(IppPrintDeviceProfileTest, FetchesDeclaredAttributesWithTheirKinds)
{
    const auto declared = Lumetra::Testing::ProfileAttributes(GetParam());
    // Without this an empty profile would pass, because the loops below would have nothing to
    // check.
    ASSERT_FALSE(declared.empty());
    std::vector<std::string> names;
    for (const auto& [name, syntax] : declared) {
        names.push_back(name);
    }
    TestPrinter printer(GetParam());
    const IppPrintDevice device(printer.Uri());
    // A device constructed without a name takes one derived from its address.
    EXPECT_EQ(device.PrinterName(), IppPrintDevice::AddressName(printer.Uri()));

    const auto attributes = device.GetPrinterAttributes(names);
    ASSERT_NE(attributes, nullptr);
    for (const auto& [name, syntax] : declared) {
        const IppAttributeValue* value = attributes->find(name);
        // ASSERT rather than EXPECT, because the pointer is dereferenced below. It leaves the test
        // at the first missing attribute.
        ASSERT_NE(value, nullptr) << name;
        const auto kind = kSyntaxKinds.find(syntax);
        // A syntax word absent from kSyntaxKinds fails the test instead of being skipped, so a new
        // syntax in a profile needs an entry in that map.
        ASSERT_NE(kind, kSyntaxKinds.end()) << "syntax " << syntax << " of " << name;
        // Compared as text so that a mismatch prints the names of both kinds.
        EXPECT_EQ(ToString(value->Kind()), ToString(kind->second)) << name;
        EXPECT_GT(value->Count(), 0U) << name;
    }
    // Only what was asked for (and what a printer always adds) comes back.
    EXPECT_LE(attributes->size(), names.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(Profiles, IppPrintDeviceProfileTest, testing::ValuesIn(TestPrinter::AllProfiles()), ProfileTestName);

// Checks concrete values of one profile, including negative numbers, nested collections and the
// order of values and members, which the test over all profiles does not look at.
TEST(IppPrintDevicePrinterTest, ReadsValuesAsTheProfileWritesThem)
{
    TestPrinter printer(TestPrinter::OwnProfile("letter-colour-laser"));
    // The device is a temporary that is gone after this statement, so the returned attributes have
    // to remain usable without it.
    const auto attributes = IppPrintDevice(printer.Uri())
                                .GetPrinterAttributes({"smi7316-brightness-supported",
                                                       "smi7316-document-position-adjustment-default",
                                                       "printer-resolution-supported", "copies-supported",
                                                       "job-constraints-supported", "no-such-attribute"});
    EXPECT_EQ(attributes->at("smi7316-brightness-supported").GetRangeOfIntegerArray(),
              (std::vector<IppIntegerRange>{{-5, 5}}));
    const auto& position = attributes->at("smi7316-document-position-adjustment-default").GetCollectionArray();
    ASSERT_EQ(position.size(), 1U);
    EXPECT_EQ(position[0].at("x-offset").GetIntegerArray(), std::vector<std::int32_t>{30});
    EXPECT_EQ(position[0].at("y-offset").GetIntegerArray(), std::vector<std::int32_t>{-30});
    // The comparison depends on order. The 600 by 1200 entry is the one that would reveal swapped
    // directions, since the other two are the same both ways.
    EXPECT_EQ(attributes->at("printer-resolution-supported").GetResolutionArray(),
              (std::vector<IppResolution>{{600, 600, IppResolutionUnit::DotsPerInch},
                                          {1200, 1200, IppResolutionUnit::DotsPerInch},
                                          {600, 1200, IppResolutionUnit::DotsPerInch}}));
    EXPECT_EQ(attributes->at("copies-supported").GetRangeOfIntegerArray(), (std::vector<IppIntegerRange>{{1, 9999}}));
    const auto& constraints = attributes->at("job-constraints-supported").GetCollectionArray();
    // Checked with ASSERT because the first element is read next.
    ASSERT_EQ(constraints.size(), 3U);
    std::vector<std::string> members;
    for (const auto& [name, value] : constraints[0]) {
        members.push_back(name);
    }
    // Members are collected by iteration and compared as a list, so this fixes their order as well
    // as their names.
    EXPECT_EQ(members, (std::vector<std::string>{"resolver-name", "sides", "media-col"}));
    // A requested attribute that the printer lacks is simply left out of the answer; it does not
    // make the request fail.
    EXPECT_FALSE(attributes->contains("no-such-attribute"));
}

// Failures: each is an IppRequestError naming the URI, within the time bound.
struct FailureCase
{
    // Label for SCOPED_TRACE, so a failure inside the shared check shows which case it belongs to.
    const char* Name;
    // The complete HTTP reply, status line and headers included; empty for the silent case.
    std::string Answer;
    // Passed on to LoopbackServer; true only for the case in which no answer comes.
    bool Silent;
    const char* Reason;  // a piece of the message
};

TEST(IppPrintDevicePrinterTest, AKeptAnswerServesRequestsForItsNamesOnly)
{
    TestPrinter printer(TestPrinter::OwnProfile("letter-colour-laser"));
    IppPrintDevice device(printer.Uri());
    const std::vector<std::string> names = {"media-supported", "printer-name", "copies-supported",
                                            "no-such-attribute"};
    const auto answer = device.GetPrinterAttributes(names);
    ASSERT_TRUE(answer->contains("printer-name"));
    ASSERT_TRUE(answer->contains("copies-supported"));
    std::vector<std::string> keptNames = names;
    keptNames.emplace_back("all"); // a group name is never answered from it
    // The names passed are those that were asked for, not those that came back. That is how the
    // device can tell that "no-such-attribute" is known to be absent and needs no new request.
    device.KeepAnswer(keptNames, answer);
    // Copied after KeepAnswer and before the printer stops, so the loop below shows that a copy
    // carries the kept answer with it.
    const IppPrintDevice copy = device;
    printer.Stop();

    // Its names, in the printer's order, the printer not asked again; a name it
    // was asked for but lacks stays absent.
    for (const IppPrintDevice* asked : std::vector<const IppPrintDevice*>{&device, &copy}) {
        const auto part = asked->GetPrinterAttributes({"copies-supported", "printer-name", "no-such-attribute"});
        // The expected order is taken from the full answer, not from the request, which
        // deliberately lists copies-supported before printer-name.
        std::vector<std::string> expected;
        for (const auto& [name, value] : *answer) {
            if (name == "copies-supported" || name == "printer-name") {
                expected.push_back(name);
                EXPECT_EQ(*part->find(name), value) << name;
            }
        }
        std::vector<std::string> got;
        for (const auto& [name, value] : *part) {
            got.push_back(name);
        }
        EXPECT_EQ(got, expected);
    }
    // Anything else goes to the printer, which is gone.
    for (const std::vector<std::string>& others :
         {std::vector<std::string>{"printer-name", "sides-supported"}, std::vector<std::string>{"all"},
          std::vector<std::string>{}}) {
        // One name outside the kept set is enough to send the whole request out, even though
        // printer-name alone could be served. The group name "all" and the empty list, which asks
        // for everything, are not served from the kept answer either.
        EXPECT_THROW(device.GetPrinterAttributes(others), IppRequestError) << testing::PrintToString(others);
    }
}

TEST(IppPrintDevicePrinterTest, BrokenPrintersFailWithTheirUri)
{
    // The truncated case keeps 30 octets. The printer-name record with its 12-octet name and
    // 7-octet value, together with the 8-octet header, a group tag and the end tag, already needs
    // 34, so the message is cut before its end.
    const std::vector<FailureCase> cases = {
        {"error status", LoopbackServer::HttpIppAnswer(Lumetra::Testing::IppResponseBytes(0x0406)), false,
         "client-error-not-found: printer says no"},
        {"truncated response",
         LoopbackServer::HttpIppAnswer(Lumetra::Testing::IppResponseBytes(0, {{"printer-name", IppAttributeValue::CreateNameWithoutLanguage("cut-off")}}).substr(0, 30), true),
         false, "no valid IPP response"},
        {"not IPP", LoopbackServer::HttpIppAnswer("this is not an IPP message at all"), false, "no valid IPP response"},
        {"HTTP error", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false,
         "no valid IPP response"},
        {"no answer", "", true, "no valid IPP response"},
        // Background requests never prompt for a password: without one in the
        // URI the request fails and says why.
        {"authentication",
         "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"printer\"\r\nContent-Length: 0\r\n\r\n",
         false, "asks for a user name and password (HTTP 401 Unauthorized)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new server for each case gives each its own address, and it is destroyed at the end of
        // the loop pass.
        LoopbackServer server(c.Answer, c.Silent);
        // The timeout is 1 second while the check allows 4, which leaves slack for the silent
        // case, where the timeout has to run out first.
        const IppPrintDevice device(server.Uri(), "broken", std::chrono::milliseconds(1000));
        ExpectRequestError(device, c.Reason, std::chrono::seconds(4));
    }
}

// A printer whose answer does not end, or ends only after a long time, holds a
// request no longer than its deadline and no further than the size bound; a
// redirect is not followed (libcups would ask the same address again forever).
TEST(IppPrintDevicePrinterTest, RequestsEndAtTheirDeadlineAndSizeBound)
{
    const std::string answer = LoopbackServer::HttpIppAnswer(Lumetra::Testing::IppResponseBytes(
        0, {{"printer-name", IppAttributeValue::CreateNameWithoutLanguage("slow")}}));
    // Index of the first body octet, just past the blank line that ends the headers. The trickled
    // body case adds 8 to it, so the fixed IPP header arrives at once and the attributes arrive
    // slowly.
    const std::size_t headerEnd = answer.find("\r\n\r\n") + 4;
    // An answer that goes on adding values to one attribute: the message
    // without its end tag, then one more value of that attribute after another.
    std::string endlessStart = Lumetra::Testing::IppResponseBytes(
        0, {{"media-supported", IppAttributeValue::CreateKeyword("iso_a4_210x297mm")}});
    // The end-of-attributes tag is the last octet of the message. With it gone, a reader has to
    // expect more records.
    endlessStart.pop_back();
    std::string moreValues;
    for (int i = 0; i < 100; ++i) {
        // The explicit length 5 is needed because the literal contains null octets. They are the
        // keyword tag 0x44, a name length of 0, which marks a further value of the preceding
        // attribute, and the value length 0x0010, the 16 characters of the media name. Each value
        // takes 21 octets, so the block has 2100.
        moreValues += std::string("\x44\x00\x00\x00\x10", 5) + "iso_a4_210x297mm";
    }
    const std::string okHead = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n";
    // 1,048,576 octets, 16 times the response bound set below.
    const std::size_t endlessBytes = 1 << 20;
    // In the trickled cases an octet arrives every 20 ms, so about 15 have arrived after 300 ms.
    // Each gap is far below the 1000 ms timeout, so a limit on single waits would not trigger;
    // only a deadline for the whole request ends these cases.
    const struct
    {
        const char* Name;
        LoopbackReply Reply;
        const char* Reason;  // a piece of the message
    } cases[] = {
        {"redirect to itself",
         {.Head = "HTTP/1.1 301 Moved Permanently\r\nLocation: /ipp/print\r\nContent-Length: 0\r\n\r\n"},
         "redirected to /ipp/print (HTTP 301 Moved Permanently); redirects are not followed"},
        {"headers a byte at a time",
         {.Trickled = answer, .Interval = std::chrono::milliseconds(20)},
         "no complete answer within 300 ms"},
        {"body a byte at a time",
         {.Head = answer.substr(0, headerEnd + 8),
          .Trickled = answer.substr(headerEnd + 8),
          .Interval = std::chrono::milliseconds(20)},
         "no complete answer within 300 ms"},
        {"endless chunked body",
         {.Head = okHead + "Transfer-Encoding: chunked\r\n\r\n" + Chunk(endlessStart),
          .Repeated = Chunk(moreValues),
          .RepeatedBytes = endlessBytes},
         "answer is larger than 65536 bytes"},
        {"announced length past the bound",
         {.Head = okHead + "Content-Length: " + std::to_string(endlessBytes) + "\r\n\r\n" + endlessStart,
          .Repeated = moreValues,
          .RepeatedBytes = endlessBytes},
         "answer is larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackServer server(c.Reply);
        IppPrintDevice device(server.Uri(), "broken", std::chrono::milliseconds(1000));
        // Shorter than the 1000 ms timeout given to the constructor. The time allowed to
        // ExpectRequestError equals that timeout, so a request ended by the timeout instead of the
        // deadline would come too late and with a different reason.
        device.SetRequestDeadline(std::chrono::milliseconds(300));
        // This is the 65536 that the expected messages quote.
        device.SetMaxResponseBytes(64 * 1024);
        ExpectRequestError(device, c.Reason, std::chrono::milliseconds(1000));
        // A single connection shows that the device neither followed the redirect nor tried again
        // after the failure.
        EXPECT_EQ(server.Connections(), 1);
    }
}

// The octets of a successful answer whose printer group holds the records
// (tag, name, value) in this order.
std::string AnswerOf(const std::vector<std::tuple<std::uint8_t, std::string, std::string>>& records)
{
    // Version 2.0, status 0x0000, request id 1, then tag 0x01, which opens the operation group.
    // The length 9 is given because the literal contains null octets.
    std::string octets("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9);
    // Appends one record: tag, two-octet name length, name, two-octet value length, value, with
    // the high octet first. The natural language record becomes 48 00 1B, its 27-character name,
    // 00 02, "en". Lengths must stay below 65536, as higher bits are dropped.
    auto put = [&](std::uint8_t tag, const std::string& name, const std::string& value) {
        octets += static_cast<char>(tag);
        octets += static_cast<char>(name.size() >> 8);
        octets += static_cast<char>(name.size() & 0xff);
        octets += name;
        octets += static_cast<char>(value.size() >> 8);
        octets += static_cast<char>(value.size() & 0xff);
        octets += value;
    };
    // IPP requires the charset first and the natural language second in the operation group.
    put(0x47, "attributes-charset", "utf-8");
    put(0x48, "attributes-natural-language", "en");
    // Tag 0x04 closes the operation group by opening the printer group; tag 0x03 at the end closes
    // the message.
    octets += '\x04';
    for (const auto& [tag, name, value] : records) {
        put(tag, name, value);
    }
    octets += '\x03';
    return octets;
}

// An answer of very many attributes is refused before libcups reads it (its
// reading grows faster than the count: 700,000 names took minutes); the
// bound counts collection members too, and an answer at the bound is read.
TEST(IppPrintDevicePrinterTest, AnswersPastTheAttributeBoundAreRefused)
{
    const std::size_t bound = IppPrintDevice::MaxAnswerAttributes;
    // The two attributes of the operation group count as well.
    auto names = [](std::size_t count) {
        // Each record gets a different name, so every one is an attribute of its own and not a
        // further value of the one before.
        std::vector<std::tuple<std::uint8_t, std::string, std::string>> records;
        for (std::size_t i = 0; i < count; ++i) {
            records.emplace_back(0x44, "x-" + std::to_string(i), "k");
        }
        return records;
    };
    auto members = [](std::size_t count) {
        // A collection is a flat run of records: 0x34 opens it under its name, then each member
        // has a 0x4a record carrying the member name as its value, followed by a record with the
        // member's value, and 0x37 closes it. Two members therefore take six records.
        std::vector<std::tuple<std::uint8_t, std::string, std::string>> records = {{0x34, "x-collection", ""}};
        for (std::size_t i = 0; i < count; ++i) {
            records.emplace_back(0x4a, "", "m-" + std::to_string(i));
            records.emplace_back(0x44, "", "k");
        }
        records.emplace_back(0x37, "", "");
        return records;
    };
    // With the two operation attributes added, bound - 1 names make bound + 1 and are refused,
    // while bound - 2 names make exactly the bound and are read. The collection case has just
    // three attributes outside the collection, so it is refused only if members are counted.
    const struct
    {
        const char* Name;
        std::string Answer;
        bool Refused;
    } cases[] = {
        {"700,000 names", AnswerOf(names(700000)), true},
        {"one name past the bound", AnswerOf(names(bound - 1)), true},
        {"at the bound", AnswerOf(names(bound - 2)), false},
        {"collection members past the bound", AnswerOf(members(bound)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Keeps the size bound from being the cause of a refusal. A record such as x-699999 takes
        // 14 octets, so 700,000 of them stay below 9.8 million.
        ASSERT_LE(c.Answer.size(), IppPrintDevice::DefaultMaxResponseBytes);
        LoopbackServer server(LoopbackServer::HttpIppAnswer(c.Answer));
        const IppPrintDevice device(server.Uri(), "crowded");
        if (c.Refused) {
            ExpectRequestError(device, "the answer has more than " + std::to_string(bound) + " attributes",
                               std::chrono::seconds(30));
        } else {
            // An empty list asks for everything. The two operation attributes count towards the
            // bound but are not part of the returned set, hence bound - 2.
            EXPECT_EQ(device.GetPrinterAttributes({})->size(), bound - 2);
        }
    }
}

TEST(IppPrintDevicePrinterTest, UnreachableAndInvalidAddressesFailQuickly)
{
    const std::string refused = "ipp://127.0.0.1:" + std::to_string(ClosedPort()) + "/ipp/print";
    // The .invalid domain is reserved and does not resolve. Its expected text stops after the
    // default IPP port 631, so the wording of the resolver's error does not matter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {refused, "cannot connect to 127.0.0.1:" + refused.substr(16, refused.find('/', 16) - 16) +
                      " (connection refused)"},
        {"ipp://no-such-host.invalid/ipp/print", "cannot connect to no-such-host.invalid:631"},
        {"not a uri", "not a valid printer URI"},
        {"ftp://127.0.0.1/printer", "unsupported URI scheme \"ftp\""},
        {"file:///etc/passwd", "unsupported URI scheme \"file\""},
    };
    for (const auto& [uri, reason] : cases) {
        SCOPED_TRACE(uri);
        const auto start = std::chrono::steady_clock::now();
        try {
            // Construction and request share the try block, so the test accepts the error from
            // either of them.
            IppPrintDevice(uri).GetPrinterAttributes({});
            ADD_FAILURE() << "no error";
        } catch (const IppRequestError& e) {
            EXPECT_NE(std::string(e.what()).find(uri), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
        // These failures have to be noticed directly, not by waiting until the default timeout has
        // run out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, IppPrintDevice::DefaultTimeout);
    }
}

// A printer whose connection queue is full never completes the connection: the
// request gives up after the timeout.
TEST(IppPrintDevicePrinterTest, ConnectionNeverAcceptedTimesOut)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port stays zero, so bind picks a free one. The later getsockname call overwrites this
    // structure with the chosen port, which the clients and the URI then use.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // A backlog of 0 keeps the queue as short as the system allows, and accept is not called, so
    // connections that enter the queue stay there.
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    std::vector<int> waiting;
    // Four clients fill the queue before the device tries. They are non-blocking because a connect
    // that finds the queue full would otherwise hold up the test itself; their results are
    // ignored, since some are expected to stay pending.
    for (int i = 0; i < 4; ++i) {
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(client, F_SETFL, O_NONBLOCK);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        // The descriptors stay open until the request is over; closing them earlier could make
        // room in the queue.
        waiting.push_back(client);
    }
    const std::string uri = "ipp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ipp/print";

    const auto start = std::chrono::steady_clock::now();
    try {
        IppPrintDevice(uri, "", std::chrono::milliseconds(1000)).GetPrinterAttributes({"copies-default"});
        ADD_FAILURE() << "no error";
    } catch (const IppRequestError& e) {
        EXPECT_NE(std::string(e.what()).find(uri), std::string::npos) << e.what();
        // The text distinguishes a timed-out connection from a refused one, which would also raise
        // IppRequestError.
        EXPECT_NE(std::string(e.what()).find("within 1000 ms"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    for (const int fd : waiting) {
        ::close(fd);
    }
    ::close(listener);
}
