/*
 * Keeps the commands the view binds to apart from the work they start. The view sees fixed command
 * objects, while other code installs the work as handlers, one per ActionType slot, through
 * SetActionHandler, and the key handler through SetKeyDownActionHandler. Page state travels the
 * other way: SetCurrentPage and SetTotalPages take the numbers, and the page texts and the state
 * of the four paging buttons follow from them. The two numbers are optional, so the bar can exist
 * before a page or a page count is known.
 */
#pragma once

// The paging and zoom bar of the job preview: its pictures, tooltips, the page
// box's texts, the enabled state and opacity of the four paging buttons, and
// commands that call the handlers the preview's model and page install. QtCore.

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "Lumetra/Base/DelegateCommand.h"
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

namespace Lumetra::ViewModels {

class PreviewPaginationControlViewModel : public Base::ViewModel::BaseViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString FirstPageImageSource READ FirstPageImageSource CONSTANT)
    Q_PROPERTY(QString PreviousPageImageSource READ PreviousPageImageSource CONSTANT)
    Q_PROPERTY(QString NextPageImageSource READ NextPageImageSource CONSTANT)
    Q_PROPERTY(QString LastPageImageSource READ LastPageImageSource CONSTANT)
    Q_PROPERTY(QString FitToScreenImageSource READ FitToScreenImageSource CONSTANT)
    Q_PROPERTY(QString ZoomInImageSource READ ZoomInImageSource CONSTANT)
    Q_PROPERTY(QString ZoomOutImageSource READ ZoomOutImageSource CONSTANT)
    Q_PROPERTY(QString FirstPage READ FirstPage CONSTANT)
    Q_PROPERTY(QString PreviousPage READ PreviousPage CONSTANT)
    Q_PROPERTY(QString NextPage READ NextPage CONSTANT)
    Q_PROPERTY(QString LastPage READ LastPage CONSTANT)
    Q_PROPERTY(QString FitToScreen READ FitToScreen CONSTANT)
    Q_PROPERTY(QString ZoomIn READ ZoomIn CONSTANT)
    Q_PROPERTY(QString ZoomOut READ ZoomOut CONSTANT)
    Q_PROPERTY(QObject* FirstPageButtonCommand READ FirstPageButtonCommand CONSTANT)
    Q_PROPERTY(QObject* PreviousPageButtonCommand READ PreviousPageButtonCommand CONSTANT)
    Q_PROPERTY(QObject* NextPageButtonCommand READ NextPageButtonCommand CONSTANT)
    Q_PROPERTY(QObject* LastPageButtonCommand READ LastPageButtonCommand CONSTANT)
    Q_PROPERTY(QObject* FitToScreenButtonCommand READ FitToScreenButtonCommand CONSTANT)
    Q_PROPERTY(QObject* ZoomInButtonCommand READ ZoomInButtonCommand CONSTANT)
    Q_PROPERTY(QObject* ZoomOutButtonCommand READ ZoomOutButtonCommand CONSTANT)
    Q_PROPERTY(QObject* LostFocusCommand READ LostFocusCommand CONSTANT)
    Q_PROPERTY(QObject* KeyDownCommand READ KeyDownCommand CONSTANT)
    LUMETRA_PROPERTY(bool, IsPreviewPaginationEnabled)
    LUMETRA_PROPERTY(QString, CurrentPageText)
    LUMETRA_PROPERTY(QString, TotalPagesText)
    LUMETRA_PROPERTY(bool, IsFirstPageButtonEnabled)
    LUMETRA_PROPERTY(bool, IsPreviousPageButtonEnabled)
    LUMETRA_PROPERTY(bool, IsNextPageButtonEnabled)
    LUMETRA_PROPERTY(bool, IsLastPageButtonEnabled)
    LUMETRA_PROPERTY(double, FirstPageButtonOpacity)
    LUMETRA_PROPERTY(double, PreviousPageButtonOpacity)
    LUMETRA_PROPERTY(double, NextPageButtonOpacity)
    LUMETRA_PROPERTY(double, LastPageButtonOpacity)

  public:
    // The values are array indexes as well as names: the handler array and the command array are
    // both sized by Max and use one slot per action. Keep the numbers contiguous from 0, and add a
    // new action before Max with Max raised by one, or the arrays lose their match with the enum.
    enum class ActionType
    {
        FirstPage = 0,
        PreviousPage = 1,
        NextPage = 2,
        LastPage = 3,
        FitToScreen = 4,
        ZoomIn = 5,
        ZoomOut = 6,
        LostFocus = 7,
        // The number of slots, not an action. With Max at 8 the valid indexes are 0 to 7, so
        // passing Max as a type would point one past the end of both arrays.
        Max = 8
    };
    using ActionHandler = std::function<void()>;
    // The key's virtual-key number (Enter is 13).
    using KeyDownHandler = std::function<void(int virtualKey)>;

    PreviewPaginationControlViewModel();
    ~PreviewPaginationControlViewModel() override;

    // The picture getters are static because they use no state of the object; they return only an
    // address and load nothing here.
    static QString FirstPageImageSource() { return "ms-appx:///Assets/Common/page_firstpage.svg"; }
    static QString PreviousPageImageSource() { return "ms-appx:///Assets/Common/page_back.svg"; }
    static QString NextPageImageSource() { return "ms-appx:///Assets/Common/page_next.svg"; }
    static QString LastPageImageSource() { return "ms-appx:///Assets/Common/page_lastpage.svg"; }
    static QString FitToScreenImageSource() { return "ms-appx:///Assets/Common/zoom_100percent.svg"; }
    static QString ZoomInImageSource() { return "ms-appx:///Assets/Common/zoom_in.svg"; }
    static QString ZoomOutImageSource() { return "ms-appx:///Assets/Common/zoom_out.svg"; }
    // The tooltip properties are declared CONSTANT, so no notify signal tells a binding to read
    // these texts a second time.
    QString FirstPage() const;
    QString PreviousPage() const;
    QString NextPage() const;
    QString LastPage() const;
    QString FitToScreen() const;
    QString ZoomIn() const;
    QString ZoomOut() const;

    // The eight getters without a key argument differ only in the slot they pass to Command. Their
    // properties are CONSTANT, so a getter has to return the same object for the whole life of the
    // view model; a binding would not notice a replacement.
    QObject* FirstPageButtonCommand() { return Command(ActionType::FirstPage); }
    QObject* PreviousPageButtonCommand() { return Command(ActionType::PreviousPage); }
    QObject* NextPageButtonCommand() { return Command(ActionType::NextPage); }
    QObject* LastPageButtonCommand() { return Command(ActionType::LastPage); }
    QObject* FitToScreenButtonCommand() { return Command(ActionType::FitToScreen); }
    QObject* ZoomInButtonCommand() { return Command(ActionType::ZoomIn); }
    QObject* ZoomOutButtonCommand() { return Command(ActionType::ZoomOut); }
    QObject* LostFocusCommand() { return Command(ActionType::LostFocus); }
    // Kept outside the slot scheme because its handler needs the key number, which an
    // ActionHandler cannot take.
    QObject* KeyDownCommand();

    // Setting a page number with a value writes its text; then the button rules run.
    const std::optional<std::uint32_t>& CurrentPage() const { return m_currentPage; }
    // An empty optional means that the page is not known, which is different from a page number of
    // 0.
    void SetCurrentPage(std::optional<std::uint32_t> page);
    const std::optional<std::uint32_t>& TotalPages() const { return m_totalPages; }
    void SetTotalPages(std::optional<std::uint32_t> pages);

    // Previous and First need page 2 or later; Next and Last a page before the last.
    Q_INVOKABLE void EvaluateButtonEnabledStates();

    void SetActionHandler(ActionType type, ActionHandler handler);
    // Replaces the handler set before; an empty function removes it.
    void SetKeyDownActionHandler(KeyDownHandler handler) { m_keyDownActionHandler = std::move(handler); }
    // Runs the handler of the slot (nothing when it is empty).
    void RunAction(ActionType type);

  private:
    Base::DelegateCommand* Command(ActionType type);

    // Each std::function starts empty, so a slot has no work until SetActionHandler fills it.
    std::array<ActionHandler, static_cast<int>(ActionType::Max)> m_actionHandlers;
    // The braces set every pointer to null at construction; without them the array would hold
    // indeterminate pointers.
    std::array<Base::DelegateCommand*, static_cast<int>(ActionType::Max)> m_commands{};
    KeyDownHandler m_keyDownActionHandler;
    Base::DelegateCommandT<int>* m_keyDownCommand = nullptr;
    std::optional<std::uint32_t> m_currentPage;
    std::optional<std::uint32_t> m_totalPages;
};

} // namespace Lumetra::ViewModels
