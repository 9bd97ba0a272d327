/*
 * Turns a settings record into an engine object whose derived values can be read as soon as it is
 * constructed. The using-declarations republish inherited members instead of copying them, so a
 * test reads the same fields the engine writes.
 */
#pragma once

// Opens MatrixTransfer's protected state and operations to the tests.

#include <optional>
#include <string>

#include "Platform/Text/FontTestCatalog.h"
#include "Tembrel/MatrixTransfer.h"

namespace Lumetra::Testing::Tembrel {

// A using-declaration needs a member the derived class may access, so making one of these private
// in the base stops the tests from compiling.
class MatrixTransferProbe : public ::Tembrel::MatrixTransfer
{
  public:
    using MatrixTransfer::ConvertHeaderFooterInterfaceToEidtorData;
    using MatrixTransfer::ConvertWaterMarkInterfaceToEidtorData;
    using MatrixTransfer::GetSheetLayout;

    using MatrixTransfer::m_bindingOffset;
    using MatrixTransfer::m_bookletFromRight;
    using MatrixTransfer::m_borderLine;
    using MatrixTransfer::m_cutOutLines;
    using MatrixTransfer::m_editFlags;
    using MatrixTransfer::m_evenPageTurn;
    using MatrixTransfer::m_fontResources;
    using MatrixTransfer::m_headerFooter;
    using MatrixTransfer::m_imageResources;
    using MatrixTransfer::m_margin;
    using MatrixTransfer::m_nUpCount;
    using MatrixTransfer::m_nUpOrder;
    using MatrixTransfer::m_offsetEdge;
    using MatrixTransfer::m_posterSize;
    using MatrixTransfer::m_quarterTurns;
    using MatrixTransfer::m_scaling;
    using MatrixTransfer::m_subBookletSheets;
    using MatrixTransfer::m_waterMark;
    using MatrixTransfer::m_waterMark1stPage;

    // The engine sees the test fonts (DejaVu and WenQuanYi) and the given locale.
    explicit MatrixTransferProbe(const ::Tembrel::XpsEditOption& option = {}, std::string locale = "en-US")
        : MatrixTransfer(::Tembrel::FontContext{Fonts::TestCatalog(),
                                                [locale]() -> std::optional<std::string> { return locale; }})
    {
        // Runs after the base has its font context. Calling it again on the same object applies
        // another record.
        SetXpsEditOption(option);
    }
};

} // namespace Lumetra::Testing::Tembrel
