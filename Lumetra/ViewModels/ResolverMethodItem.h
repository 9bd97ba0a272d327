#pragma once

// One way out of a settings conflict, as the conflict dialog lists it: a radio
// button that names the feature and option it keeps and the changes it makes to
// other features. The view of a ResolverMethod record that the constraint checker
// builds. QtCore.

#include <QtCore/QString>

#include <string>
#include <utility>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/DialogServices.h"
#include "Lumetra/Base/Event.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

namespace Lumetra::ViewModels {

class ResolverMethodItem : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(int ID READ ID NOTIFY IDChanged)
    Q_PROPERTY(QString IDStr READ IDStr NOTIFY IDChanged)
    Q_PROPERTY(QString FeatureName READ FeatureName CONSTANT)
    Q_PROPERTY(QString OptionName READ OptionName CONSTANT)
    Q_PROPERTY(QString DisplayName READ DisplayName CONSTANT)
    Q_PROPERTY(QString DisplayNameAndComplement READ DisplayNameAndComplement CONSTANT)
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked NOTIFY IsCheckedChanged)
    Q_PROPERTY(QObject* RadioButtonCheckedCommand READ RadioButtonCheckedCommand CONSTANT)

  public:
    // Each change as shown: the feature and one text, or the text before and after.
    using ResolvedFeatures = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // The same changes as the ticket takes them: feature and option name.
    using ResolvedFeaturesSource = std::vector<std::pair<std::string, std::string>>;

    // Checked exactly when `id` is 0.
    ResolverMethodItem(int id, std::string featureName, std::string optionName, std::string displayName,
                       std::string complement, ResolvedFeatures resolvedFeatures,
                       ResolvedFeaturesSource resolvedFeaturesSource);
    explicit ResolverMethodItem(const Base::ResolverMethod& method);

    int ID() const { return m_id; }
    QString IDStr() const { return QString::number(m_id); }
    QString FeatureName() const { return QString::fromStdString(m_featureName); }
    QString OptionName() const { return QString::fromStdString(m_optionName); }
    QString DisplayName() const { return QString::fromStdString(m_displayName); }
    QString DisplayNameAndComplement() const;
    bool IsChecked() const { return m_isChecked; }
    void SetIsChecked(const bool& value) { SetProperty(m_isChecked, value, "IsChecked"); }
    // Written by the dialog's view model, which the radio buttons already follow.
    void SetIsCheckedSilently(bool value) { m_isChecked = value; }
    const ResolvedFeaturesSource& ResolverdFeaturesSrc() const { return m_resolvedFeaturesSource; }

    // The command of the radio button, made on first use.
    Base::DelegateCommandBase* RadioButtonCheckedCommand();

    // The position in the priority order the checker gave the methods; the first
    // is checked. Without change notification: the dialog is not shown yet.
    void ChangeIDToCurrentIndex(int index);
    // The feature names of the changes, in order.
    std::vector<std::string> GetResolveFeatureName() const;
    // One line per change: "- " feature name ":" text, and "->" the new text when
    // the change has two.
    std::string GetResolveFeaturesStr() const;
    // The user checked this method: raises ResolveMethodItemSelectChange with ID.
    void ResolverItemChanged(const QString& parameter);

    // Raised with the item and its ID when the user checks it.
    Base::Event<ResolverMethodItem*, int> ResolveMethodItemSelectChange;

  Q_SIGNALS:
    void IDChanged();
    void IsCheckedChanged();

  private:
    int m_id;
    std::string m_featureName;
    std::string m_optionName;
    std::string m_displayName;
    std::string m_complement;
    bool m_isChecked;
    ResolvedFeatures _resolvedFeatures;
    ResolvedFeaturesSource m_resolvedFeaturesSource;
    Base::DelegateCommandT<QString>* m_radioButtonCheckedCommand = nullptr;
};

} // namespace Lumetra::ViewModels
