/*
 * Sets up print tickets with chosen duplex, booklet, orientation, binding, N-up and poster
 * options, and checks which option changes the validator proposes. The validator only returns a
 * list and leaves the ticket alone; applying the list is the caller's step, played here by a
 * helper. Each case is validated twice, before and after applying, so that the proposals must
 * settle in one round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketTestSupport.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Shared/DuplexBookletValidateUtil.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"

using namespace Tasks::Shared;
using namespace Lumetra::Testing;
using Platform::Printing::WorkflowPrintTicket;

namespace {

// Picks an option by name, or by "#" and its display name when the option has no name, as with the
// N-up counts: "#2" is two pages per sheet. It returns void because ASSERT_NE and FAIL leave with
// a plain return.
void Select(const std::shared_ptr<WorkflowPrintTicket>& ticket, const char* feature, const char* uri,
            const std::string& option)
{
    auto f = ticket->GetFeature(feature, uri);
    ASSERT_NE(f, nullptr) << feature;
    for (const auto& candidate : f->Options()) {
        const std::string name =
            candidate->Name().empty() ? "#" + candidate->DisplayName() : candidate->Name();
        if (name == option) {
            f->SetSelectedOption(candidate);
            return;
        }
    }
    FAIL() << feature << " has no option " << option;
}

// Turns the changes into one comparable line in list order, such as "JobDuplexBooklet=None,
// PagePoster=SheetsPerPage1"; no changes give an empty string. It also checks the namespace of
// each change on the way.
std::string Describe(const std::vector<ValidateFeatureOption>& changes)
{
    std::string text;
    for (const ValidateFeatureOption& change : changes) {
        if (!text.empty()) {
            text += ", ";
        }
        const std::string option = change.ChangedOption->Name().empty()
                                       ? "#" + change.ChangedOption->DisplayName()
                                       : change.ChangedOption->Name();
        text += change.FeatureNodeName + "=" + option;
        // rfind with position 0 is a prefix test. It takes in JobDuplexBookletBindType as well as
        // JobDuplexBooklet, and both belong to QvUri; other features belong to PskUri.
        EXPECT_EQ(change.XmlNamespace,
                  change.FeatureNodeName.rfind("JobDuplexBooklet", 0) == 0 ? QvUri : PskUri);
    }
    return text;
}

// Finds each feature by the name and namespace stored in the change, and skips one that the ticket
// does not hold.
void Apply(const std::shared_ptr<WorkflowPrintTicket>& ticket,
           const std::vector<ValidateFeatureOption>& changes)
{
    for (const ValidateFeatureOption& change : changes) {
        if (auto feature = ticket->GetFeature(change.FeatureNodeName, change.XmlNamespace)) {
            feature->SetSelectedOption(change.ChangedOption);
        }
    }
}

} // namespace

// Each row selects six options and names the changes expected from them. The order within the
// expected text counts, as the booklet change comes before N-up, poster and binding.
TEST(DuplexBookletValidateUtilTest, DecisionTable)
{
    struct Case
    {
        const char* duplex;  // psk:JobDuplexAllDocumentsContiguously
        const char* booklet; // qvpsk:JobDuplexBooklet
        const char* orientation;
        const char* bindType;
        const char* nup; // "#1", "#2", "#4"
        const char* poster;
        const char* expected;
    };
    // On a portrait page left and right are long-edge bindings, top and bottom short-edge ones;
    // landscape swaps them. A binding on the wrong edge moves to its partner, left with top and
    // right with bottom: TwoSidedLongEdge with BindBottom on portrait gives BindRight. With "#2"
    // the sides swap again, so BindLeft then fits TwoSidedShortEdge and becomes BindTop under
    // TwoSidedLongEdge.
    const Case cases[] = {
        // The table before the bind-type step, with a binding that fits.
        {"OneSided", "None", "Portrait", "BindLeft", "#1", "SheetsPerPage1", ""},
        {"OneSided", "Duplex", "Portrait", "BindLeft", "#1", "SheetsPerPage1", "JobDuplexBooklet=None"},
        {"OneSided", "Booklet", "Portrait", "BindLeft", "#2", "SheetsPerPage4",
         "JobDuplexBooklet=None, JobNUpAllDocumentsContiguously=#1, PagePoster=SheetsPerPage1"},
        {"TwoSidedLongEdge", "None", "Portrait", "BindLeft", "#1", "SheetsPerPage1",
         "JobDuplexBooklet=Duplex"},
        {"TwoSidedLongEdge", "Duplex", "Portrait", "BindLeft", "#1", "SheetsPerPage1", ""},
        {"TwoSidedLongEdge", "Booklet", "Portrait", "Booklet", "#1", "SheetsPerPage1",
         "JobDuplexBooklet=Duplex, JobNUpAllDocumentsContiguously=#1, PagePoster=SheetsPerPage1, "
         "JobDuplexBookletBindType=BindLeft"},
        {"TwoSidedLongEdge", "Booklet", "Landscape", "Booklet", "#4", "SheetsPerPage1",
         "JobDuplexBooklet=Duplex, JobNUpAllDocumentsContiguously=#1, PagePoster=SheetsPerPage1, "
         "JobDuplexBookletBindType=BindTop"},
        {"TwoSidedShortEdge", "None", "Portrait", "BindTop", "#1", "SheetsPerPage1",
         "JobDuplexBooklet=Duplex"},
        {"TwoSidedShortEdge", "Duplex", "Portrait", "BindTop", "#1", "SheetsPerPage1", ""},
        {"TwoSidedShortEdge", "Booklet", "Portrait", "BindLeft", "#2", "SheetsPerPage4", ""},
        // The binding edge follows the duplex edge.
        {"TwoSidedShortEdge", "Duplex", "Portrait", "BindLeft", "#1", "SheetsPerPage1",
         "JobDuplexBookletBindType=BindTop"},
        {"TwoSidedShortEdge", "Duplex", "Portrait", "BindRight", "#1", "SheetsPerPage1",
         "JobDuplexBookletBindType=BindBottom"},
        {"TwoSidedLongEdge", "Duplex", "Portrait", "BindBottom", "#1", "SheetsPerPage1",
         "JobDuplexBookletBindType=BindRight"},
        {"TwoSidedLongEdge", "Duplex", "Landscape", "BindLeft", "#1", "SheetsPerPage1",
         "JobDuplexBookletBindType=BindTop"},
        // 2-in-1 turns the page: a long-edge binding counts as short-edge.
        {"TwoSidedShortEdge", "Duplex", "Portrait", "BindLeft", "#2", "SheetsPerPage1", ""},
        {"TwoSidedLongEdge", "Duplex", "Portrait", "BindLeft", "#2", "SheetsPerPage1",
         "JobDuplexBookletBindType=BindTop"},
        {"TwoSidedLongEdge", "None", "Landscape", "BindTop", "#1", "SheetsPerPage1",
         "JobDuplexBooklet=Duplex"},
        {"TwoSidedLongEdge", "None", "Portrait", "BindTop", "#1", "SheetsPerPage1",
         "JobDuplexBooklet=Duplex, JobDuplexBookletBindType=BindLeft"},
        // Booklet bindings are not corrected here.
        {"TwoSidedLongEdge", "Duplex", "Portrait", "Booklet", "#1", "SheetsPerPage1", ""},
        {"TwoSidedShortEdge", "Duplex", "Landscape", "BookletReverseFlip", "#1", "SheetsPerPage1", ""},
    };
    const auto model = TicketModel("final");
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share one test body.
        SCOPED_TRACE(std::string(c.duplex) + "/" + c.booklet + "/" + c.orientation + "/" + c.bindType + "/" +
                     c.nup + "/" + c.poster);
        // A new ticket for each row, so no selection carries over from the row before.
        auto ticket = Platform::Printing::CreateDefaultTicket(model);
        Select(ticket, "JobDuplexAllDocumentsContiguously", PskUri, c.duplex);
        Select(ticket, "JobDuplexBooklet", QvUri, c.booklet);
        Select(ticket, "PageOrientation", PskUri, c.orientation);
        Select(ticket, "JobDuplexBookletBindType", QvUri, c.bindType);
        Select(ticket, "JobNUpAllDocumentsContiguously", PskUri, c.nup);
        Select(ticket, "PagePoster", PskUri, c.poster);
        // Serialized after the selections, so the later comparison covers only what the validator
        // does.
        const std::string before = Platform::Printing::SerializeTicket(*ticket);

        const std::vector<ValidateFeatureOption> changes =
            DuplexBookletValidateUtil::ValidateDuplexBooklet(ticket);
        EXPECT_EQ(Describe(changes), c.expected);
        EXPECT_EQ(Platform::Printing::SerializeTicket(*ticket), before); // the ticket is not changed

        // Once applied, the choices agree.
        Apply(ticket, changes);
        ExtendWorkflowPrintTicket wrapped(ticket);
        // The second pass hands in the wrapper instead of the platform ticket, which covers that
        // way of calling too.
        EXPECT_EQ(Describe(DuplexBookletValidateUtil::ValidateDuplexBooklet(wrapped)), "");
    }
}

TEST(DuplexBookletValidateUtilTest, MissingFeaturesGiveFewerChanges)
{
    // No maker booklet feature: nothing, whatever the binding says.
    auto laser = Platform::Printing::CreateDefaultTicket(TicketModel("a4-mono-laser"));
    // Two-sided printing is really selected, so the empty result comes from the absent booklet
    // feature and not from a one-sided ticket.
    Select(laser, "JobDuplexAllDocumentsContiguously", PskUri, "TwoSidedShortEdge");
    EXPECT_TRUE(DuplexBookletValidateUtil::ValidateDuplexBooklet(laser).empty());

    // No selected orientation: the booklet change without a binding.
    const auto model = TicketModel("final");
    // Written by hand to leave out orientation, N-up and poster. The prefix q is bound to QvUri,
    // so features must be found by namespace and not by the usual qvpsk prefix.
    auto ticket = Platform::Printing::ParseTicket(
        model,
        "<psf:PrintTicket xmlns:psf=\"" + std::string(PsfUri) + "\" xmlns:psk=\"" + PskUri + "\" xmlns:q=\"" +
            QvUri +
            "\"><psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option "
            "name=\"psk:TwoSidedLongEdge\"/></psf:Feature><psf:Feature "
            "name=\"q:JobDuplexBooklet\"><psf:Option "
            "name=\"q:Booklet\"/></psf:Feature><psf:Feature name=\"q:JobDuplexBookletBindType\"><psf:Option "
            "name=\"q:Booklet\"/></psf:Feature></psf:PrintTicket>");
    // With those features present, the same duplex, booklet and binding choices give four changes
    // in the table; here only the first remains.
    EXPECT_EQ(Describe(DuplexBookletValidateUtil::ValidateDuplexBooklet(ticket)), "JobDuplexBooklet=Duplex");

    // The bind-type step on its own.
    ExtendWorkflowPrintTicket wrapped(Platform::Printing::CreateDefaultTicket(model));
    Select(wrapped.WorkflowPrintTicket(), "JobDuplexBookletBindType", QvUri, "BindLeft");
    std::vector<ValidateFeatureOption> start;
    // A stand-alone entry that shows whether changes collected earlier survive the bind-type step.
    start.emplace_back("Marker", PskUri);
    start.back().ChangedOption = wrapped.WorkflowPrintTicket()->PageOrientationFeature()->Options()[0];
    auto result = DuplexBookletValidateUtil::ValidateDuplexBookletBindType(
        wrapped, start, "TwoSidedShortEdge", "Duplex", false);
    // The step appends to the list it is given: the marker stays first and the new binding
    // follows. The size is asserted because both elements are indexed next.
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].FeatureNodeName, "Marker");
    EXPECT_EQ(result[1].ChangedOption->Name(), "BindTop");
    // Without duplex and booklet values there is nothing to decide, and the empty list comes back
    // empty.
    EXPECT_EQ(DuplexBookletValidateUtil::ValidateDuplexBookletBindType(wrapped, {}, std::nullopt,
                                                                       std::nullopt, false)
                  .size(),
              0u);
}

// Rows are keyed by option name and a flag, and hold a picture path followed by a second string.
TEST(DuplexBookletValidateUtilTest, PictureMap)
{
    const auto& map = DuplexBookletValidateUtil::GetOptionToImageSourceDic();
    EXPECT_EQ(map.size(), 12u);
    auto row = map.find(std::make_pair(std::string("BindBottom"), false));
    // Asserted because the row is dereferenced next, which is undefined for end().
    ASSERT_NE(row, map.end());
    EXPECT_EQ(row->second, (std::vector<std::string>{"ms-appx:///Assets/Common/dup2l.svg", "LongEdgeB"}));
    row = map.find(std::make_pair(std::string("BookletReverseFlip"), true));
    ASSERT_NE(row, map.end());
    EXPECT_EQ(row->second[1], "RightBinding");
    // The same object on each call, not a copy.
    EXPECT_EQ(&map, &DuplexBookletValidateUtil::GetOptionToImageSourceDic());
}
