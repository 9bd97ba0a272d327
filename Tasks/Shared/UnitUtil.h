#pragma once

// Lengths between micrometres (the ticket's unit), millimetres and inches, and
// the unit the ticket's maker feature qvpsk:PageCustomUnitType selects
// ("UnitMm" or "UnitInch"). One inch is 25.4 mm.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Printing {
class WorkflowPrintTicket;
}

namespace Tasks::Shared {

class UnitUtil
{
  public:
    // The selected option of qvpsk:PageCustomUnitType is "UnitMm" / "UnitInch";
    // both false when the ticket has no such feature or no selection.
    static bool IsUnitMm(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket);
    static bool IsUnitInch(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket);

    // Micrometres ÷ 1000, then ÷ 25.4 unless `isMm`.
    static double MicroToMilli(double micro, bool isMm);
    // length × 1000, then × 25.4 unless `unitOptionName` is "UnitMm", cut toward
    // zero. A product outside the 32-bit range saturates at its limit (NaN: 0).
    static int32_t MilliToMicro(double length, const std::string& unitOptionName);
    // A stored length in millimetres (a user-defined size's WidthMm, HeightMm)
    // as whole micrometres, cut toward zero; none when the length is not a
    // number, infinite, negative, or beyond the 32-bit micrometres that the PDC
    // and the ticket carry. Stored sizes may come from an imported file.
    static std::optional<int32_t> MmToMicrometres(double millimetres);
    static double InchToMm(double inches);
    static double MmToInch(double millimetres);
};

} // namespace Tasks::Shared
