#pragma once

// The job preview dialog: its texts, the page list with a check box per page,
// the Print and Cancel commands, the progress ring, and the view models of the
// rendered page and of the paging bar, which it owns. Every decision is taken
// by its model, PrintPreviewPageModel. QtCore.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

namespace Lumetra::Models {
class PrintPreviewPageModel;
}

namespace Lumetra::ViewModels {

class PreviewPaginationControlViewModel;
class PrintPreviewControlViewModel;

// One row of the page list: its page's name and number and whether the page is
// printed. The check box's state is kept equal to IsChecked both ways.
class PageCheckBoxInfo : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString PageName READ PageName CONSTANT)
    Q_PROPERTY(int PageNumber READ PageNumber CONSTANT)
    LUMETRA_PROPERTY(bool, IsChecked)
    // The row shows only its name (the pages are printed together).
    LUMETRA_PROPERTY(bool, IsCheckBoxHidden)

  public:
    using RowHandler = std::function<void(PageCheckBoxInfo& row)>;
    using ActionHandler = std::function<void()>;

    PageCheckBoxInfo(QString pageName, bool isChecked, int pageNumber);

    QString PageName() const { return m_pageName; }
    int PageNumber() const { return m_pageNumber; }

    RowHandler HideCheckBoxHandler;
    RowHandler ClickHandler;
    ActionHandler CheckedHandler;

    // The check box was clicked.
    Q_INVOKABLE void OnClick();
    // The check box's state changed to `checked`: stored, then the checked
    // handler and the hide handler run.
    Q_INVOKABLE void OnCheckedChanged(bool checked);

  private:
    QString m_pageName;
    int m_pageNumber;
};

class PrintPreviewPageViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString PrintPage READ PrintPage CONSTANT)
    Q_PROPERTY(QString PrintPreviewPrintButtonContent READ PrintPreviewPrintButtonContent CONSTANT)
    Q_PROPERTY(QString PrintPreviewCancelButtonContent READ PrintPreviewCancelButtonContent CONSTANT)
    Q_PROPERTY(QString AppBarAppliIconSource READ AppBarAppliIconSource CONSTANT)
    Q_PROPERTY(QList<QObject*> CheckBoxItems READ CheckBoxItemObjects NOTIFY CheckBoxItemsChanged)
    Q_PROPERTY(QObject* OnPrintButtonCommand READ OnPrintButtonCommand CONSTANT)
    Q_PROPERTY(QObject* OnCancelButtonCommand READ OnCancelButtonCommand CONSTANT)
    Q_PROPERTY(QObject* PaginationViewModel READ PaginationViewModelObject CONSTANT)
    Q_PROPERTY(QObject* ControlViewModel READ ControlViewModelObject CONSTANT)
    LUMETRA_NOTIFY_PROPERTY(QString, PrintQueueNameText)
    LUMETRA_NOTIFY_PROPERTY(int, CheckBoxSelectedIndex)
    LUMETRA_PROPERTY(bool, IsPrintButtonEnabled)
    LUMETRA_PROPERTY(bool, IsPreviewPanelVisible)
    LUMETRA_PROPERTY(bool, IsProgressRingVisible)
    LUMETRA_PROPERTY(bool, IsProgressRingActive)

  public:
    explicit PrintPreviewPageViewModel(Base::IScheduler& scheduler);
    ~PrintPreviewPageViewModel() override;

    Models::PrintPreviewPageModel& Model() { return *m_model; }
    PreviewPaginationControlViewModel& PaginationViewModel() { return *m_pagination; }
    PrintPreviewControlViewModel& ControlViewModel() { return *m_control; }

    QString PrintPage() const;
    QString PrintPreviewPrintButtonContent() const;
    QString PrintPreviewCancelButtonContent() const;
    static QString AppBarAppliIconSource() { return "ms-appx:///Assets/About/icon.svg"; }

    const std::vector<std::unique_ptr<PageCheckBoxInfo>>& CheckBoxItems() const { return m_rows; }
    // Appends the rows with one notice: the page list builds its rows once.
    void AddCheckBoxItems(std::vector<std::unique_ptr<PageCheckBoxInfo>> rows);
    QList<QObject*> CheckBoxItemObjects() const;

    // Notifies on change and then raises the model's title event.
    const QString& PrintQueueNameText() const { return m_printQueueNameText; }
    void SetPrintQueueNameText(const QString& text);
    // -1 (a list clearing its selection) is ignored; every other value is
    // stored and notified, also when it did not change.
    int CheckBoxSelectedIndex() const { return m_checkBoxSelectedIndex; }
    void SetCheckBoxSelectedIndex(const int& index);

    QObject* OnPrintButtonCommand();
    QObject* OnCancelButtonCommand();

    // The page list's selection changed (the list behaviour).
    Q_INVOKABLE void PageListViewSelectionChanged();

  Q_SIGNALS:
    void CheckBoxItemsChanged();

  private:
    QObject* PaginationViewModelObject();
    QObject* ControlViewModelObject();

    std::vector<std::unique_ptr<PageCheckBoxInfo>> m_rows;
    QString m_printQueueNameText;
    int m_checkBoxSelectedIndex = 0;
    Base::DelegateCommand* m_printCommand = nullptr;
    Base::DelegateCommand* m_cancelCommand = nullptr;
    std::unique_ptr<PreviewPaginationControlViewModel> m_pagination;
    std::unique_ptr<PrintPreviewControlViewModel> m_control;
    std::unique_ptr<Models::PrintPreviewPageModel> m_model;
};

} // namespace Lumetra::ViewModels
