/*
 * Holds a print ticket as plain state and keeps an XML document in step with it. ParseTicket reads
 * XML into the state; SelectOption and SetInitializerValue change the state first, then either
 * write the one element concerned or mark the document stale and let SyncDocument write it all
 * again. Both ways must give the same places and prefixes: features first, then initializers, each
 * in model order with unknown names last. XmlNode and the element getters call SyncDocument before
 * they answer. After a caller edits the document, NotifyXmlChanged must run to read the edits back
 * into the state.
 */
#include "Platform/Printing/WorkflowPrintTicket.h"

#include <algorithm>
#include <limits>
#include <set>

#include "Platform/Diagnostics/PlatformLog.h"
#include "Platform/Printing/PrintSchemaNamespaces.h"
#include "Platform/Printing/PrintTicketCapabilities.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketXmlUtil.h"
#include "Platform/Xml/XmlException.h"

namespace Platform::Printing {

namespace ns = PrintSchemaNamespaces;
using Detail::ChildElements;
using Detail::ElementName;

namespace {

QName Psf(std::string_view local)
{
    return QName{std::string(ns::PsfUri), std::string(local)};
}

const QName XsdInteger{std::string(ns::XsdUri), "integer"};
const QName XsdString{std::string(ns::XsdUri), "string"};

// The items in canonical order, as (place, index) pairs: model order first,
// names the model does not know after them, each group in ticket order. The
// place of each name is looked up once.
template <typename Item, typename PlaceOf>
std::vector<std::pair<std::size_t, std::size_t>> CanonicalOrder(const std::vector<Item>& items,
                                                                PlaceOf placeOf)
{
    std::vector<std::pair<std::size_t, std::size_t>> order;
    order.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // With places 3, max, 0, max for items 0 to 3, the sorted pairs are (0,2), (3,0), (max,1),
        // (max,3), so the items come out as 2, 0, 1, 3.
        order.emplace_back(placeOf(items[i].Name), i);
    }
    // The index breaks ties, so that equal places keep ticket order.
    std::sort(order.begin(), order.end());
    return order;
}

std::size_t PlaceOf(const std::optional<std::size_t>& modelIndex)
{
    // The largest size_t stands for a name the model does not list. No order is greater, so
    // WriteInPlace finds no later element for such a name and puts it last in its group.
    return modelIndex.value_or(std::numeric_limits<std::size_t>::max());
}

// --- reading a ticket document ---

std::optional<QName> NameAttribute(const Xml::XmlNode& element)
{
    // A missing name and an unusable one both give nullopt; a caller that must tell them apart, as
    // for an option, tests HasAttribute itself.
    if (!element.HasAttribute("name")) {
        return std::nullopt;
    }
    return Detail::ResolveQNameText(element, element.GetAttribute("name"));
}

std::optional<PrintSchemaProperty> ReadScoredProperty(const Xml::XmlNode& element)
{
    std::optional<QName> name = NameAttribute(element);
    if (!name) {
        return std::nullopt;
    }
    PrintSchemaProperty property;
    property.Name = std::move(*name);
    property.Scored = true;
    // The first psf:Value or psf:ParameterRef decides the property and ends the loop; other
    // children are skipped. With neither, the property is kept with its name and no value.
    for (const Xml::XmlNode& child : ChildElements(element)) {
        const QName childName = ElementName(child);
        if (childName == Psf("Value")) {
            const std::string type = child.GetAttributeNS(ns::XsiUri, "type");
            if (!type.empty()) {
                // The type is resolved from the Value element, since its prefix may be declared
                // there. A type that does not resolve is left out, and the text is still kept.
                if (std::optional<QName> resolved = Detail::ResolveQNameText(child, type)) {
                    property.Type = std::move(*resolved);
                }
            }
            property.Text = child.InnerText();
            return property;
        }
        if (childName == Psf("ParameterRef")) {
            property.Type = Psf("ParameterRef");
            // The name is kept both as written and resolved. When it does not resolve,
            // WriteFeature writes the raw text back.
            property.Text = child.GetAttribute("name");
            property.QNameValue = NameAttribute(child);
            return property;
        }
    }
    return property;
}

Detail::TicketState ReadTicketDocument(const Xml::XmlDocument& document)
{
    Detail::TicketState state;
    const Xml::XmlNode root = document.DocumentElement();
    if (!root) {
        // A missing or foreign root gives an empty state with a note and no exception, so
        // ParseTicket still returns a ticket, without features, for well-formed XML of another
        // kind.
        state.ReadNotes.Add("the ticket has no document element");
        return state;
    }
    if (!(ElementName(root) == Psf("PrintTicket"))) {
        state.ReadNotes.Add("the document element " + root.NodeName() + " is not a print ticket");
        return state;
    }
    // The names read so far: a hostile ticket may hold any number of features
    // and parameters of distinct names, so each is looked up in a set, not in
    // the lists.
    std::set<QName> featureNames;
    std::set<QName> initializerNames;
    for (const Xml::XmlNode& child : ChildElements(root)) {
        const QName childName = ElementName(child);
        if (childName == Psf("Feature")) {
            std::optional<QName> name = NameAttribute(child);
            if (!name) {
                state.ReadNotes.Add("a feature without a usable name was dropped");
                continue;
            }
            // insert copies the name, so it can still be moved from below. The first feature of a
            // name wins; a second one is dropped with its options.
            if (!featureNames.insert(*name).second) {
                state.ReadNotes.Add("second feature",
                                    "a second feature " + child.GetAttribute("name") + " was dropped");
                continue;
            }
            Detail::TicketFeature feature{std::move(*name), std::nullopt};
            // Only the first psf:Option counts: the loop ends after it whether its name was usable
            // or not. With an unusable name the feature is kept without an option, and a later
            // Option is not tried in its place.
            for (const Xml::XmlNode& optionElement : ChildElements(child)) {
                if (!(ElementName(optionElement) == Psf("Option"))) {
                    continue;
                }
                Detail::TicketOption option;
                if (optionElement.HasAttribute("name")) {
                    std::optional<QName> optionName = NameAttribute(optionElement);
                    if (!optionName) {
                        state.ReadNotes.Add("unusable option name", "feature " + child.GetAttribute("name") +
                                                                        ": option name \"" +
                                                                        optionElement.GetAttribute("name") +
                                                                        "\" is not a usable name");
                        break;
                    }
                    option.Name = std::move(*optionName);
                }
                for (const Xml::XmlNode& propertyElement : ChildElements(optionElement)) {
                    if (ElementName(propertyElement) == Psf("ScoredProperty")) {
                        if (std::optional<PrintSchemaProperty> property =
                                ReadScoredProperty(propertyElement)) {
                            option.ScoredProperties.push_back(std::move(*property));
                        }
                    }
                }
                feature.Option = std::move(option);
                break;
            }
            state.Features.push_back(std::move(feature));
        } else if (childName == Psf("ParameterInit")) {
            std::optional<QName> name = NameAttribute(child);
            if (!name) {
                state.ReadNotes.Add("a parameter initializer without a usable name was dropped");
                continue;
            }
            if (!initializerNames.insert(*name).second) {
                state.ReadNotes.Add("second parameter initializer", "a second parameter initializer " +
                                                                        child.GetAttribute("name") +
                                                                        " was dropped");
                continue;
            }
            Detail::TicketInitializer initializer{std::move(*name), std::nullopt};
            for (const Xml::XmlNode& valueElement : ChildElements(child)) {
                if (ElementName(valueElement) == Psf("Value")) {
                    // A missing xsi:type reads as empty text and does not resolve, so the value
                    // counts as a string. Only xsd:integer sets IsInteger; a value typed
                    // xsd:decimal is written back as xsd:string.
                    const std::optional<QName> type = Detail::ResolveQNameText(
                        valueElement, valueElement.GetAttributeNS(ns::XsiUri, "type"));
                    initializer.Value =
                        Detail::TicketValueData{type && *type == XsdInteger, valueElement.InnerText()};
                    break;
                }
            }
            state.Initializers.push_back(std::move(initializer));
        } else {
            state.ReadNotes.Add("element dropped",
                                "the element " + child.NodeName() + " of the ticket was dropped");
        }
    }
    return state;
}

// --- writing the canonical ticket document ---

// Each writer puts its element into the root before `before` (null: last).

Xml::XmlNode WriteFeature(Detail::PrefixWriter& writer, Xml::XmlNode root,
                          const Detail::TicketFeature& feature, const Xml::XmlNode& before)
{
    Xml::XmlNode element = writer.CreateElement(Psf("Feature"));
    root.InsertBefore(element, before);
    // Names are asked of the writer in document order, which fixes the nsx numbers of URIs outside
    // the table. Reordering these calls can change the prefixes in the output.
    element.SetAttribute("name", writer.Text(feature.Name));
    if (!feature.Option) {
        return element;
    }
    Xml::XmlNode option = writer.CreateElement(Psf("Option"));
    element.AppendChild(option);
    if (!feature.Option->Name.Empty()) {
        option.SetAttribute("name", writer.Text(feature.Option->Name));
    }
    for (const PrintSchemaProperty& property : feature.Option->ScoredProperties) {
        Xml::XmlNode scored = writer.CreateElement(Psf("ScoredProperty"));
        option.AppendChild(scored);
        scored.SetAttribute("name", writer.Text(property.Name));
        if (property.IsParameterRef()) {
            Xml::XmlNode reference = writer.CreateElement(Psf("ParameterRef"));
            scored.AppendChild(reference);
            reference.SetAttribute("name",
                                   property.QNameValue ? writer.Text(*property.QNameValue) : property.Text);
        } else {
            Detail::AppendTypedValue(writer, scored, property.Type, property.Text);
        }
    }
    return element;
}

Xml::XmlNode WriteInitializer(Detail::PrefixWriter& writer, Xml::XmlNode root,
                              const Detail::TicketInitializer& initializer, const Xml::XmlNode& before)
{
    Xml::XmlNode element = writer.CreateElement(Psf("ParameterInit"));
    root.InsertBefore(element, before);
    element.SetAttribute("name", writer.Text(initializer.Name));
    // No value gives a ParameterInit without children, while an empty text still gives a typed
    // psf:Value without a text node, so the two stay distinct when read back.
    if (initializer.Value) {
        Detail::AppendTypedValue(writer, element, initializer.Value->IsInteger ? XsdInteger : XsdString,
                                 initializer.Value->Text);
    }
    return element;
}

// --- writing one change in place ---

bool InTable(const QName& name, const NamespaceTable& namespaces)
{
    return name.Namespace.empty() || !namespaces.PrefixOf(name.Namespace).empty();
}

// Whether every name the element of the feature is written with has a prefix
// of the table.
bool NamesInTable(const Detail::TicketFeature& feature, const NamespaceTable& namespaces)
{
    // These checks follow the names that WriteFeature writes. A name added there must be tested
    // here too, or an in-place change could give out an nsx prefix that a full write would number
    // differently.
    if (!InTable(feature.Name, namespaces)) {
        return false;
    }
    if (!feature.Option) {
        return true;
    }
    if (!InTable(feature.Option->Name, namespaces)) {
        return false;
    }
    for (const PrintSchemaProperty& property : feature.Option->ScoredProperties) {
        if (!InTable(property.Name, namespaces)) {
            return false;
        }
        // A reference is written without its type, so only its resolved name counts; one kept as
        // raw text asks for no prefix.
        if (property.IsParameterRef() ? property.QNameValue && !InTable(*property.QNameValue, namespaces)
                                      : !InTable(property.Type, namespaces)) {
            return false;
        }
    }
    return true;
}

// Writes the item's element into the root where writing the whole document
// puts it: in place of its own element, or for a new item before the first
// element of a later order (before `end` when there is none). False, with
// nothing changed, when those elements are no longer children of the root.
template <typename Written, typename Item, typename Write>
bool WriteInPlace(Detail::PrefixWriter& writer, Xml::XmlNode root, std::vector<Written>& written,
                  const Item& item, std::size_t order, const Xml::XmlNode& end, Write write)
{
    auto own = std::find_if(written.begin(), written.end(),
                            [&](const Written& element) { return element.Name == item.Name; });
    if (own != written.end()) {
        // The old node is copied out because own->Element is overwritten below. The new element
        // goes in before the old one, which is then removed, so the place among the siblings is
        // kept.
        const Xml::XmlNode old = own->Element;
        if (!(old.ParentNode() == root)) {
            return false;
        }
        own->Element = write(writer, root, item, old);
        root.RemoveChild(old);
        return true;
    }
    // With orders 0, 2 and 5 written, a new item of order 3 goes before the element of order 5.
    // Equal orders do not count as later, so a second name unknown to the model follows the first.
    auto later = std::find_if(written.begin(), written.end(),
                              [&](const Written& element) { return element.Order > order; });
    const Xml::XmlNode before = later != written.end() ? later->Element : end;
    if (before && !(before.ParentNode() == root)) {
        return false;
    }
    Xml::XmlNode element = write(writer, root, item, before);
    // The entry goes in at the same position as its element, which keeps the list sorted by order
    // for the next search. With no later element, it is appended.
    written.insert(later, Written{item.Name, order, std::move(element)});
    return true;
}

} // namespace

std::shared_ptr<WorkflowPrintTicket>
WorkflowPrintTicket::Create(std::shared_ptr<const CapabilitiesModel> model, Detail::TicketState state)
{
    // GetFeature and the initializer methods call shared_from_this, which works only when a
    // shared_ptr owns the ticket. A ticket made on the stack would fail there.
    return std::make_shared<WorkflowPrintTicket>(std::move(model), std::move(state));
}

WorkflowPrintTicket::WorkflowPrintTicket(std::shared_ptr<const CapabilitiesModel> model,
                                         Detail::TicketState state)
    : m_model(std::move(model)), m_state(std::move(state))
{
    // The other methods use the model without a null test, so a null one is refused once, here.
    if (!m_model) {
        throw TicketError(TicketError::Code::InvalidArgument, "a ticket needs capabilities");
    }
}

std::string WorkflowPrintTicket::XmlNamespace() const
{
    return std::string(ns::PsfUri);
}

void WorkflowPrintTicket::SyncDocument()
{
    if (!m_documentStale) {
        return;
    }
    // The lists must mirror the elements under the current root. CreateEngineRoot discards the old
    // content, and with it the nodes noted so far.
    m_featureElements.clear();
    m_initializerElements.clear();
    Xml::XmlNode root = Detail::CreateEngineRoot(m_document, "PrintTicket");
    Detail::PrefixWriter writer(root, m_model->Namespaces());
    for (const auto& [order, index] : CanonicalOrder(
             m_state.Features, [&](const QName& n) { return PlaceOf(m_model->FeatureIndex(n)); })) {
        const Detail::TicketFeature& feature = m_state.Features[index];
        m_featureElements.push_back({feature.Name, order, WriteFeature(writer, root, feature, {})});
    }
    for (const auto& [order, index] : CanonicalOrder(
             m_state.Initializers, [&](const QName& n) { return PlaceOf(m_model->ParameterIndex(n)); })) {
        const Detail::TicketInitializer& initializer = m_state.Initializers[index];
        m_initializerElements.push_back(
            {initializer.Name, order, WriteInitializer(writer, root, initializer, {})});
    }
    // The root is kept for the comparison in CanWriteInPlace. Extra prefixes are asked for after
    // both loops, when all names have been written. The stale flag is cleared last, so that a
    // throw on the way leads to a new full write.
    m_root = root;
    m_extraPrefixes = writer.DeclaredExtraPrefixes();
    m_documentStale = false;
}

// Whether one element can be written without touching the rest. The root comparison covers a
// document whose root element has been replaced since SyncDocument wrote it, when m_root would no
// longer be part of the output.
bool WorkflowPrintTicket::CanWriteInPlace(bool namesInTable) const
{
    // A prefix outside the table is numbered by its first use in the whole
    // document, so a change that involves one is written with everything else.
    return !m_documentStale && namesInTable && !m_extraPrefixes && m_document.DocumentElement() == m_root;
}

// Only the changed element is written: writing the whole ticket again cost as
// much as the ticket for every option or value a caller set.

void WorkflowPrintTicket::SelectOption(const QName& name, Detail::TicketOption option)
{
    Detail::TicketFeature* feature = m_state.FindFeature(name);
    if (feature != nullptr) {
        feature->Option = std::move(option);
    } else {
        m_state.Features.push_back(Detail::TicketFeature{name, std::move(option)});
        // The pointer is taken after push_back, which may move the whole list to new memory.
        feature = &m_state.Features.back();
    }
    if (CanWriteInPlace(NamesInTable(*feature, m_model->Namespaces()))) {
        // SyncDocument has already declared the table on this root, so the writer declares
        // nothing. The check above made sure that it needs no prefix outside the table.
        Detail::PrefixWriter writer(m_root, m_model->Namespaces(), false);
        // Features come before the initializers.
        const Xml::XmlNode end =
            m_initializerElements.empty() ? Xml::XmlNode() : m_initializerElements.front().Element;
        if (WriteInPlace(writer, m_root, m_featureElements, *feature, PlaceOf(m_model->FeatureIndex(name)),
                         end, WriteFeature)) {
            return;
        }
    }
    // The state already holds the new option, so a full write brings it into the document when the
    // in-place way was ruled out or found its elements moved. Without the flag, SyncDocument would
    // return at once.
    m_documentStale = true;
    SyncDocument();
}

void WorkflowPrintTicket::SetInitializerValue(const QName& name, std::optional<Detail::TicketValueData> value)
{
    Detail::TicketInitializer* initializer = m_state.FindInitializer(name);
    if (initializer != nullptr) {
        initializer->Value = std::move(value);
    } else {
        m_state.Initializers.push_back(Detail::TicketInitializer{name, std::move(value)});
        initializer = &m_state.Initializers.back();
    }
    // The value's type, xsd:integer or xsd:string, is of the table.
    if (CanWriteInPlace(InTable(name, m_model->Namespaces()))) {
        Detail::PrefixWriter writer(m_root, m_model->Namespaces(), false);
        // The null end puts a new initializer last in the root when no later one exists, since
        // nothing is written after the initializers.
        if (WriteInPlace(writer, m_root, m_initializerElements, *initializer,
                         PlaceOf(m_model->ParameterIndex(name)), Xml::XmlNode(), WriteInitializer)) {
            return;
        }
    }
    m_documentStale = true;
    SyncDocument();
}

Xml::XmlDocument WorkflowPrintTicket::XmlNode()
{
    SyncDocument();
    return m_document;
}

Xml::XmlNode WorkflowPrintTicket::FeatureElement(const QName& name)
{
    SyncDocument();
    for (const WrittenElement& written : m_featureElements) {
        if (written.Name == name) {
            return written.Element;
        }
    }
    return {};
}

Xml::XmlNode WorkflowPrintTicket::InitializerElement(const QName& name)
{
    SyncDocument();
    for (const WrittenElement& written : m_initializerElements) {
        if (written.Name == name) {
            return written.Element;
        }
    }
    return {};
}

void WorkflowPrintTicket::NotifyXmlChanged()
{
    // A ticket whose document was never written has nothing a caller could
    // have changed: reading the empty document would drop every feature.
    SyncDocument();
    Xml::XmlDocument changed = m_document;
    m_state = ReadTicketDocument(changed);
    for (const std::string& note : m_state.ReadNotes.Lines()) {
        PlatformLog("WorkflowPrintTicket.NotifyXmlChanged", note);
    }
    // The edited document is written anew from the state, which removes the dropped elements and
    // restores the order and prefixes. Elements fetched before this call no longer belong to the
    // document and must be fetched again.
    m_documentStale = true;
    SyncDocument();
}

std::shared_ptr<PrintTicketCapabilities> WorkflowPrintTicket::GetCapabilities()
{
    return PrintTicketCapabilities::Create(m_model, m_state);
}

std::shared_ptr<PrintTicketFeature> WorkflowPrintTicket::GetFeature(std::string_view name,
                                                                    std::string_view xmlNamespace)
{
    const QName wanted{std::string(xmlNamespace), std::string(name)};
    const std::optional<std::size_t> index = m_model->FeatureIndex(wanted);
    // The feature must be known to the model and present in the ticket; otherwise the caller gets
    // null. The result holds a shared pointer to the ticket and so keeps it alive.
    if (!index || m_state.FindFeature(wanted) == nullptr) {
        return nullptr;
    }
    return std::make_shared<PrintTicketFeature>(m_model, *index, shared_from_this(), nullptr);
}

std::shared_ptr<PrintTicketParameterInitializer>
WorkflowPrintTicket::GetParameterInitializer(std::string_view name, std::string_view xmlNamespace)
{
    QName wanted{std::string(xmlNamespace), std::string(name)};
    // Only the ticket is asked, not the model, so an initializer that the capabilities do not
    // declare is found too.
    if (m_state.FindInitializer(wanted) == nullptr) {
        return nullptr;
    }
    return std::make_shared<PrintTicketParameterInitializer>(shared_from_this(), std::move(wanted));
}

std::shared_ptr<PrintTicketParameterInitializer>
WorkflowPrintTicket::SetInitializer(std::string_view name, std::string_view xmlNamespace,
                                    Detail::TicketValueData value)
{
    QName wanted{std::string(xmlNamespace), std::string(name)};
    // An empty local name would be written as a name that ResolveQNameText refuses, so the
    // initializer would be dropped on the next read.
    if (wanted.LocalName.empty()) {
        throw TicketError(TicketError::Code::InvalidArgument, "a parameter initializer needs a name");
    }
    SetInitializerValue(wanted, std::move(value));
    return std::make_shared<PrintTicketParameterInitializer>(shared_from_this(), std::move(wanted));
}

std::shared_ptr<PrintTicketParameterInitializer>
WorkflowPrintTicket::SetParameterInitializerAsInteger(std::string_view name, std::string_view xmlNamespace,
                                                      int32_t value)
{
    // The flag makes WriteInitializer type the value as xsd:integer; the number itself is kept as
    // text, 7 as "7".
    return SetInitializer(name, xmlNamespace, Detail::TicketValueData{true, std::to_string(value)});
}

std::shared_ptr<PrintTicketParameterInitializer>
WorkflowPrintTicket::SetParameterInitializerAsString(std::string_view name, std::string_view xmlNamespace,
                                                     std::string_view value)
{
    // The flag keeps the value a string even when it is all digits: "7" is written as xsd:string.
    return SetInitializer(name, xmlNamespace, Detail::TicketValueData{false, std::string(value)});
}

// Turns each entry of the fixed-feature list into a getter that looks up its keyword through
// GetFeature, and so returns null in the same cases. A feature added to the list needs no code
// here.
#define LUMETRA_TICKET_FEATURE(Property, Uri, Keyword)                                                       \
    std::shared_ptr<PrintTicketFeature> WorkflowPrintTicket::Property()                                      \
    {                                                                                                        \
        return GetFeature(Keyword, ns::Uri);                                                                 \
    }
LUMETRA_PRINT_TICKET_FIXED_FEATURES(LUMETRA_TICKET_FEATURE)
#undef LUMETRA_TICKET_FEATURE

std::shared_ptr<WorkflowPrintTicket> ParseTicket(std::shared_ptr<const CapabilitiesModel> model,
                                                 std::string_view xml)
{
    Xml::XmlDocument document;
    try {
        document.LoadXml(xml);
    } catch (const Xml::XmlException& error) {
        throw TicketError(TicketError::Code::Format, error.what());
    }
    Detail::TicketState state = ReadTicketDocument(document);
    for (const std::string& note : state.ReadNotes.Lines()) {
        PlatformLog("WorkflowPrintTicket.ParseTicket", note);
    }
    return WorkflowPrintTicket::Create(std::move(model), std::move(state));
}

std::string SerializeTicket(WorkflowPrintTicket& ticket)
{
    // XmlNode brings the document up to date first, which is why the ticket is taken by non-const
    // reference.
    return ticket.XmlNode().GetXml();
}

} // namespace Platform::Printing
