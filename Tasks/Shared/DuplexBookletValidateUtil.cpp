/*
 * Compares the selected two-sided, booklet and binding options of a print ticket and collects the
 * option changes that make them agree. ValidateDuplexBooklet reads both selections once, lists
 * booklet, N-up and poster changes, then hands the list and the selections as first read to
 * ValidateDuplexBookletBindType, which may append a binding change. Nothing is written to the
 * ticket on the way, so later steps still see the old selections and need isNupChanged to learn of
 * a pending N-up change. A feature or option the ticket does not offer leads to no change rather
 * than an error.
 */
#include "Tasks/Shared/DuplexBookletValidateUtil.h"

#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Shared/ExtendWorkflowPrintTicket.h"

namespace Tasks::Shared {

namespace {

const std::string& Psk()
{
    return PrintSchema::PRINT_TICKET_SCHEMA;
}

const std::string& Qvpsk()
{
    return PrintSchema::QVPRINT_TICKET_SCHEMA;
}

// Folds a missing feature and a feature without a selection into one empty result. An empty
// optional is unequal to any option name, so == tests fail on it while != tests succeed.
std::optional<std::string> SelectedOptionName(const std::shared_ptr<IPrintTicketFeature>& feature)
{
    if (!feature) {
        return std::nullopt;
    }
    std::shared_ptr<IPrintTicketOption> selected = feature->GetSelectedOption();
    if (!selected) {
        return std::nullopt;
    }
    return selected->Name();
}

// Booklet change to `optionName`, when the feature offers that option.
void SetDuplexBookletOption(std::vector<ValidateFeatureOption>& changes, IPrintTicketFeature& duplexBooklet,
                            const std::string& optionName)
{
    std::shared_ptr<IPrintTicketOption> option = duplexBooklet.GetOption(optionName, Qvpsk());
    if (!option) {
        return;
    }
    ValidateFeatureOption change("JobDuplexBooklet", Qvpsk());
    // The change carries the platform's own option, not the wrapper, so it stays usable after the
    // wrappers are gone.
    change.ChangedOption = option->SrcOption();
    changes.push_back(std::move(change));
}

// An option without the PagesPerSheet property matches no count, not even 1.
bool PagesPerSheetIs(const IPrintTicketOption& option, int32_t pages)
{
    std::shared_ptr<IPrintTicketValue> value = option.GetScoredPropertyValue("PagesPerSheet", Psk());
    return value && value->GetValueAsInteger() == pages;
}

// One page per sheet and no poster: what a booklet needs, whatever is selected now.
std::vector<ValidateFeatureOption> SetNupAllDocumentNormal(IWorkflowPrintTicket& ticket)
{
    std::vector<ValidateFeatureOption> changes;
    if (std::shared_ptr<IPrintTicketFeature> nup =
            ticket.GetFeature("JobNUpAllDocumentsContiguously", Psk())) {
        // The pointer returned by Options() need not last through the loop;
        // ExtendPrintTicketFeature keeps its own reference to the list, and nup keeps the feature
        // alive.
        for (const std::shared_ptr<IPrintTicketOption>& option : *nup->Options()) {
            // The option is matched by its page count, not its name, and the first match ends the
            // search, so at most one N-up change is listed.
            if (PagesPerSheetIs(*option, 1)) {
                ValidateFeatureOption change("JobNUpAllDocumentsContiguously", Psk());
                change.ChangedOption = option->SrcOption();
                changes.push_back(std::move(change));
                break;
            }
        }
    }
    if (std::shared_ptr<IPrintTicketFeature> poster = ticket.GetFeature("PagePoster", Psk())) {
        for (const std::shared_ptr<IPrintTicketOption>& option : *poster->Options()) {
            if (option->Name() == "SheetsPerPage1") {
                ValidateFeatureOption change("PagePoster", Psk());
                change.ChangedOption = option->SrcOption();
                changes.push_back(std::move(change));
                break;
            }
        }
    }
    return changes;
}

// The binding of a booklet turned into plain long-edge duplex.
std::optional<std::string> GetBindTypeForBooklet(IWorkflowPrintTicket& ticket, bool isTwoInOne)
{
    const std::optional<std::string> orientation =
        SelectedOptionName(ticket.GetFeature("PageOrientation", Psk()));
    if (!orientation) {
        return std::nullopt;
    }
    // Any orientation name other than "Portrait" counts as landscape.
    const bool portrait = *orientation == "Portrait";
    // Two pages on a sheet swap the edges. Portrait with one page gives true != false, so
    // BindLeft; portrait with two gives true != true, so BindTop; landscape gives the opposite in
    // both cases.
    return portrait != isTwoInOne ? "BindLeft" : "BindTop";
}

// The current binding turned by a quarter when it lies on the wrong edge for
// the duplex choice; none when it is right (or cannot be judged).
std::optional<std::string> GetValidatedDuplexBindType(IWorkflowPrintTicket& ticket,
                                                      const std::optional<std::string>& duplexOption,
                                                      bool isTwoInOne)
{
    const std::optional<std::string> orientation =
        SelectedOptionName(ticket.GetFeature("PageOrientation", Psk()));
    if (!orientation) {
        return std::nullopt;
    }
    const bool portrait = *orientation == "Portrait";
    const std::optional<std::string> bindType =
        SelectedOptionName(ticket.GetFeature("JobDuplexBookletBindType", Qvpsk()));
    if (!bindType) {
        return std::nullopt;
    }
    const auto& rows = DuplexBookletValidateUtil::GetOptionToImageSourceDic();
    auto row = rows.find(std::make_pair(*bindType, portrait));
    // A binding name outside the table cannot be judged. The size check guards the read of the
    // edge name at index 1.
    if (row == rows.end() || row->second.size() < 2) {
        return std::nullopt;
    }
    const std::string& edge = row->second[1];
    // The booklet rows name a "Binding" instead of a long or short edge, so there is no edge to
    // compare.
    if (edge.find("Binding") != std::string::npos) {
        return std::nullopt;
    }
    bool isLongEdge = edge.find("LongEdge") != std::string::npos;
    if (isTwoInOne) {
        isLongEdge = !isLongEdge; // a 2-in-1 page is turned on the sheet
    }
    // With BindLeft on a portrait page the table gives "LongEdgeL": right for TwoSidedLongEdge,
    // wrong for TwoSidedShortEdge. With 2-in-1 the two answers swap. Any other or missing duplex
    // choice is never wrong here.
    const bool wrongEdge = (duplexOption == "TwoSidedLongEdge" && !isLongEdge) ||
                           (duplexOption == "TwoSidedShortEdge" && isLongEdge);
    if (!wrongEdge) {
        return std::nullopt;
    }
    // Left pairs with top and right with bottom, in both directions. For a fixed orientation each
    // pair holds one long and one short edge in the table, so one turn is enough to correct the
    // edge.
    static const Platform::Text::OrderedMap<std::string, std::string> quarterTurn = {
        {"BindLeft", "BindTop"},
        {"BindRight", "BindBottom"},
        {"BindTop", "BindLeft"},
        {"BindBottom", "BindRight"},
    };
    auto turned = quarterTurn.find(*bindType);
    if (turned == quarterTurn.end()) {
        return std::nullopt;
    }
    return turned->second;
}

} // namespace

const DuplexBookletValidateUtil::OptionToImageSourceMap&
DuplexBookletValidateUtil::GetOptionToImageSourceDic()
{
    // The edge name depends on both parts of the key: the left side is the long edge of a portrait
    // page but the short edge of a landscape one. GetValidatedDuplexBindType searches these names
    // for "LongEdge" and "Binding", so renaming an edge changes the validation as well.
    static const OptionToImageSourceMap s_optionToImageSourceDic = {
        {{"BindLeft", true}, {"ms-appx:///Assets/Common/dup1p.svg", "LongEdgeL"}},
        {{"BindLeft", false}, {"ms-appx:///Assets/Common/dup4l.svg", "ShortEdgeL"}},
        {{"BindRight", true}, {"ms-appx:///Assets/Common/dup2p.svg", "LongEdgeR"}},
        {{"BindRight", false}, {"ms-appx:///Assets/Common/dup3l.svg", "ShortEdgeR"}},
        {{"BindTop", true}, {"ms-appx:///Assets/Common/dup3p.svg", "ShortEdgeT"}},
        {{"BindTop", false}, {"ms-appx:///Assets/Common/dup1l.svg", "LongEdgeT"}},
        {{"BindBottom", true}, {"ms-appx:///Assets/Common/dup4p.svg", "ShortEdgeB"}},
        {{"BindBottom", false}, {"ms-appx:///Assets/Common/dup2l.svg", "LongEdgeB"}},
        {{"Booklet", true}, {"ms-appx:///Assets/Common/bookl1p.svg", "LeftBinding"}},
        {{"Booklet", false}, {"ms-appx:///Assets/Common/bookl1l.svg", "TopBinding"}},
        {{"BookletReverseFlip", true}, {"ms-appx:///Assets/Common/bookl2p.svg", "RightBinding"}},
        {{"BookletReverseFlip", false}, {"ms-appx:///Assets/Common/bookl2l.svg", "BottomBinding"}},
    };
    return s_optionToImageSourceDic;
}

std::vector<ValidateFeatureOption> DuplexBookletValidateUtil::ValidateDuplexBooklet(
    const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    // The wrapper lives only for this call. A null ticket is not treated as empty: the first
    // GetFeature on the wrapper throws std::logic_error.
    ExtendWorkflowPrintTicket wrapped(ticket);
    return ValidateDuplexBooklet(wrapped);
}

std::vector<ValidateFeatureOption>
DuplexBookletValidateUtil::ValidateDuplexBooklet(IWorkflowPrintTicket& ticket)
{
    std::vector<ValidateFeatureOption> changes;
    std::shared_ptr<IPrintTicketFeature> duplexBooklet = ticket.GetFeature("JobDuplexBooklet", Qvpsk());
    std::shared_ptr<IPrintTicketFeature> duplex =
        ticket.GetFeature("JobDuplexAllDocumentsContiguously", Psk());
    if (!duplexBooklet || !duplex) {
        return changes;
    }
    // Both names are taken before any change is listed, and the binding step below gets these same
    // values, not the pending ones.
    const std::optional<std::string> d = SelectedOptionName(duplex);
    const std::optional<std::string> b = SelectedOptionName(duplexBooklet);
    bool isNupChanged = false;

    const auto normaliseNup = [&] {
        std::vector<ValidateFeatureOption> nupChanges = SetNupAllDocumentNormal(ticket);
        if (!nupChanges.empty()) {
            isNupChanged = true;
        }
        // The changes are moved in behind the booklet change, which keeps the order booklet, N-up,
        // poster, binding.
        for (ValidateFeatureOption& change : nupChanges) {
            changes.push_back(std::move(change));
        }
    };

    if (d == "OneSided") {
        // One-sided output allows neither form of two-sided booklet option. Only a selected
        // "Booklet" also resets N-up and poster; for "Duplex" they stay as chosen.
        if (b == "Booklet" || b == "Duplex") {
            SetDuplexBookletOption(changes, *duplexBooklet, "None");
        }
        if (b == "Booklet") {
            normaliseNup();
        }
    } else if (d == "TwoSidedLongEdge") {
        // Long-edge duplex rules out a booklet, so "Booklet" becomes "Duplex" just as "None" does.
        if (b == "None" || b == "Booklet") {
            SetDuplexBookletOption(changes, *duplexBooklet, "Duplex");
        }
        if (b == "Booklet") {
            normaliseNup();
        }
    } else if (d == "TwoSidedShortEdge") {
        // A selected "Booklet" is kept with short-edge duplex, together with its N-up, poster and
        // binding.
        if (b == "None") {
            SetDuplexBookletOption(changes, *duplexBooklet, "Duplex");
        }
    }
    return ValidateDuplexBookletBindType(ticket, std::move(changes), d, b, isNupChanged);
}

std::vector<ValidateFeatureOption> DuplexBookletValidateUtil::ValidateDuplexBookletBindType(
    IWorkflowPrintTicket& ticket, std::vector<ValidateFeatureOption> changes,
    const std::optional<std::string>& duplexOption, const std::optional<std::string>& duplexBookletOption,
    bool isNupChanged)
{
    if (duplexOption == "OneSided") {
        return changes;
    }
    bool isTwoInOne = false;
    // After a reset the ticket still reports the old N-up selection, so it is not read and the
    // page counts as one per sheet.
    if (!isNupChanged) {
        if (std::shared_ptr<IPrintTicketFeature> nup =
                ticket.GetFeature("JobNUpAllDocumentsContiguously", Psk())) {
            std::shared_ptr<IPrintTicketOption> selected = nup->GetSelectedOption();
            isTwoInOne = selected && PagesPerSheetIs(*selected, 2);
        }
    }

    std::optional<std::string> binding;
    // This booklet is about to become plain duplex, so its new binding is worked out from the
    // orientation alone instead of being checked against the current one.
    if (duplexBookletOption == "Booklet" && duplexOption == "TwoSidedLongEdge") {
        binding = GetBindTypeForBooklet(ticket, isTwoInOne);
    } else if (duplexBookletOption == "Booklet" ||
               (duplexBookletOption != "None" && duplexBookletOption != "Duplex")) {
        // A booklet that stays, another booklet option or no selection at all leaves the binding
        // untouched.
        return changes;
    } else {
        binding = GetValidatedDuplexBindType(ticket, duplexOption, isTwoInOne);
    }

    if (binding) {
        if (std::shared_ptr<IPrintTicketFeature> bindType =
                ticket.GetFeature("JobDuplexBookletBindType", Qvpsk())) {
            // A computed binding that the feature does not offer is dropped, and the earlier
            // changes are still returned.
            if (std::shared_ptr<IPrintTicketOption> option = bindType->GetOption(*binding, Qvpsk())) {
                ValidateFeatureOption change("JobDuplexBookletBindType", Qvpsk());
                change.ChangedOption = option->SrcOption();
                changes.push_back(std::move(change));
            }
        }
    }
    return changes;
}

} // namespace Tasks::Shared
