/*
 * Turns a property name into two notifications, the general PropertyChanged signal and then the
 * property's own NOTIFY signal, found through the Qt meta-object.
 */
#include "Lumetra/Base/ViewModel/BaseViewModel.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>

#include <exception>
#include <string>

#include "Lumetra/Base/UiLog.h"

namespace Lumetra::Base::ViewModel {

// Only the token's lifetime matters, not the char it holds.
BaseViewModel::BaseViewModel(QObject* parent) : QObject(parent), m_liveness(std::make_shared<char>(0)) {}

BaseViewModel::~BaseViewModel() = default;

void BaseViewModel::OnPropertyChanged(const char* name)
{
    if (name == nullptr || *name == '\0') {
        return;
    }
    try {
        Q_EMIT PropertyChanged(QString::fromUtf8(name));
        // Virtual, so properties declared in derived classes are found too.
        const QMetaObject* meta = metaObject();
        const int index = meta->indexOfProperty(name);
        if (index >= 0) {
            const QMetaProperty property = meta->property(index);
            if (property.hasNotifySignal() && property.notifySignal().parameterCount() == 0) {
                // The direct connection runs listeners inside this try block.
                property.notifySignal().invoke(this, Qt::DirectConnection);
            }
        }
    } catch (const std::exception& error) {
        Base::LogUi("BaseViewModel",
            std::string("propertyName: ") + name + ", exception:" + error.what());
    }
}

}  // namespace Lumetra::Base::ViewModel
