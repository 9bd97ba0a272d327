/*
 * Ties the preview dialog's bindings to PrintPreviewPageModel: commands, the title text and list
 * selection changes are passed on to it, and this class decides little itself. It owns the page
 * rows, the paging bar's and the rendered page's view models, and the model. Rows report clicks
 * and check changes through handlers that others install on them.
 */
#include "Lumetra/ViewModels/PrintPreviewPageViewModel.h"

#include "Lumetra/Base/Strings.h"
#include "Lumetra/Models/PrintPreviewPageModel.h"
#include "Lumetra/ViewModels/PreviewPaginationControlViewModel.h"
#include "Lumetra/ViewModels/PrintPreviewControlViewModel.h"

namespace Lumetra::ViewModels {

PageCheckBoxInfo::PageCheckBoxInfo(QString pageName, bool isChecked, int pageNumber)
    : m_pageName(std::move(pageName)), m_pageNumber(pageNumber)
{
    m_IsChecked = isChecked;
}

void PageCheckBoxInfo::OnClick()
{
    // Calling an empty std::function throws bad_function_call, so a row without this handler
    // ignores the click.
    if (ClickHandler) {
        ClickHandler(*this);
    }
}

void PageCheckBoxInfo::OnCheckedChanged(bool checked)
{
    // Stored before the handlers run, so that a handler which counts the checked rows already sees
    // the new state.
    SetIsChecked(checked);
    if (CheckedHandler) {
        CheckedHandler();
    }
    if (HideCheckBoxHandler) {
        HideCheckBoxHandler(*this);
    }
}

PrintPreviewPageViewModel::PrintPreviewPageViewModel(Base::IScheduler& scheduler)
    : m_pagination(std::make_unique<PreviewPaginationControlViewModel>()),
      m_control(std::make_unique<PrintPreviewControlViewModel>(scheduler))
{
    // Created last, in the body, because the model gets this object by reference and both child
    // view models must exist by then. It is also the last member declared, so it is destroyed
    // before them.
    m_model = std::make_unique<Models::PrintPreviewPageModel>(*this, scheduler);
}

PrintPreviewPageViewModel::~PrintPreviewPageViewModel() = default;

QString PrintPreviewPageViewModel::PrintPage() const
{
    return QString::fromStdString(Base::LoadString("Settings", "PrintPage"));
}

QString PrintPreviewPageViewModel::PrintPreviewPrintButtonContent() const
{
    return QString::fromStdString(Base::LoadString("Settings", "Print"));
}

QString PrintPreviewPageViewModel::PrintPreviewCancelButtonContent() const
{
    return QString::fromStdString(Base::LoadString("Settings", "Cancel"));
}

void PrintPreviewPageViewModel::AddCheckBoxItems(std::vector<std::unique_ptr<PageCheckBoxInfo>> rows)
{
    // An empty batch raises no notice, so bound lists are not rebuilt for nothing.
    if (rows.empty()) {
        return;
    }
    m_rows.reserve(m_rows.size() + rows.size());
    for (auto& row : rows) {
        m_rows.push_back(std::move(row));
    }
    Q_EMIT CheckBoxItemsChanged();
}

QList<QObject*> PrintPreviewPageViewModel::CheckBoxItemObjects() const
{
    QList<QObject*> rows;
    rows.reserve(static_cast<qsizetype>(m_rows.size()));
    for (const auto& row : m_rows) {
        // The list carries plain pointers; the rows stay owned by m_rows.
        rows.push_back(row.get());
    }
    return rows;
}

void PrintPreviewPageViewModel::SetPrintQueueNameText(const QString& text)
{
    // The model is told only when SetProperty reports a change, so setting the same name twice
    // raises one event.
    if (SetProperty(m_printQueueNameText, text, "PrintQueueNameText")) {
        m_model->PrintQueueNameTextChangedInvoke();
    }
}

void PrintPreviewPageViewModel::SetCheckBoxSelectedIndex(const int& index)
{
    if (index == -1) {
        return;
    }
    SetPropetyEverytime(m_checkBoxSelectedIndex, index, "CheckBoxSelectedIndex");
}

QObject* PrintPreviewPageViewModel::OnPrintButtonCommand()
{
    // The command is kept in the member, so the CONSTANT property can hand out the same object at
    // each read. The lambda looks up m_model when it runs.
    return Base::DelegateCommand::Kept(m_printCommand, this,
        [this] { m_model->OnPrintButtonCommand(); }, "PrintPreviewPageViewModel");
}

QObject* PrintPreviewPageViewModel::OnCancelButtonCommand()
{
    return Base::DelegateCommand::Kept(m_cancelCommand, this,
        [this] { m_model->OnCancelButtonCommand(); }, "PrintPreviewPageViewModel");
}

void PrintPreviewPageViewModel::PageListViewSelectionChanged()
{
    // The view cannot await the model's task, so it goes to Forget under a name for the log.
    Base::Forget(m_model->PageListViewSelectionChanged(), "PrintPreviewPage.PageListViewSelectionChanged");
}

QObject* PrintPreviewPageViewModel::PaginationViewModelObject()
{
    return m_pagination.get();
}

QObject* PrintPreviewPageViewModel::ControlViewModelObject()
{
    return m_control.get();
}

} // namespace Lumetra::ViewModels
