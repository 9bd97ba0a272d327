/*
 * Opens a printer's forms store, lists the form names in it, and reports store trouble as system
 * error codes beside the HRESULT. OpenPrinter must come first, as EnumPrinter reads the store it
 * left in m_printer. OpenPrinter gives its code through `status`, while EnumPrinter leaves its
 * code in m_errorCode for GetErrorCode; both still return S_OK in those cases.
 */
#include "Dorrow/PrinterAccessor.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "Dorrow/StringVector.h"

namespace Dorrow {

namespace {

// The system error code of a failed file operation on a printer's store.
struct ErrnoCode
{
    int error;
    int32_t code;
};

constexpr ErrnoCode ErrnoCodes[] = {
    {EACCES, SystemError::ERROR_ACCESS_DENIED},
    {EPERM, SystemError::ERROR_ACCESS_DENIED},
};

// EACCES and EPERM become access denied; another value, such as EIO, becomes the general failure.
int32_t SystemErrorOf(const std::filesystem::filesystem_error& failure)
{
    for (const ErrnoCode& row : ErrnoCodes) {
        if (failure.code().value() == row.error) {
            return row.code;
        }
    }
    return SystemError::ERROR_GEN_FAILURE;
}

} // namespace

HRESULT PrinterAccessor::OpenPrinter(const char* printerName, int32_t* status) noexcept
{
    if (status == nullptr) {
        return E_POINTER;
    }
    return Guarded([&] {
        // Whatever was open is closed first: an accessor never holds an
        // earlier printer past a new open.
        m_printer.reset();
        *status = SystemError::ERROR_INVALID_PRINTER_NAME;
        // A null name keeps the invalid-name status set above, and so does an Open that yields no
        // store.
        if (printerName == nullptr) {
            return S_OK;
        }
        try {
            m_printer = Platform::Printing::PrinterFormsStore::Open(printerName);
            if (m_printer) {
                *status = SystemError::ERROR_SUCCESS;
            }
        } catch (const std::filesystem::filesystem_error& failure) {
            *status = SystemErrorOf(failure);
        }
        return S_OK;
    });
}

HRESULT PrinterAccessor::EnumPrinter(IStringVector** formNames) noexcept
{
    if (formNames == nullptr) {
        return E_POINTER;
    }
    *formNames = nullptr;
    return Guarded([&] {
        std::vector<std::string> names;
        // Without an open printer the caller still gets a list, an empty one, and S_OK.
        if (!m_printer) {
            m_errorCode = SystemError::ERROR_INVALID_HANDLE;
        } else {
            try {
                Platform::Printing::PrinterFormsStore::Content content = m_printer->Read();
                if (!content.damage.empty()) {
                    // Damage does not discard the result: the names that Read returned are still
                    // handed out along with this code.
                    m_errorCode = SystemError::ERROR_INVALID_DATA;
                }
                names = std::move(content.names);
            } catch (const std::filesystem::filesystem_error& failure) {
                m_errorCode = SystemErrorOf(failure);
            }
        }
        *formNames = new StringVector(std::move(names));
        return S_OK;
    });
}

HRESULT PrinterAccessor::ClosePrinter() noexcept
{
    // Resetting an empty optional does nothing, so closing twice also returns S_OK.
    m_printer.reset();
    return S_OK;
}

HRESULT PrinterAccessor::GetErrorCode(int32_t* errorCode) noexcept
{
    if (errorCode == nullptr) {
        return E_POINTER;
    }
    *errorCode = m_errorCode;
    return S_OK;
}

} // namespace Dorrow
