#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Text/FontCatalog.h"
#include "Tembrel/MatrixTransfer.h"
#include "Tembrel/FontContext.h"
#include "Tembrel/XpsPageAddtionalBase.h"

namespace Tembrel {

// One line of text at a corner or the middle of the top or bottom edge, each
// character a glyph run of the embedded subset, on an optional box.
class XpsPageHeaderFooter : private XpsPageAddtionalBase<HeaderFooterInfo>,
                            public XpsPageAddtionalBaseImplement
{
  public:
    explicit XpsPageHeaderFooter(FontContext context);

    Platform::Xps::HResult SetFactory(const Platform::Xps::Factory* factory) override;
    // Widths of every character (a surrogate pair counts as one), measured in
    // the face that matches the style.
    Platform::Xps::HResult Measure(const HeaderFooterInfo& info) override;
    Platform::Xps::HResult Draw(const HeaderFooterInfo& info, Platform::Xps::Size pageSize,
                                const std::shared_ptr<Platform::Xps::Resource>& resource,
                                Platform::Xps::Collection<Platform::Xps::Visual>& visuals) override;

    // Page margins in page units: left, top, right, bottom.
    void SetMargins(float left, float top, float right, float bottom);
    const std::vector<float>& Widths() const { return m_widths; }

  private:
    FontContext m_context;
    std::vector<float> m_widths; // width including trailing white space, per character
    Platform::Fonts::FaceMetrics m_metrics;
    std::vector<std::uint16_t> m_glyphIndices; // per code point
    float m_margins[4] = {0, 0, 0, 0};
    std::uint16_t m_fontFaceIndex = 0;
};

} // namespace Tembrel
