#pragma once

// The PDL converter's vocabulary: conversion types, the host-based operations,
// what the converter reads from the job ticket and from the printer, and the
// page plan.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Pdl {

enum class ConversionType
{
    XpsToPdf = 0,
    XpsToPwgr = 1,
    XpsToPclm = 2
};

// Operations the converter performs instead of the printer (a bit set).
enum HostOperations : std::uint32_t
{
    None = 0,
    PageRotation = 1,
    PageOrdering = 2,
    Copies = 4,
    BlankPageInsertion = 8
};

enum class Duplex
{
    OneSided,
    TwoSidedLongEdge,
    TwoSidedShortEdge
};

// What the converter takes from the job ticket.
struct JobSettings
{
    // The paper in micrometres; nothing when the ticket names no size (each
    // page is then its own paper).
    std::optional<std::int32_t> mediaWidthUm;
    std::optional<std::int32_t> mediaHeightUm;
    std::string orientation;  // PageOrientation option ("Landscape", "ReverseLandscape", …)
    Duplex duplex = Duplex::OneSided;
    std::int32_t copies = 1;
    bool collated = false;
    bool reverseOrder = false;
    std::optional<std::int32_t> resolutionX;  // PageResolution, dots per inch
    std::optional<std::int32_t> resolutionY;
    std::string outputColor;           // PageOutputColor option local name ("Color", "Grayscale", …)
    std::string outputColorNamespace;  // … and its namespace URI
};

// One output page: a page of the document (index across all documents) turned
// by quarter turns (+1 = 90° anticlockwise, -1 = 90° clockwise), or a blank.
struct PlannedPage
{
    // Kept small: a plan holds one for every output page of the job.
    std::optional<std::uint32_t> source;
    std::int8_t quarterTurns = 0;
    bool backSide = false;

    friend bool operator==(const PlannedPage&, const PlannedPage&) = default;
};

// The printer's attributes that shape the output, and the PWG raster types its
// device capabilities give per colour option.
struct PrinterOutputCaps
{
    struct Resolution
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        friend bool operator==(const Resolution&, const Resolution&) = default;
    };
    // A PWG raster type of the capabilities: for the colour option (namespace
    // URI, local name), the type as written there ("Sgray_8").
    struct PdcRasterType
    {
        std::string colorNamespace;
        std::string colorName;
        std::string type;
    };

    std::vector<std::string> documentFormats;
    std::vector<std::string> sides;
    std::vector<Resolution> pwgResolutions;
    std::vector<std::string> pwgTypes;
    std::string pwgSheetBack = "normal";  // when the printer names none
    std::vector<Resolution> pclmResolutions;
    std::optional<std::int32_t> pclmStripHeight;
    std::vector<std::string> pclmCompressions;
    std::string pclmBackSide = "normal";  // when the printer names none
    std::vector<PdcRasterType> pdcRasterTypes;
};

// Told by the converter, before its first write, which operations it
// performed; an output stream that cares (the printer job) implements it.
struct HostOperationsAware
{
    virtual void SetHostOperations(std::uint32_t operations) = 0;
    virtual ~HostOperationsAware() = default;
};

}  // namespace Platform::Pdl
