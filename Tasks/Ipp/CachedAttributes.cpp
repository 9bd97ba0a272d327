/*
 * Asks the printer for a fixed list of IPP attributes during construction and keeps the answer as
 * a shared, read-only map. A failed request is logged and leaves the map null, so users have to
 * test the pointer before reading from it. The static methods work without a printer: they hand
 * out the requested names, choose the log category for the dump and pass feature names on to the
 * validation lists.
 */
#include "Tasks/Ipp/CachedAttributes.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "Tasks/Ipp/ValidationAttributeLists.h"
#include "Tasks/Shared/DebugUtil.h"

namespace Tasks {

using Shared::DebugUtil;
using Shared::LogName;

namespace {

// The names asked for, in this order: the standard attributes first, then the
// maker's "-supported"/"-default" pairs.
constexpr std::array<const char*, 72> kRequestedIppAttributes = {
        "media-supported",
        "media-size-supported",
        "media-col-database",
        "media-default",
        "media-left-margin-supported",
        "media-right-margin-supported",
        "media-top-margin-supported",
        "media-bottom-margin-supported",
        "copies-supported",
        "copies-default",
        "multiple-document-handling-supported",
        "multiple-document-handling-default",
        "media-type-supported",
        "media-col-default",
        "media-source-supported",
        "media-col-ready",
        "output-bin-supported",
        "output-bin-default",
        "finishings-supported",
        "finishings-default",
        "print-quality-supported",
        "print-quality-default",
        "printer-resolution-supported",
        "pwg-raster-document-resolution-supported",
        "printer-resolution-default",
        "print-color-mode-supported",
        "print-color-mode-default",
        "print-scaling-supported",
        "sides-supported",
        "sides-default",
        "job-pages-per-set-supported",
        "document-format-supported",
        "document-format-default",
        "orientation-requested-supported",
        "orientation-requested-default",
        "job-constraints-supported",
        "job-resolvers-supported",
        "number-up-supported",
        "number-up-default",
        "presentation-direction-number-up-default",
        "presentation-direction-number-up-supported",
        "job-password-supported",
        "job-password-encryption-supported",
        "job-password-repertoire-supported",
        "smi7316-bi-direction-supported",
        "smi7316-bi-direction-default",
        "smi7316-reduce-smudge-supported",
        "smi7316-reduce-smudge-default",
        "smi7316-reduce-uneven-lines-supported",
        "smi7316-reduce-uneven-lines-default",
        "smi7316-avoid-mailbox-full-supported",
        "smi7316-avoid-mailbox-full-default",
        "smi7316-economode-supported",
        "smi7316-economode-default",
        "smi7316-density-supported",
        "smi7316-density-default",
        "smi7316-quiet-mode-supported",
        "smi7316-quiet-mode-default",
        "smi7316-color-mode-supported",
        "smi7316-color-mode-default",
        "smi7316-brightness-supported",
        "smi7316-brightness-default",
        "smi7316-contrast-supported",
        "smi7316-contrast-default",
        "smi7316-improve-gray-supported",
        "smi7316-improve-gray-default",
        "smi7316-enhance-black-supported",
        "smi7316-enhance-black-default",
        "smi7316-document-position-adjustment-supported",
        "smi7316-document-position-adjustment-default",
        "smi7316-improve-print-output-supported",
        "smi7316-improve-print-output-default"
};

constexpr const char* kDumpName = "PrintAttribute_UI";
constexpr const char* kFunctionName = "CachedAttributes.GetPrinterAttributes";

// Gives a readable type name, for example "std::runtime_error" for the mangled
// "St13runtime_error". When demangling fails, the mangled name is returned, so the log line still
// identifies the type.
std::string TypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copies the text before the buffer is released. The buffer comes from malloc and belongs to
    // the caller, hence std::free, which also accepts the null pointer of a failed call.
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

// The error as it renders itself: its type and its message.
std::string FullText(const std::exception& error)
{
    // Since std::exception is polymorphic, typeid on the reference yields the type actually
    // thrown, not std::exception. This works only while the error is passed by reference.
    return TypeName(typeid(error)) + ": " + error.what();
}

}  // namespace

CachedAttributes::CachedAttributes(const Platform::Ipp::IppPrintDevice& printer, LogName logName)
{
    // The constructor completes even when the printer cannot be reached, so a caller learns of the
    // failure from the null map and not from an exception.
    try {
        // Stored before the dump is written: if the dump throws, the handlers log that error and
        // the printer's answer is still kept.
        _cachedIppAttributes = printer.GetPrinterAttributes(GetRequestedIppAttributes());
        DebugUtil::GetInstance().WriteXmlLogs(PrintAttributeLogType(), kDumpName, _cachedIppAttributes.get());
    } catch (const std::exception& error) {
        // This goes to the caller's log category, while the dump above uses the category chosen by
        // PrintAttributeLogType.
        DebugUtil::GetInstance().WriteTextLogs(logName, kFunctionName, FullText(error));
    } catch (...) {
        DebugUtil::GetInstance().WriteTextLogs(logName, kFunctionName, "unknown error");
    }
}

std::vector<std::string> CachedAttributes::GetRequestedIppAttributes()
{
    // The braces select the iterator-range constructor, which builds one std::string per entry.
    // The array size has to match the number of names: a larger size would leave null pointers at
    // the end, and a std::string cannot be built from those.
    return {kRequestedIppAttributes.begin(), kRequestedIppAttributes.end()};
}

LogName CachedAttributes::PrintAttributeLogType()
{
    // Asked anew on each call, so a change of the log switch takes effect with the next dump.
    return DebugUtil::GetInstance().IsOutputLogFile(LogName::PRINTATTRIBUTE) ? LogName::PRINTATTRIBUTE
                                                                             : LogName::NOTOUTPUT;
}

std::vector<std::string> CachedAttributes::GetIppAttributesListForValidation(
    const std::vector<std::optional<std::string>>& featureNames)
{
    return IppAttributesListForValidation(featureNames);
}

}  // namespace Tasks
