#include "Tasks/Ipp/PdcNames.h"

#include <array>
#include <string_view>

namespace Tasks {

namespace {

// A fixed list, not derived from the paper-size table: the table also holds
// "Qv3x5", which is no name the user picks by itself, and names the 16K size
// twice.
constexpr std::array<std::string_view, 35> kPaperSizePdcNames = {
    "ISOA4",
    "NorthAmericaLetter",
    "NorthAmericaLegal",
    "NorthAmericaExecutive",
    "ISOA5",
    "ISOA6",
    "JISB5",
    "Qv16K_195x270mm",
    "ISOB5Envelope",
    "JISB6",
    "NorthAmericaNumber10Envelope",
    "ISODLEnvelope",
    "ISOC5Envelope",
    "NorthAmericaMonarchEnvelope",
    "Qv270mmPaper",
    "OtherMetricFolio",
    "QvMexicanLegal",
    "QvIndiaLegal",
    "JapanHagakiPostcard",
    "JapanYou4Envelope",
    "JapanChou4Envelope",
    "JapanChou3Envelope",
    "ISOA3",
    "NorthAmericaTabloid",
    "JISB4",
    "JapanKaku2Envelope",
    "JapanDoubleHagakiPostcardRotated",
    "NorthAmerica4x6",
    "JapanLPhoto",
    "Japan2LPhoto",
    "QvIndexCard",
    "JapanYou2Envelope",
    "QvLongPaper_210x900mm",
    "QvLongPaper_297x900mm",
    "QvLongPaper_297x1200mm",
};

}  // namespace

std::vector<std::string> PdcNames::GetPaperSizePdcNames()
{
    return {kPaperSizePdcNames.begin(), kPaperSizePdcNames.end()};
}

}  // namespace Tasks
