/*
 * Represents one choice in a settings conflict: it keeps the texts and changes of a resolver
 * record, formats them for display and raises an event when the choice is made. The ID is a
 * position as well as an identifier, and position 0 is the checked one, both at construction and
 * after ChangeIDToCurrentIndex.
 */
#include "Lumetra/ViewModels/ResolverMethodItem.h"

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Tasks/Shared/Localization.h"

namespace Lumetra::ViewModels {

ResolverMethodItem::ResolverMethodItem(int id, std::string featureName, std::string optionName,
                                       std::string displayName, std::string complement,
                                       ResolvedFeatures resolvedFeatures,
                                       ResolvedFeaturesSource resolvedFeaturesSource)
    : m_id(id), m_featureName(std::move(featureName)), m_optionName(std::move(optionName)),
      m_displayName(std::move(displayName)), m_complement(std::move(complement)), m_isChecked(id == 0),
      _resolvedFeatures(std::move(resolvedFeatures)),
      m_resolvedFeaturesSource(std::move(resolvedFeaturesSource))
{}

// Copies the record's fields into the item, which therefore does not depend on the record
// afterwards.
ResolverMethodItem::ResolverMethodItem(const Base::ResolverMethod& method)
    : ResolverMethodItem(method.ID, method.FeatureName, method.OptionName, method.DisplayName,
                         method.Complement, method.ResolvedFeatures, method.ResolvedFeaturesSource)
{}

// The complement goes on a second line; when it is empty, no trailing line break is added.
QString ResolverMethodItem::DisplayNameAndComplement() const
{
    return QString::fromStdString(m_complement.empty() ? m_displayName : m_displayName + "\n" + m_complement);
}

Base::DelegateCommandBase* ResolverMethodItem::RadioButtonCheckedCommand()
{
    if (m_radioButtonCheckedCommand == nullptr) {
        m_radioButtonCheckedCommand = new Base::DelegateCommandT<QString>(
            [this](const QString& parameter) { ResolverItemChanged(parameter); }, "ResolverMethodItem");
        // The item becomes the QObject parent and deletes the command with itself, so the captured
        // `this` stays valid as long as the command exists.
        m_radioButtonCheckedCommand->setParent(this);
    }
    return m_radioButtonCheckedCommand;
}

// Sets the flag both ways: an item moved from 0 to 2 loses its check.
void ResolverMethodItem::ChangeIDToCurrentIndex(int index)
{
    m_id = index;
    m_isChecked = index == 0;
}

std::vector<std::string> ResolverMethodItem::GetResolveFeatureName() const
{
    std::vector<std::string> names;
    names.reserve(_resolvedFeatures.size());
    for (const auto& [feature, values] : _resolvedFeatures) {
        names.push_back(feature);
    }
    return names;
}

// A feature labelled "Size" with the values "A4" and "A3" gives "- Size:A4->A3"; with "A4" alone
// it gives "- Size:A4". An empty value list makes at(0) throw std::out_of_range.
std::string ResolverMethodItem::GetResolveFeaturesStr() const
{
    const auto& strings = Tasks::Shared::Localization::GetInstance();
    const bool isInk = Models::PrintTicket::GetInstance().IsInkModel();
    std::string text;
    for (std::size_t i = 0; i < _resolvedFeatures.size(); ++i) {
        const auto& [feature, values] = _resolvedFeatures[i];
        if (i != 0) {
            text += "\n";
        }
        text += "- ";
        // A change always names the text it starts from.
        text += strings.LoadStringWithModelType(feature, feature, isInk) + ":" + values.at(0);
        // The arrow needs exactly two values; for any other count only the first is shown.
        if (values.size() == 2) {
            text += "->" + values[1];
        }
    }
    return text;
}

// The parameter serves the log only. Listeners get the current ID, which reflects any renumbering,
// and m_isChecked is not touched here.
void ResolverMethodItem::ResolverItemChanged(const QString& parameter)
{
    constexpr const char* logPoint = "ResolverMethodItem.ResolverItemChanged";
    Base::LogUi(logPoint, parameter.toStdString() + " start");
    ResolveMethodItemSelectChange.Raise(this, m_id);
    Base::LogUi(logPoint, parameter.toStdString() + " end");
}

} // namespace Lumetra::ViewModels
