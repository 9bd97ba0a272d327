#pragma once
// A secure-print ticket carrying a PIN, and the parts of a package read back
// by name: what the tests of masked dumps look into.
#include <map>
#include <string>

#include "Platform/Xps/XpsPackageGenerator.h"
#include "Platform/Xps/ZipReader.h"

namespace Lumetra::Testing {

inline std::string SecurePrintTicket(const std::string& pin)
{
    return "<psf:PrintTicket "
           "xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
           "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
           "xmlns:psk11=\"http://schemas.microsoft.com/windows/2013/05/printing/printschemakeywordsv11\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" version=\"1\">"
           "<psf:Feature name=\"psk11:JobPasscode\"><psf:Option name=\"psk:On\"/></psf:Feature>"
           "<psf:ParameterInit name=\"psk11:JobPasscodeString\"><psf:Value xsi:type=\"xsd:string\">" +
           pin + "</psf:Value></psf:ParameterInit></psf:PrintTicket>";
}

// Every part of a package, by name.
inline std::map<std::string, std::string> PackageParts(const std::string& package)
{
    Platform::Xps::Detail::ZipReader reader(
        Platform::Xps::MemorySource(Platform::Xps::MakeBytes(package.data(), package.size())),
        Platform::Xps::ReadLimits{});
    std::map<std::string, std::string> parts;
    for (const auto& name : reader.PartNames()) {
        const auto bytes = reader.Read(name);
        parts[name.Str()] = std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }
    return parts;
}

}  // namespace Lumetra::Testing
