/*
 * Turns QML items, key codes and strings into the plain types that BaseControlUtil and the Views
 * functions take, and turns their answers into values QML can read. The input handlers describe
 * the control with Describe, cast the page's view model with PageOf, call the rule and log a
 * std::exception instead of passing it on to QML. Text blocks and password boxes are reached
 * through small adapters that look items up by object name in the visual tree. The text adapters
 * live for one call, the password followers as long as their page. The layout and list methods
 * only convert, with an empty list or -1 where there is no answer.
 */
#include "Lumetra/App/Shell/ControlBridge.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <exception>
#include <memory>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"
#include "Lumetra/Base/ViewModel/IViewModel.h"
#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Views/Logic/PasswordBoxFollower.h"
#include "Lumetra/ViewModels/GraphicsSettingsPageViewModel.h"
#include "Lumetra/Views/Logic/SliderTickLabels.h"
#include "Lumetra/Views/Logic/WatermarkPreviewPlacement.h"

namespace Lumetra::App {

namespace {

// Null for a null object or one of another type. Most callers pass that null on to
// BaseControlUtil; followPasswordBoxes stops on it.
Base::ViewModel::BaseSettingPageViewModel* PageOf(QObject* viewModel)
{
    return qobject_cast<Base::ViewModel::BaseSettingPageViewModel*>(viewModel);
}

// Qt does not support exceptions passing through its calls into C++ from QML, so the handlers end
// them here as a log entry under the name of the failed step.
void LogFailure(std::string_view point, const std::exception& error)
{
    Base::LogUi(point,
                                                          std::string("exception:") + error.what());
}

}  // namespace

// Sorts a control by its Qt Quick class name and reads the label that goes with that kind. A null
// or unknown control keeps the default kind, though an unknown one still carries its object name.
Base::ControlRef ControlBridge::Describe(QObject* control)
{
    Base::ControlRef ref;
    if (control == nullptr) {
        return ref;
    }
    ref.ObjectName = control->objectName().toStdString();
    // inherits compares names along the whole chain of base classes, so a control restyled or
    // extended in QML still matches, and the C++ classes need not be included.
    if (control->inherits("QQuickComboBox")) {
        ref.Kind = Base::ControlKind::ComboBox;
        // Read by name at run time: an item without such a property gives an invalid QVariant,
        // which becomes an empty string.
        ref.HeaderOrContent = control->property("header").toString().toStdString();
    } else if (control->inherits("QQuickSpinBox")) {
        ref.Kind = Base::ControlKind::NumberBox;
        ref.HeaderOrContent = control->property("header").toString().toStdString();
    } else if (control->inherits("QQuickCheckBox")) {
        ref.Kind = Base::ControlKind::CheckBox;
        ref.HeaderOrContent = control->property("text").toString().toStdString();
    } else if (control->inherits("QQuickRadioButton")) {
        ref.Kind = Base::ControlKind::RadioButton;
        ref.HeaderOrContent = control->property("text").toString().toStdString();
    } else if (control->inherits("QQuickTextInput") || control->inherits("QQuickTextField")) {
        // A PIN box stays one while its PIN is revealed.
        const bool password = control->property("echoMode").toInt() == 2 ||  // TextInput.Password
                              control->property("isPasswordBox").toBool();
        ref.Kind = password ? Base::ControlKind::PasswordBox : Base::ControlKind::TextBox;
        // The tag may be unset or hold something other than an object; value then gives null, and
        // the cast keeps it null. The cast goes from QObject to an interface, so it needs run-time
        // type information, not a static cast.
        QObject* tag = control->property("tag").value<QObject*>();
        ref.Tag = dynamic_cast<Base::ViewModel::IViewModel*>(tag);
    }
    return ref;
}

int ControlBridge::VirtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up:
        return static_cast<int>(Base::ViewModel::VirtualKey::Up);
    case Qt::Key_Down:
        return static_cast<int>(Base::ViewModel::VirtualKey::Down);
    case Qt::Key_Space:
        return static_cast<int>(Base::ViewModel::VirtualKey::Space);
    // The main Enter key and the one on the number pad are different keys in Qt but one key for
    // the rules.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return static_cast<int>(Base::ViewModel::VirtualKey::Enter);
    default:
        // Zero stands for a key the rules have no name for. The event is still passed on with it.
        return 0;
    }
}

bool ControlBridge::keyDown(QObject* control, int qtKey, QObject* pageViewModel)
{
    // Handled starts as false and is read back after the call, so a rule that throws before
    // setting it leaves the key unhandled.
    Base::KeyEvent event{VirtualKeyOf(qtKey), false};
    try {
        Base::BaseControlUtil::Control_keyDownEvent(Describe(control), event, PageOf(pageViewModel));
    } catch (const std::exception& error) {
        LogFailure("BaseControlUtil.Control_keyDownEvent", error);
    }
    // A handled key leaves the focus on the control it was pressed in, and the result tells the
    // caller whether the key was used.
    if (event.Handled) {
        if (auto* item = qobject_cast<QQuickItem*>(control)) {
            item->forceActiveFocus(Qt::OtherFocusReason);
        }
    }
    return event.Handled;
}

// The rule for text still being typed; focusLost below runs the one for the finished value. Both
// read the text from the box itself, so they work on what it holds at the time of the call.
void ControlBridge::textEdited(QObject* textBox, QObject* pageViewModel)
{
    try {
        Base::BaseControlUtil::TextBoxTextChanging(Describe(textBox), textBox->property("text").toString().toStdString(),
                                                   PageOf(pageViewModel));
    } catch (const std::exception& error) {
        LogFailure("BaseControlUtil.TextBoxTextChanging", error);
    }
}

void ControlBridge::focusLost(QObject* textBox, QObject* pageViewModel)
{
    try {
        Base::BaseControlUtil::TextBoxValueChanged(Describe(textBox), textBox->property("text").toString().toStdString(),
                                                   PageOf(pageViewModel));
    } catch (const std::exception& error) {
        LogFailure("BaseControlUtil.TextBoxValueChanged", error);
    }
}

bool ControlBridge::acceptsText(const QString& text) const
{
    return Base::BaseControlUtil::TextBoxBeforeValueChanging(text.toStdString());
}

void ControlBridge::passwordEdited(QObject* passwordBox, QObject* pageViewModel)
{
    if (passwordBox == nullptr) {
        return;
    }
    try {
        // The result is the text the box should show instead, if there is one. Without a value the
        // box is left untouched, so the typed text stands.
        const auto shown = Base::BaseControlUtil::PasswordBoxValueChanging(
            Describe(passwordBox), passwordBox->property("text").toString().toStdString(), PageOf(pageViewModel));
        if (shown) {
            passwordBox->setProperty("text", QString::fromStdString(*shown));
        }
    } catch (const std::exception& error) {
        LogFailure("BaseControlUtil.PasswordBoxValueChanging", error);
    }
    // Outside the try, so the box gets the focus back after a logged failure as well.
    if (auto* item = qobject_cast<QQuickItem*>(passwordBox)) {
        item->forceActiveFocus(Qt::OtherFocusReason);
    }
}

QVariantMap ControlBridge::numberFormat(const QString& featureName, QObject* pageViewModel) const
{
    const auto format =
        Base::BaseControlUtil::SetDecimalNumberFormater(featureName.toStdString(), PageOf(pageViewModel));
    // An empty map tells QML that the feature has no decimal format, as opposed to a format whose
    // numbers are zero.
    if (!format) {
        return {};
    }
    return {{"integerDigits", format->IntegerDigits},
            {"fractionDigits", format->FractionDigits},
            {"increment", format->Increment}};
}

namespace {

// Searches depth first, the root included, and returns the first match, so of two items with the
// same name the one met earlier wins. It walks childItems, the visual tree, because an item's
// visual parent can differ from its QObject parent.
QQuickItem* FindByName(QQuickItem* root, const QString& name)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (root->objectName() == name) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = FindByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// A QML Text item whose `tag` holds the marked-up text.
class QuickTextBlock : public Base::IInlineTextBlock
{
public:
    // Holds a plain pointer, which is enough because the block lives only during one
    // updateInlineTextBlocks call.
    explicit QuickTextBlock(QQuickItem* item) : m_item(item) {}
    std::optional<std::string> TagText() const override
    {
        const QVariant tag = m_item->property("tag");
        // Only a string tag counts. No value means there is no marked-up text, while an empty
        // string is a tag that is present but empty.
        if (tag.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        return tag.toString().toStdString();
    }
    void AppendStyledText(const std::string& styledText) override
    {
        // Reads the whole text and writes it back longer, so pieces add up in the order of the
        // calls: "a" followed by "b" shows "ab".
        m_item->setProperty("text", m_item->property("text").toString() + QString::fromStdString(styledText));
    }

private:
    QQuickItem* m_item;
};

}  // namespace

void ControlBridge::updateInlineTextBlocks(const QStringList& names, QObject* root)
{
    std::vector<std::string> wanted;
    for (const QString& name : names) {
        wanted.push_back(name.toStdString());
    }
    // Owns the adapters whose plain pointers the callback hands out, so it must outlive the call
    // below. Each sits in its own allocation, so a pointer given out earlier stays valid when the
    // vector grows.
    std::vector<std::unique_ptr<QuickTextBlock>> blocks;
    Base::BaseControlUtil::UpdateInlineTextBlocks(wanted, [&](const std::string& name) -> Base::IInlineTextBlock* {
        QQuickItem* item = FindByName(qobject_cast<QQuickItem*>(root), QString::fromStdString(name));
        // Null for a name that is not found and for an item that is not a Text, as only a Text is
        // sure to have the property written by the adapter.
        if (item == nullptr || !item->inherits("QQuickText")) {
            return nullptr;
        }
        blocks.push_back(std::make_unique<QuickTextBlock>(item));
        return blocks.back().get();
    });
}

namespace {

// A page's password boxes in its visual tree.
class QuickPasswordBoxes : public Views::IPasswordBoxes
{
public:
    explicit QuickPasswordBoxes(QQuickItem* page) : m_page(page) {}
    std::optional<std::string> Text(const std::string& name) const override
    {
        // Looked up anew on each call and not cached, so a box that the page creates or removes
        // later is taken as it is now.
        QQuickItem* box = Find(name);
        if (box == nullptr) {
            return std::nullopt;
        }
        return box->property("text").toString().toStdString();
    }
    void SetText(const std::string& name, const std::string& text) override
    {
        if (QQuickItem* box = Find(name)) {
            box->setProperty("text", QString::fromStdString(text));
        }
    }

private:
    QQuickItem* Find(const std::string& name) const
    {
        QQuickItem* item = FindByName(m_page, QString::fromStdString(name));
        // The kind is checked besides the name, so a plain text box of the same name is never read
        // or overwritten as a password. A box whose PIN is revealed still passes, because Describe
        // also looks at isPasswordBox.
        if (item == nullptr || Describe(item).Kind != Base::ControlKind::PasswordBox) {
            return nullptr;
        }
        return item;
    }
    static Base::ControlRef Describe(QObject* control) { return ControlBridge::Describe(control); }

    // Becomes null when the page is destroyed. The follower is deleted as a child by the page's
    // QObject part, when the item part is already gone; a lookup made then finds nothing instead
    // of touching it.
    QPointer<QQuickItem> m_page;
};

// Lives as a child of the page; stops following when the page's view model goes.
class PasswordBoxFollowing : public QObject
{
public:
    PasswordBoxFollowing(QQuickItem* page, Base::ViewModel::BaseSettingPageViewModel* pageViewModel)
        : QObject(page), m_boxes(page), m_follower(std::make_unique<Views::PasswordBoxFollower>(*pageViewModel, m_boxes))
    {
        // With this as the context, the connection also ends when the page goes before the view
        // model.
        connect(pageViewModel, &QObject::destroyed, this, [this] { m_follower.reset(); });
    }
    ~PasswordBoxFollowing() override { m_follower.reset(); }

private:
    // Declared before the follower, which is constructed with a reference to it: members are built
    // in this order and destroyed in reverse.
    QuickPasswordBoxes m_boxes;
    std::unique_ptr<Views::PasswordBoxFollower> m_follower;
};

}  // namespace

void ControlBridge::followPasswordBoxes(QObject* page, QObject* pageViewModel)
{
    auto* item = qobject_cast<QQuickItem*>(page);
    auto* viewModel = PageOf(pageViewModel);
    if (item == nullptr || viewModel == nullptr) {
        return;
    }
    try {
        // Owned by the page through the QObject parent, so no pointer is kept here. Each call
        // makes a follower of its own, so one call per page and view model is enough.
        new PasswordBoxFollowing(item, viewModel);
    } catch (const std::exception& error) {
        LogFailure("ControlBridge.followPasswordBoxes", error);
    }
}

void ControlBridge::sliderSizeChanged(QObject* slider, double previousWidth, double newWidth,
                                      QObject* pageViewModel)
{
    // MovesTickLabels decides from the two widths whether the labels have to move; if not, the
    // page is not asked.
    if (slider == nullptr || !Views::MovesTickLabels(previousWidth, newWidth)) {
        return;
    }
    // The slider names its view model by a text; anything else names none.
    const QVariant tag = slider->property("tag");
    // Only the graphics page has rectangles to adjust, so for a slider on another page the cast
    // gives null and nothing happens.
    auto* page = qobject_cast<ViewModels::GraphicsSettingsPageViewModel*>(pageViewModel);
    if (tag.typeId() != QMetaType::QString || page == nullptr) {
        return;
    }
    try {
        page->AdjustRectanglePositions(previousWidth, newWidth, tag.toString().toStdString());
    } catch (const std::exception& error) {
        LogFailure("GraphicsSettingPage.Slider_SizeChanged", error);
    }
}

QStringList ControlBridge::tickLabels(double minimum, double maximum, int tickCount) const
{
    QStringList texts;
    for (const auto& text : Views::TickLabelTexts(minimum, maximum, tickCount)) {
        texts.append(QString::fromStdString(text));
    }
    return texts;
}

QVariantList ControlBridge::watermarkPreviewMargin(bool portrait, double width, double height, int x, int y) const
{
    const auto margin = Views::PlaceWatermarkElement(portrait, width, height, x, y);
    // QML gets the margin as a list of two numbers, left first and then top; the two methods below
    // keep the same order.
    return {margin.Left, margin.Top};
}

QVariantList ControlBridge::watermarkPictureMargin(bool portrait, double pictureWidth, double pictureHeight,
                                                   int scaling, int x, int y) const
{
    const auto margin = Views::PlaceWatermarkPicture(portrait, pictureWidth, pictureHeight, scaling, x, y);
    return {margin.Left, margin.Top};
}

QVariantList ControlBridge::headerFooterPreviewMargin(const QString& positionX, bool top, bool bottom, double width,
                                                      double height) const
{
    const auto margin = Views::PlaceHeaderFooterText(positionX.toStdString(), top, bottom, width, height);
    // An empty list means there is no place for the text, so the caller has to check the length
    // before reading the two numbers.
    if (!margin) {
        return {};
    }
    return {margin->Left, margin->Top};
}

int ControlBridge::listKeyStep(int qtKey, int selectedIndex, int count) const
{
    // Only the up and down arrows are told apart here. Enter and Space, which VirtualKeyOf does
    // map, count as Other.
    const auto key = qtKey == Qt::Key_Down ? Views::ListKey::Down
                     : qtKey == Qt::Key_Up ? Views::ListKey::Up
                                           : Views::ListKey::Other;
    // QML cannot take an optional, so a missing result is passed on as -1.
    return Views::ListKeyStep(key, selectedIndex, count).value_or(-1);
}

}  // namespace Lumetra::App
