#pragma once

#include <cstdint>

#include "Platform/Text/FontCatalog.h"
#include "Tembrel/MatrixTransfer.h"
#include "Tembrel/FontContext.h"
#include "Tembrel/XpsPageAddtionalBase.h"

namespace Tembrel {

// A text turned about its centre (filled or outlined) or a picture, over
// everything already on the page.
class XpsPageWatermarker : private XpsPageAddtionalBase<WaterMarkInfo>, public XpsPageAddtionalBaseImplement
{
  public:
    explicit XpsPageWatermarker(FontContext context);

    Platform::Xps::HResult SetFactory(const Platform::Xps::Factory* factory) override;
    // The width of the whole text; nothing for a picture.
    Platform::Xps::HResult Measure(const WaterMarkInfo& info) override;
    // A text watermark without its font (no subset could be made) is skipped
    // with a log record and S_OK: the page prints without it.
    Platform::Xps::HResult Draw(const WaterMarkInfo& info, Platform::Xps::Size pageSize,
                                const std::shared_ptr<Platform::Xps::Resource>& resource,
                                Platform::Xps::Collection<Platform::Xps::Visual>& visuals) override;

    float TextWidth() const { return m_textWidth; }

  private:
    FontContext m_context;
    float m_textWidth = 0;
    Platform::Fonts::FaceMetrics m_metrics;
    std::uint16_t m_fontFaceIndex = 0;
};

} // namespace Tembrel
