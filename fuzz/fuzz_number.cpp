// Numbers as the user types them into the value boxes: the first byte picks one
// of four number formats, the rest is the typed text. Every text is a value or
// nothing, never a crash; a value reads back from its own text, its steps and
// cuts lie on the right side of it, and one of at most 15 significant digits
// comes back whole from the double it stands for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "Lumetra/Models/NumberEntryText.h"

using Lumetra::Base::Model::Decimal;
using Lumetra::Fuzz::Expect;
namespace Model = Lumetra::Base::Model;

namespace {

constexpr const char* kCultures[] = {"en-US", "de-DE", "fr-FR", "de-CH"};

std::string Shown(const Decimal& value)
{
    return std::to_string(value.Mantissa) + "e-" + std::to_string(value.Scale);
}

void CheckValue(const Decimal& value, const Model::NumberCulture& culture)
{
    Expect(value.Scale >= 0 && value.Scale <= 18, "a parsed scale out of 0 to 18: " + Shown(value));

    // The plain text, and the fixed ones, read back.
    const std::string plain = Model::FormatPlain(value);
    const auto again = Model::ParseDecimal(plain, culture);
    Expect(again.has_value(), "the plain text of " + Shown(value) + " does not read: " + plain);
    Expect(*again == value, "the plain text of " + Shown(value) + " reads as " + Shown(*again));
    Expect(Model::FormatPlain(*again) == plain, "the plain text changes when read back: " + plain);
    for (int digits : {0, 1, 2}) {
        const std::string fixed = Model::FormatFixed(value, digits);
        Expect(Model::ParseDecimal(fixed, culture).has_value(), "a fixed text does not read: " + fixed);

        // Cut toward zero: no farther from zero, and at the decimals asked.
        const Decimal cut = value.Truncate(digits);
        Expect(cut.Scale <= digits, "a cut keeps more decimals than asked: " + Shown(cut));
        Expect(value.Mantissa >= 0 ? cut <= value : cut >= value,
               "a cut of " + Shown(value) + " moved away from zero: " + Shown(cut));
    }
    // The spin steps of the boxes, where the value leaves them room.
    if (value.Mantissa > -1'000'000'000'000'000 && value.Mantissa < 1'000'000'000'000'000) {
        for (std::int64_t factor : {10, 100}) {
            const Decimal up = value.FloorStep(factor, 1);
            const Decimal down = value.FloorStep(factor, -1);
            Expect(up > value, "a step up of " + Shown(value) + " is not above it: " + Shown(up));
            Expect(down < value, "a step down of " + Shown(value) + " is not below it: " + Shown(down));
            const Decimal rounded = value.RoundStep(factor, 0);
            Expect(rounded.Scale <= 2, "a rounded step keeps more decimals: " + Shown(rounded));
        }
    }
    // 15 significant digits survive a double.
    const double asDouble = value.ToDouble();
    Expect(asDouble == asDouble, "a decimal is NaN as a double: " + Shown(value));
    if (value.Mantissa > -1'000'000'000'000'000 && value.Mantissa < 1'000'000'000'000'000) {
        const Decimal back = Decimal::FromDoubleSignificant(asDouble);
        Expect(back == value, Shown(value) + " comes back from its double as " + Shown(back));
    }
    static_cast<void>(Decimal::FromDouble(asDouble, 2));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Lumetra::Fuzz::PrepareEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const char* cultureName = kCultures[data[0] % 4];
    const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
    // What the boxes format with is the process's number format.
    Model::SetCurrentNumberCulture(cultureName);
    const Model::NumberCulture culture = Model::NumberCultureOf(cultureName);

    const std::string normalized = Model::NormalizeKC(typed);
    static_cast<void>(Model::ContainsSpace(typed));
    static_cast<void>(Model::RemoveSpaces(normalized));
    static_cast<void>(Model::ParseWholeNumber(normalized));
    if (const auto number = Model::ParseCultureDouble(normalized)) {
        static_cast<void>(Model::FormatPlain(*number));
        static_cast<void>(Model::FormatFixed(*number, 2));
    }
    for (const std::string_view text : {typed, std::string_view(normalized)}) {
        if (const auto value = Model::ParseDecimal(text, culture)) {
            CheckValue(*value, culture);
        }
    }
    return 0;
}
