/*
 * Wraps plain or asynchronous functions as commands that can be run and asked whether they may
 * run. Whatever form the caller supplies is first adapted to one shape, a function that takes a
 * parameter and returns a task, so the base class has a single way to execute. Execute starts that
 * task without waiting for it, while ExecuteAsync hands it to a caller that wants to await it.
 */
#include "Lumetra/Base/DelegateCommand.h"

#include <stdexcept>

namespace Lumetra::Base {

DelegateCommandBase::DelegateCommandBase(ExecuteMethod executeMethod, CanExecuteMethod canExecuteMethod,
                                         std::string owner)
    : m_executeMethod(std::move(executeMethod)), m_canExecuteMethod(std::move(canExecuteMethod)),
      m_owner(owner.empty() ? std::string("DelegateCommand.Execute") : std::move(owner))
{
    // The adapters below pass an empty function on as empty, so a missing handler is refused here,
    // when the command is made, and not at its first use.
    if (!m_executeMethod || !m_canExecuteMethod) {
        throw std::invalid_argument("executeMethod");
    }
}

// Does not ask CanExecute; a caller that depends on the answer has to ask first.
Task<> DelegateCommandBase::ExecuteAsync(const QVariant& parameter)
{
    return m_executeMethod(parameter);
}

void DelegateCommandBase::Execute(const QVariant& parameter)
{
    Forget(ExecuteAsync(parameter), m_owner);
}

bool DelegateCommandBase::CanExecute(const QVariant& parameter) const
{
    return !m_canExecuteMethod || m_canExecuteMethod(parameter);
}

void DelegateCommandBase::RaiseCanExecuteChanged()
{
    OnCanExecuteChanged();
}

void DelegateCommandBase::OnCanExecuteChanged()
{
    // Counted up before the signal, so a slot that reads the revision already sees the new number.
    ++m_revision;
    Q_EMIT CanExecuteChanged();
}

namespace {

DelegateCommandBase::ExecuteMethod SyncExecute(std::function<void()> execute)
{
    // A lambda around an empty function would itself count as set and slip past the constructor's
    // check.
    if (!execute) {
        return {};
    }
    // Not a coroutine: execute runs to its end within the call, and the task returned is already
    // complete.
    return [execute = std::move(execute)](const QVariant&) -> Task<> {
        execute();
        return CompletedTask();
    };
}

DelegateCommandBase::CanExecuteMethod IgnoringParameter(std::function<bool()> canExecute)
{
    if (!canExecute) {
        return {};
    }
    return [canExecute = std::move(canExecute)](const QVariant&) { return canExecute(); };
}

}  // namespace

DelegateCommand::DelegateCommand(std::function<void()> execute, std::string owner)
    : DelegateCommand(std::move(execute), [] { return true; }, std::move(owner))
{
}

DelegateCommand::DelegateCommand(std::function<void()> execute, std::function<bool()> canExecute, std::string owner)
    : DelegateCommandBase(SyncExecute(std::move(execute)), IgnoringParameter(std::move(canExecute)), std::move(owner))
{
}

DelegateCommand::DelegateCommand(AsyncTag, ExecuteMethod execute, CanExecuteMethod canExecute)
    : DelegateCommandBase(std::move(execute), std::move(canExecute))
{
}

DelegateCommand* DelegateCommand::FromAsyncHandler(std::function<Task<>()> execute, QObject* parent)
{
    return FromAsyncHandler(std::move(execute), [] { return true; }, parent);
}

DelegateCommand* DelegateCommand::FromAsyncHandler(std::function<Task<>()> execute, std::function<bool()> canExecute,
                                                   QObject* parent)
{
    DelegateCommandBase::ExecuteMethod method;
    if (execute) {
        // The function is stored in the command. If it is a coroutine lambda, its captures live
        // there too, so the command must outlive a task that is still running.
        method = [execute = std::move(execute)](const QVariant&) { return execute(); };
    }
    auto* command = new DelegateCommand(AsyncTag{}, std::move(method), IgnoringParameter(std::move(canExecute)));
    // A parent deletes the command with itself and must live in the same thread; with a null
    // parent the caller owns the command.
    command->setParent(parent);
    return command;
}

}  // namespace Lumetra::Base
