#pragma once

#include <optional>

#include "Dorrow/RuntimeObject.h"
#include "Platform/Printing/PrinterFormsStore.h"

namespace Dorrow {

// "Dorrow.PrinterAccessor": lists a printer's forms from the platform's
// printer forms store. A printer is known when its store folder exists. The
// accessor holds the printer it opened until ClosePrinter, the next
// OpenPrinter or its destruction, whichever comes first, so no open printer is
// ever left behind.
class PrinterAccessor final : public RuntimeObject<IPrinterAccessor>
{
  public:
    static constexpr const char* RuntimeClassName = "Dorrow.PrinterAccessor";

    HRESULT OpenPrinter(const char* printerName, int32_t* status) noexcept override;
    HRESULT EnumPrinter(IStringVector** formNames) noexcept override;
    HRESULT ClosePrinter() noexcept override;
    HRESULT GetErrorCode(int32_t* errorCode) noexcept override;
    const char* GetRuntimeClassName() const noexcept override { return RuntimeClassName; }

  private:
    std::optional<Platform::Printing::PrinterFormsStore> m_printer;
    int32_t m_errorCode = SystemError::ERROR_SUCCESS;
};

} // namespace Dorrow
