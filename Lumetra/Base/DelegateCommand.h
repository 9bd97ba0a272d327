#pragma once

// Commands bound to buttons, check boxes, combo boxes and radio buttons. QtCore.
// QML calls Execute(parameter) (fire and forget: a failure is logged under the
// command's owner) and CanExecute(parameter); it follows can-execute changes by
// binding to `revision`:  enabled: cmd.revision >= 0 && cmd.CanExecute(param).

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <string>
#include <utility>

#include "Lumetra/Base/Task.h"

namespace Lumetra::Base {

class DelegateCommandBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ Revision NOTIFY CanExecuteChanged)

public:
    using ExecuteMethod = std::function<Task<>(const QVariant&)>;
    using CanExecuteMethod = std::function<bool(const QVariant&)>;

    // Both delegates are required: a missing one fails with std::invalid_argument
    // "executeMethod". `owner` names the command in the log.
    DelegateCommandBase(ExecuteMethod executeMethod, CanExecuteMethod canExecuteMethod, std::string owner = {});

    // Runs the delegate; completes when its work completes.
    Task<> ExecuteAsync(const QVariant& parameter);

    Q_INVOKABLE void Execute(const QVariant& parameter = {});
    Q_INVOKABLE bool CanExecute(const QVariant& parameter = {}) const;

    void RaiseCanExecuteChanged();
    int Revision() const { return m_revision; }

Q_SIGNALS:
    void CanExecuteChanged();

protected:
    virtual void OnCanExecuteChanged();

private:
    ExecuteMethod m_executeMethod;
    CanExecuteMethod m_canExecuteMethod;
    std::string m_owner;
    int m_revision = 0;
};

// A command without a parameter; the parameter QML passes is ignored.
class DelegateCommand : public DelegateCommandBase
{
public:
    explicit DelegateCommand(std::function<void()> execute, std::string owner = {});
    DelegateCommand(std::function<void()> execute, std::function<bool()> canExecute, std::string owner = {});

    static DelegateCommand* FromAsyncHandler(std::function<Task<>()> execute, QObject* parent = nullptr);
    // The command kept in `slot`, made on first use as a child of `owner` (which
    // deletes it): the lazily made command property of a view model.
    static DelegateCommand* Kept(DelegateCommand*& slot, QObject* owner, std::function<void()> execute,
                                 std::string ownerName = {})
    {
        if (slot == nullptr) {
            slot = new DelegateCommand(std::move(execute), std::move(ownerName));
            slot->setParent(owner);
        }
        return slot;
    }
    static DelegateCommand* FromAsyncHandler(std::function<Task<>()> execute, std::function<bool()> canExecute,
                                             QObject* parent = nullptr);

    using DelegateCommandBase::CanExecute;
    using DelegateCommandBase::ExecuteAsync;
    Task<> ExecuteAsync() { return DelegateCommandBase::ExecuteAsync({}); }
    bool CanExecute() const { return DelegateCommandBase::CanExecute({}); }

private:
    struct AsyncTag
    {
    };
    DelegateCommand(AsyncTag, ExecuteMethod execute, CanExecuteMethod canExecute);
};


// A command with a parameter of type T (the option name of a radio button, a key
// event of the preview's pagination); the QVariant from QML is converted to T.
template <class T>
class DelegateCommandT : public DelegateCommandBase
{
public:
    explicit DelegateCommandT(std::function<void(T)> execute, std::string owner = {})
        : DelegateCommandT(std::move(execute), [](T) { return true; }, std::move(owner))
    {
    }
    DelegateCommandT(std::function<void(T)> execute, std::function<bool(T)> canExecute, std::string owner = {})
        : DelegateCommandBase(Wrap(std::move(execute)), WrapPredicate(std::move(canExecute)), std::move(owner))
    {
    }

    static DelegateCommandT* FromAsyncHandler(std::function<Task<>(T)> execute, QObject* parent = nullptr)
    {
        return FromAsyncHandler(std::move(execute), [](T) { return true; }, parent);
    }
    static DelegateCommandT* FromAsyncHandler(std::function<Task<>(T)> execute, std::function<bool(T)> canExecute,
                                              QObject* parent = nullptr)
    {
        auto* command = new DelegateCommandT(WrapAsync(std::move(execute)), WrapPredicate(std::move(canExecute)));
        command->setParent(parent);
        return command;
    }

    Task<> ExecuteAsync(T parameter) { return DelegateCommandBase::ExecuteAsync(QVariant::fromValue(parameter)); }
    bool CanExecute(T parameter) const { return DelegateCommandBase::CanExecute(QVariant::fromValue(parameter)); }

private:
    DelegateCommandT(ExecuteMethod execute, CanExecuteMethod canExecute)
        : DelegateCommandBase(std::move(execute), std::move(canExecute))
    {
    }
    static ExecuteMethod Wrap(std::function<void(T)> execute)
    {
        if (!execute) {
            return {};
        }
        return [execute = std::move(execute)](const QVariant& parameter) -> Task<> {
            execute(qvariant_cast<T>(parameter));
            return CompletedTask();
        };
    }
    static ExecuteMethod WrapAsync(std::function<Task<>(T)> execute)
    {
        if (!execute) {
            return {};
        }
        return [execute = std::move(execute)](const QVariant& parameter) {
            return execute(qvariant_cast<T>(parameter));
        };
    }
    static CanExecuteMethod WrapPredicate(std::function<bool(T)> canExecute)
    {
        if (!canExecute) {
            return {};
        }
        return [canExecute = std::move(canExecute)](const QVariant& parameter) {
            return canExecute(qvariant_cast<T>(parameter));
        };
    }
};

}  // namespace Lumetra::Base
