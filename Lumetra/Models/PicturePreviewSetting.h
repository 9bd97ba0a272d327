#pragma once

// The size at which a picture watermark is previewed: its pixel size scaled by
// how the selected paper compares with A4, so that the picture keeps its share
// of the page in the preview. Shared by all callers; UI thread. Qt-free.

#include "Lumetra/Base/Task.h"
#include "Tasks/Shared/YamlRecords.h"

namespace Lumetra::Models {

class PicturePreviewSetting
{
  public:
    PicturePreviewSetting() = delete;

    static inline double Width = 0;
    static inline double Height = 0;

    // From the session ticket's paper and the item's picture (the copy in
    // "WatermarkImage", else in "WatermarkImage_Edit"). When the ticket has no
    // A4 or no selected paper, or the picture cannot be read, Width and Height
    // keep their values (logged).
    static Base::Task<> CalculatePictureWidthAndHeight(const Tasks::Shared::WatermarkYamlItem& item);
};

} // namespace Lumetra::Models
