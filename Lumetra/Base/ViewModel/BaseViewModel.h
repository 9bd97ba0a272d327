#pragma once

// The base of every view model: change notification by property name. QtCore
// only. OnPropertyChanged("X") raises PropertyChanged("X") for C++ listeners and
// the NOTIFY signal of the Q_PROPERTY named X for QML bindings.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

#include "Lumetra/Base/ViewModel/Property.h"

namespace Lumetra::Base::ViewModel {

class BaseViewModel : public QObject
{
    Q_OBJECT

public:
    explicit BaseViewModel(QObject* parent = nullptr);
    ~BaseViewModel() override;

    // A token that lives exactly as long as this object; the message bus keeps a
    // weak reference to it, so that a destroyed subscriber is never called.
    std::weak_ptr<void> LivenessToken() const { return m_liveness; }

Q_SIGNALS:
    void PropertyChanged(const QString& propertyName);

protected:
    // Nothing happens for a null or empty name. A listener that throws is caught
    // and logged under "BaseViewModel"; the listeners after it are not called.
    virtual void OnPropertyChanged(const char* name);

    // Stores the value and notifies when it differs from the stored one.
    template <class T>
    bool SetProperty(T& field, const T& value, const char* name)
    {
        if (field == value) {
            return false;
        }
        field = value;
        OnPropertyChanged(name);
        return true;
    }

    // Stores the value and notifies whether or not it changed.
    template <class T>
    bool SetPropetyEverytime(T& field, const T& value, const char* name)
    {
        field = value;
        OnPropertyChanged(name);
        return true;
    }

private:
    std::shared_ptr<void> m_liveness;
};

}  // namespace Lumetra::Base::ViewModel
