#pragma once

// The model of the job preview's rendered page: the parsed page shown, the
// edit applied to a copy of it before rendering, and the background render.
// Each render copies what it needs on the UI thread, draws on the pool and
// shows its picture on the UI thread; starting a render cancels the one
// before. QtCore (it writes its view model's properties).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "Dorrow/DorrowAbi.h"
#include "Lumetra/Base/IScheduler.h"
#include "Lumetra/Base/Task.h"
#include "Platform/Imaging/Imaging.h"

namespace Lumetra::ViewModels {
class PrintPreviewControlViewModel;
}

namespace Lumetra::Models {

// The preview's rendered pictures by serial number, for the image provider
// "preview" (image://preview/N). Only the newest few are kept. Thread-safe.
class PreviewImageStore
{
  public:
    static PreviewImageStore& Instance();
    // The picture's address.
    std::string Add(std::shared_ptr<const Platform::Imaging::Bitmap> bitmap);
    // The picture of the id (the part after "image://preview/"), or none.
    std::shared_ptr<const Platform::Imaging::Bitmap> Find(const std::string& id) const;

  private:
    static constexpr std::size_t kKept = 3;
    mutable std::mutex m_mutex;
    std::uint64_t m_next = 1;
    std::vector<std::pair<std::string, std::shared_ptr<const Platform::Imaging::Bitmap>>> m_pictures;
};

// What one render works on, copied on the UI thread when it starts.
struct PreviewRenderJob
{
    Dorrow::Ref<Dorrow::IXpsPageWrapper> Page;
    float Resolution = 300;
    bool IsOutputColor = false;
    bool Edit = false;
    bool IsRotateBack = false;
    bool IsEvenPageRotate = false;
    std::int32_t PageID = 0;
};

class PrintPreviewControlModel
{
  public:
    using LoadCompleteHandler = std::function<void(std::int32_t width, std::int32_t height)>;
    // Called on the UI thread when a render that carried a load-complete
    // callback failed (the callback then goes with the next render).
    using LoadFailedHandler = std::function<void()>;
    // Clones, edits and draws the job's page (on the pool); throws on failure.
    using Renderer = std::function<std::shared_ptr<const Platform::Imaging::Bitmap>(const PreviewRenderJob&)>;

    PrintPreviewControlModel(ViewModels::PrintPreviewControlViewModel& viewModel, Base::IScheduler& scheduler);
    ~PrintPreviewControlModel();

    ViewModels::PrintPreviewControlViewModel& ViewModel() { return m_viewModel; }

    Dorrow::Ref<Dorrow::IXpsPageWrapper> PreviewPage;
    float PreviewResolution = 300;
    // The page edit before display (EditXpsPage), or off.
    bool ModifyPageBeforePreview = false;
    bool IsNotFitToScreen = false;
    bool IsOutputColor = false;
    bool IsRotateBack = false;
    bool IsEvenPageRotate = false;
    std::int32_t PageID = 0;

    // Renders PreviewPage in the background and shows it; `onLoaded` is called
    // with the picture's pixel size once it is shown. A cancelled render ends
    // silently; a failed one is logged and the shown picture stays.
    void StartPreviewRefresh(LoadCompleteHandler onLoaded, LoadFailedHandler onFailed = {});
    // Cancels the render in progress, if any.
    void CancelRender();

    // The edit of the page before display: a white background for monochrome
    // output, and the turns of the hand-over.
    static void EditXpsPage(Dorrow::IXpsPageWrapper& page, const PreviewRenderJob& job);
    // The renderer every model uses (tests put in one that fails); the default
    // draws with Dorrow and decodes its TIFF.
    static void SetRenderer(Renderer renderer);
    static std::shared_ptr<const Platform::Imaging::Bitmap> RenderWithDorrow(const PreviewRenderJob& job);

  private:
    Base::Task<> Refresh(PreviewRenderJob job, std::stop_token token, LoadCompleteHandler onLoaded,
                         LoadFailedHandler onFailed);

    ViewModels::PrintPreviewControlViewModel& m_viewModel;
    Base::IScheduler& m_scheduler;
    std::optional<std::stop_source> m_activeRenderTask;
    // The load-complete callback (and its failure callback) of a first
    // render that has not shown a picture yet.
    LoadCompleteHandler m_pendingLoadComplete;
    LoadFailedHandler m_pendingLoadFailed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Lumetra::Models
