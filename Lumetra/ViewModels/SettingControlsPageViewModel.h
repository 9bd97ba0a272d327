#pragma once

// The page the settings window shows in its setting frame until the tab pages
// exist: one control of each kind, each bound through its control view model to
// the feature model of the service container. QtCore.

#include <QtCore/QObject>

#include <memory>
#include <string>
#include <vector>

#include "Lumetra/Base/ViewModel/BaseSettingPageViewModel.h"

namespace Lumetra::ViewModels {

class SettingControlsPageViewModel final : public Base::ViewModel::BaseSettingPageViewModel
{
    Q_OBJECT
    Q_PROPERTY(QObject* OutputColor READ OutputColor CONSTANT)
    Q_PROPERTY(QObject* Collate READ Collate CONSTANT)
    Q_PROPERTY(QObject* Orientation READ Orientation CONSTANT)
    Q_PROPERTY(QObject* Copies READ Copies CONSTANT)
    Q_PROPERTY(QObject* Brightness READ Brightness CONSTANT)
    Q_PROPERTY(QObject* PINPrint READ PINPrint CONSTANT)
    Q_PROPERTY(QObject* PINPrintPass READ PINPrintPass CONSTANT)

  public:
    // Shows the container's option view models of the page's features, which
    // the settings window's start-up has initialised; a feature whose view
    // model the container does not hold is left out.
    SettingControlsPageViewModel();
    ~SettingControlsPageViewModel() override;

    std::string GetCurrentPageName() override { return "SettingControlsPage"; }
    std::string GetBackPageName() override { return {}; }

    QObject* OutputColor() const { return _outputColor; }
    QObject* Collate() const { return _collate; }
    QObject* Orientation() const { return _orientation; }
    QObject* Copies() const { return _copies; }
    QObject* Brightness() const { return _brightness; }
    QObject* PINPrint() const { return _pinPrint; }
    QObject* PINPrintPass() const { return _pinPrintPass; }

  private:
    template <class ViewModel> ViewModel* Add(ViewModel* viewModel);

    QObject* _outputColor = nullptr;
    QObject* _collate = nullptr;
    QObject* _orientation = nullptr;
    QObject* _copies = nullptr;
    QObject* _brightness = nullptr;
    QObject* _pinPrint = nullptr;
    QObject* _pinPrintPass = nullptr;
};

} // namespace Lumetra::ViewModels
