#pragma once

#include <chrono>
#include <memory>

#include "Dorrow/DorrowAbi.h"
#include "Platform/Xps/XpsIo.h"
#include "Tasks/Bitmaps/SoftwareBitmap.h"

namespace Tasks {

// Receives a job's XPS pages through Dorrow and renders pages to bitmaps.
class XpsToBmpConverter
{
  public:
    // How long StartXpsOperation waits for Dorrow to deliver every page.
    static constexpr std::chrono::seconds DefaultTimeout{300};

    explicit XpsToBmpConverter(float dstResolution, std::chrono::milliseconds timeout = DefaultTimeout);

    // A Dorrow.XpsSequentialDocument holding the job's received pages
    // (unedited, with copies and, when `insertBlankPage`, the blank pages of
    // two-sided copies). Waits until Dorrow has delivered every page or
    // reported a failure; after a failure it gives the pages received so far.
    // Throws std::runtime_error when the delivery does not end within the
    // time-out (the document is then released, which waits for the read in
    // progress), and Tasks::Shared::DorrowError when Dorrow cannot be reached.
    Dorrow::Ref<Dorrow::IXpsSequentialDocument>
    StartXpsOperation(std::shared_ptr<Platform::Xps::RandomAccessSource> xps, bool insertBlankPage) const;

    // The page rendered in colour at the converter's resolution: Dorrow's TIFF
    // picture of it, decoded. Throws Tasks::Shared::DorrowError when the
    // rendering fails and Platform::Imaging::ImagingError when the picture
    // cannot be decoded.
    SoftwareBitmap GetBmpPageFromXpsPage(Dorrow::IXpsPageWrapper& page) const;

  private:
    float _dstResolution;
    std::chrono::milliseconds m_timeout;
};

} // namespace Tasks
