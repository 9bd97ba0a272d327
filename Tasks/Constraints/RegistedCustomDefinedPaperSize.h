#pragma once

#include <string>
#include <utility>

namespace Tasks {

// One user-defined paper size as the last PDC rebuild wrote it.
class RegistedCustomDefinedPaperSize
{
  public:
    RegistedCustomDefinedPaperSize(std::string pdcName, double widthMm, double heightMm, std::string title)
        : PDCName(std::move(pdcName)), WidthMm(widthMm), HeightMm(heightMm), Title(std::move(title))
    {}

    // The option name with prefix: "qvpsk:CustomDefinedPaperSize" and a number.
    std::string PDCName;
    double WidthMm;
    double HeightMm;
    // The name the user gave the size.
    std::string Title;

    friend bool operator==(const RegistedCustomDefinedPaperSize&,
                           const RegistedCustomDefinedPaperSize&) = default;
};

} // namespace Tasks
