/*
 * Reads the unit selected in a print ticket and converts lengths between micrometres, millimetres
 * and inches. The two unit tests share SelectedUnit; the conversions are independent of it and
 * take the unit from the caller.
 */
#include "Tasks/Shared/UnitUtil.h"

#include <cmath>
#include <limits>

#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/WorkflowPrintTicket.h"
#include "Platform/Text/NumberFormat.h"
#include "Tasks/Ipp/PrintSchema.h"

namespace Tasks::Shared {

namespace {

// A missing ticket, feature or selection gives an empty string, which matches neither unit. So a
// false IsUnitMm does not prove inches.
std::string SelectedUnit(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    if (!ticket) {
        return {};
    }
    std::shared_ptr<Platform::Printing::PrintTicketFeature> feature =
        ticket->GetFeature("PageCustomUnitType", PrintSchema::QVPRINT_TICKET_SCHEMA);
    if (!feature) {
        return {};
    }
    std::shared_ptr<Platform::Printing::PrintTicketOption> selected = feature->GetSelectedOption();
    return selected ? selected->Name() : std::string();
}

} // namespace

bool UnitUtil::IsUnitMm(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    return SelectedUnit(ticket) == "UnitMm";
}

bool UnitUtil::IsUnitInch(const std::shared_ptr<Platform::Printing::WorkflowPrintTicket>& ticket)
{
    return SelectedUnit(ticket) == "UnitInch";
}

// Despite the name, the result is in inches when isMm is false: 25400 gives 25.4, then 1.
double UnitUtil::MicroToMilli(double micro, bool isMm)
{
    double value = micro / 1000;
    if (!isMm) {
        value /= 25.4;
    }
    return value;
}

int32_t UnitUtil::MilliToMicro(double length, const std::string& unitOptionName)
{
    double value = length * 1000;
    // Any other name, even an empty one, counts as inches: 1 becomes 1000, then 25400.
    if (unitOptionName != "UnitMm") {
        value *= 25.4;
    }
    if (std::optional<int32_t> cut = Platform::Text::TruncateToInt32(value)) {
        return *cut;
    }
    // Casting such a value would be undefined; saturate instead.
    if (std::isnan(value)) {
        return 0;
    }
    // Infinities land here too, and the sign picks the limit.
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

std::optional<int32_t> UnitUtil::MmToMicrometres(double millimetres)
{
    if (!(millimetres >= 0)) { // NaN compares false
        return std::nullopt;
    }
    // Unlike MilliToMicro, an oversized length is not saturated: 3000000 mm gives no value.
    return Platform::Text::TruncateToInt32(millimetres * 1000);
}

double UnitUtil::InchToMm(double inches)
{
    return (inches * 2540) / 100;
}

double UnitUtil::MmToInch(double millimetres)
{
    return (millimetres * 100) / 2540;
}

} // namespace Tasks::Shared
