#pragma once

// Opens MatrixTransfer's protected state and operations to the tests.

#include "Tembrel/MatrixTransfer.h"

namespace Lumetra::Testing::Tembrel {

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

    explicit MatrixTransferProbe(const ::Tembrel::XpsEditOption& option = {}) { SetXpsEditOption(option); }
};

} // namespace Lumetra::Testing::Tembrel
