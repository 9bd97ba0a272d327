#pragma once

// The rows of the information area: a group under its heading, a feature line of
// a group, and a layer of the result picture. QtCore.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <any>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseViewModel.h"
#include "Lumetra/Models/Messages.h"

namespace Lumetra::ViewModels {

// An option as QML shows it: an option name as text, a check state as a flag,
// nothing for an empty value or any other kind.
QVariant InformationOptionToVariant(const std::any& option);

// One feature's line: the feature, its option and the text shown.
class InformationFeatureOptionItem : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString FeatureNodeName READ FeatureNodeNameText NOTIFY FeatureNodeNameChanged)
    Q_PROPERTY(QVariant OptionNodeName READ OptionNodeNameValue NOTIFY OptionNodeNameChanged)
    Q_PROPERTY(QString DisplayText READ DisplayTextValue NOTIFY DisplayTextChanged)
    Q_PROPERTY(bool IsVisible READ IsVisible NOTIFY IsVisibleChanged)

  public:
    InformationFeatureOptionItem(std::string featureNodeName, std::any optionNodeName, std::string displayText,
                                 bool isVisible, QObject* parent = nullptr);

    const std::string& FeatureNodeName() const { return m_featureNodeName; }
    const std::any& OptionNodeName() const { return m_optionNodeName; }
    const std::string& DisplayText() const { return m_displayText; }
    bool IsVisible() const { return m_isVisible; }

    QString FeatureNodeNameText() const { return QString::fromStdString(m_featureNodeName); }
    QVariant OptionNodeNameValue() const { return InformationOptionToVariant(m_optionNodeName); }
    QString DisplayTextValue() const { return QString::fromStdString(m_displayText); }

    void SetOptionNodeName(const std::any& value);
    void SetDisplayText(const std::string& value);
    void SetIsVisible(bool value);

    // Takes the option, text and visibility of the message; the feature stays.
    void ChangeProperty(const Models::InformationAreaFeatureOptionUpdate& message);

  Q_SIGNALS:
    void FeatureNodeNameChanged();
    void OptionNodeNameChanged();
    void DisplayTextChanged();
    void IsVisibleChanged();

  private:
    std::string m_featureNodeName;
    std::any m_optionNodeName;
    std::string m_displayText;
    bool m_isVisible = false;
};

// One group: its heading and its feature lines, visible while one line is.
class InformationAreaItem : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString GroupName READ GroupNameText NOTIFY GroupNameChanged)
    Q_PROPERTY(QString HeaderName READ HeaderNameText NOTIFY HeaderNameChanged)
    Q_PROPERTY(bool IsVisible READ IsVisible NOTIFY IsVisibleChanged)
    Q_PROPERTY(QList<QObject*> FeatureOptionItem READ FeatureOptionItemList NOTIFY FeatureOptionItemChanged)

  public:
    // Takes the lines (re-parented to the group).
    InformationAreaItem(std::string groupName, std::vector<InformationFeatureOptionItem*> featureOptionItem,
                        std::string headerName, bool isVisible, QObject* parent = nullptr);

    const std::string& GroupName() const { return m_groupName; }
    const std::string& HeaderName() const { return m_headerName; }
    bool IsVisible() const { return m_isVisible; }
    const std::vector<InformationFeatureOptionItem*>& FeatureOptionItem() const { return m_featureOptionItem; }

    QString GroupNameText() const { return QString::fromStdString(m_groupName); }
    QString HeaderNameText() const { return QString::fromStdString(m_headerName); }
    QList<QObject*> FeatureOptionItemList() const;

    void SetIsVisible(bool value);

    // One of the group's lines shows that feature.
    bool IsGroupItem(const std::string& featureName) const;
    // Applies the message to the first line of its feature, then shows the group
    // while any line is visible.
    void UpdateItem(const Models::InformationAreaFeatureOptionUpdate& message);

  Q_SIGNALS:
    void GroupNameChanged();
    void HeaderNameChanged();
    void IsVisibleChanged();
    void FeatureOptionItemChanged();

  private:
    std::string m_groupName;
    std::string m_headerName;
    bool m_isVisible = false;
    std::vector<InformationFeatureOptionItem*> m_featureOptionItem;
};

// One layer of the result picture: the location of its picture.
class InformationAreaImage : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString Source READ SourceText NOTIFY SourceChanged)

  public:
    explicit InformationAreaImage(std::string source, QObject* parent = nullptr);

    const std::string& Source() const { return m_source; }
    // The location as the view loads it (the layer's picture is drawn from its name).
    QString SourceText() const;

  Q_SIGNALS:
    void SourceChanged();

  private:
    std::string m_source;
};

} // namespace Lumetra::ViewModels
