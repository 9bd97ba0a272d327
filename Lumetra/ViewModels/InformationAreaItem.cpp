/*
 * Holds what the information area displays: feature lines, the groups that own them and the
 * picture layers. An update message enters at a group, which finds the line by feature name,
 * passes the message on and then works out its own visibility from its lines. Option values travel
 * as std::any and are turned into QVariant, both to hand them to Qt and to compare them.
 */
#include "Lumetra/ViewModels/InformationAreaItem.h"

#include <algorithm>

#include "Lumetra/App/PageLocations.h"

namespace Lumetra::ViewModels {

namespace {

// std::any cannot be compared directly, so the variants are. An empty option and one of an
// unsupported type both become an invalid variant; the has_value test keeps those two apart. Equal
// text counts as the same option whether held as std::string or const char*.
bool SameOption(const std::any& left, const std::any& right)
{
    return InformationOptionToVariant(left) == InformationOptionToVariant(right) &&
           left.has_value() == right.has_value();
}

} // namespace

QVariant InformationOptionToVariant(const std::any& option)
{
    // The pointer form of any_cast gives null on another type instead of throwing, so the kinds
    // can be tried one after the other.
    if (const auto* text = std::any_cast<std::string>(&option)) {
        return QString::fromStdString(*text);
    }
    // The second test skips a stored null pointer, which then ends as an invalid variant.
    if (const auto* text = std::any_cast<const char*>(&option); text && *text) {
        return QString::fromUtf8(*text);
    }
    if (const auto* flag = std::any_cast<bool>(&option)) {
        return *flag;
    }
    return {};
}

// ------------------------------------------------------------ feature line

InformationFeatureOptionItem::InformationFeatureOptionItem(std::string featureNodeName, std::any optionNodeName,
                                                           std::string displayText, bool isVisible,
                                                           QObject* parent)
    : BaseViewModel(parent)
{
    m_featureNodeName = std::move(featureNodeName);
    OnPropertyChanged("FeatureNodeName");
    SetOptionNodeName(optionNodeName);
    SetDisplayText(displayText);
    SetIsVisible(isVisible);
}

void InformationFeatureOptionItem::SetOptionNodeName(const std::any& value)
{
    // An unchanged option raises no change signal.
    if (SameOption(m_optionNodeName, value)) {
        return;
    }
    m_optionNodeName = value;
    OnPropertyChanged("OptionNodeName");
}

void InformationFeatureOptionItem::SetDisplayText(const std::string& value)
{
    SetProperty(m_displayText, value, "DisplayText");
}

void InformationFeatureOptionItem::SetIsVisible(bool value)
{
    SetProperty(m_isVisible, value, "IsVisible");
}

void InformationFeatureOptionItem::ChangeProperty(const Models::InformationAreaFeatureOptionUpdate& message)
{
    // The message's feature name is not copied: it only served to find this line.
    SetOptionNodeName(message.OptionNodeName);
    SetDisplayText(message.DisplayText);
    SetIsVisible(message.IsVisible);
}

// ------------------------------------------------------------------- group

InformationAreaItem::InformationAreaItem(std::string groupName,
                                         std::vector<InformationFeatureOptionItem*> featureOptionItem,
                                         std::string headerName, bool isVisible, QObject* parent)
    : BaseViewModel(parent)
{
    m_groupName = std::move(groupName);
    OnPropertyChanged("GroupName");
    // The group becomes the Qt parent and so deletes its lines with itself. This has to come
    // before the move below, which empties the parameter.
    for (auto* line : featureOptionItem) {
        line->setParent(this);
    }
    m_featureOptionItem = std::move(featureOptionItem);
    OnPropertyChanged("FeatureOptionItem");
    m_headerName = std::move(headerName);
    OnPropertyChanged("HeaderName");
    // The caller's value holds only until the first UpdateItem, which recomputes it from the
    // lines.
    SetIsVisible(isVisible);
}

QList<QObject*> InformationAreaItem::FeatureOptionItemList() const
{
    // Builds a new list on each call, converting the line pointers to the QObject pointers Qt
    // expects.
    return QList<QObject*>(m_featureOptionItem.begin(), m_featureOptionItem.end());
}

void InformationAreaItem::SetIsVisible(bool value)
{
    SetProperty(m_isVisible, value, "IsVisible");
}

bool InformationAreaItem::IsGroupItem(const std::string& featureName) const
{
    return std::any_of(m_featureOptionItem.begin(), m_featureOptionItem.end(),
                       [&](const InformationFeatureOptionItem* line) {
                           return line->FeatureNodeName() == featureName;
                       });
}

void InformationAreaItem::UpdateItem(const Models::InformationAreaFeatureOptionUpdate& message)
{
    // Only the first line with the feature's name is updated, so names should be unique within a
    // group.
    const auto line = std::find_if(m_featureOptionItem.begin(), m_featureOptionItem.end(),
                                   [&](const InformationFeatureOptionItem* item) {
                                       return item->FeatureNodeName() == message.FeatureNodeName;
                                   });
    if (line != m_featureOptionItem.end()) {
        (*line)->ChangeProperty(message);
    }
    // Runs even when no line matched. One visible line is enough to show the group; a group
    // without lines is hidden.
    SetIsVisible(std::any_of(m_featureOptionItem.begin(), m_featureOptionItem.end(),
                             [](const InformationFeatureOptionItem* item) { return item->IsVisible(); }));
}

// ------------------------------------------------------------------- layer

InformationAreaImage::InformationAreaImage(std::string source, QObject* parent)
    : BaseViewModel(parent), m_source(std::move(source))
{
}

QString InformationAreaImage::SourceText() const
{
    // The source is kept as given and mapped to an asset URL at each read.
    return QString::fromStdString(App::AssetUrl(m_source));
}

} // namespace Lumetra::ViewModels
