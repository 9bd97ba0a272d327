/*
 * Draws the preview page in the background and hands each finished picture to the view model as an
 * address. StartPreviewRefresh cancels the running render, packs the settings into a job and
 * starts Refresh, which awaits Draw on the pool and continues on the UI thread. The bitmap goes
 * into PreviewImageStore, and its address into the view model. After each wait, Refresh checks the
 * shared alive flag and its stop token before it touches the model. The renderer is global to all
 * models and guarded by its own mutex.
 */
#include "Lumetra/Models/PrintPreviewControlModel.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/ViewModels/PrintPreviewControlViewModel.h"
#include "Tasks/Shared/DorrowActivation.h"

namespace Lumetra::Models {

namespace {

std::mutex g_rendererMutex;
PrintPreviewControlModel::Renderer g_renderer;

// Returns a copy made under the lock, so a render keeps its renderer even if SetRenderer replaces
// it meanwhile. An empty one stands for the default.
PrintPreviewControlModel::Renderer CurrentRenderer()
{
    std::lock_guard lock(g_rendererMutex);
    return g_renderer ? g_renderer : PrintPreviewControlModel::Renderer(&PrintPreviewControlModel::RenderWithDorrow);
}

constexpr std::string_view kImagePrefix = "image://preview/";

// The resolution of the quick first picture: one pixel per device-independent
// pixel of the page.
constexpr float kScreenResolution = 96;

} // namespace

PreviewImageStore& PreviewImageStore::Instance()
{
    static PreviewImageStore store;
    return store;
}

std::string PreviewImageStore::Add(std::shared_ptr<const Platform::Imaging::Bitmap> bitmap)
{
    std::lock_guard lock(m_mutex);
    // Numbers are not reused, so an address cannot come to mean another picture, which matters
    // because Qt Quick caches images by address.
    const std::string id = std::to_string(m_next++);
    m_pictures.emplace_back(id, std::move(bitmap));
    // Pictures are appended in order, so the front is the oldest: adding number 4 drops number 1.
    if (m_pictures.size() > kKept) {
        m_pictures.erase(m_pictures.begin());
    }
    return std::string(kImagePrefix) + id;
}

// The caller shares ownership, so a picture it has found outlives its removal from the store. An
// unknown or already dropped id gives null.
std::shared_ptr<const Platform::Imaging::Bitmap> PreviewImageStore::Find(const std::string& id) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [key, bitmap] : m_pictures) {
        if (key == id) {
            return bitmap;
        }
    }
    return nullptr;
}

PrintPreviewControlModel::PrintPreviewControlModel(ViewModels::PrintPreviewControlViewModel& viewModel,
                                                   Base::IScheduler& scheduler)
    : m_viewModel(viewModel), m_scheduler(scheduler)
{
}

PrintPreviewControlModel::~PrintPreviewControlModel()
{
    // A render still waiting holds its own reference to the alive flag; setting it to false tells
    // that render not to use this object again.
    CancelRender();
    *m_alive = false;
}

void PrintPreviewControlModel::SetRenderer(Renderer renderer)
{
    std::lock_guard lock(g_rendererMutex);
    g_renderer = std::move(renderer);
}

void PrintPreviewControlModel::EditXpsPage(Dorrow::IXpsPageWrapper& page, const PreviewRenderJob& job)
{
    // The engine's status is not acted on: an edit that fails shows the page as parsed.
    std::uint32_t result = 0;
    const std::uint32_t background = job.IsOutputColor ? 0u : 0xFFFFFFFFu;
    (void)page.EditXpsPage(background, job.IsRotateBack, job.IsEvenPageRotate, job.PageID, &result);
}

std::shared_ptr<const Platform::Imaging::Bitmap> PrintPreviewControlModel::RenderWithDorrow(const PreviewRenderJob& job)
{
    using Tasks::Shared::DorrowActivation;
    // Editing and drawing work on a clone, so the page held by the model stays as parsed and can
    // be rendered again with other settings.
    Dorrow::Ref<Dorrow::IXpsPageWrapper> clone;
    DorrowActivation::Check(job.Page->Clone(clone.Put()), "copying the preview page");
    if (!clone) {
        throw std::runtime_error("the preview page could not be copied");
    }
    if (job.Edit) {
        EditXpsPage(*clone.Get(), job);
    }
    Dorrow::Ref<Dorrow::IBuffer> picture;
    DorrowActivation::Check(clone->RenderPageToBMP(job.Resolution, job.IsOutputColor, picture.Put()),
                            "drawing the preview page");
    if (!picture) {
        throw std::runtime_error("the preview page was drawn into no picture");
    }
    const auto* bytes = reinterpret_cast<const std::byte*>(picture->Data());
    // The flag that chose colour or monochrome drawing also chooses the pixel format, so the two
    // cannot disagree.
    const auto format =
        job.IsOutputColor ? Platform::Imaging::PixelFormat::Bgra8Premultiplied : Platform::Imaging::PixelFormat::Gray8;
    return std::make_shared<const Platform::Imaging::Bitmap>(
        Platform::Imaging::Decode(std::span<const std::byte>(bytes, picture->Length()), format));
}

void PrintPreviewControlModel::CancelRender()
{
    if (m_activeRenderTask) {
        // The tokens share the stop state, so a running render still sees the request after the
        // source is reset.
        m_activeRenderTask->request_stop();
        m_activeRenderTask.reset();
    }
}

void PrintPreviewControlModel::StartPreviewRefresh(LoadCompleteHandler onLoaded, LoadFailedHandler onFailed)
{
    // Must come before emplace, which would otherwise drop the old source without asking its
    // render to stop.
    CancelRender();
    m_activeRenderTask.emplace();
    // The load-complete callback goes with the renders after it until one
    // shows a picture: a cancelled or failed first render does not lose it.
    if (onLoaded) {
        m_pendingLoadComplete = onLoaded;
        m_pendingLoadFailed = onFailed;
    } else {
        // For example, a first render with a callback is cancelled by a refresh without one; that
        // refresh picks up the stored callback and reports the load in its place.
        onLoaded = m_pendingLoadComplete;
        onFailed = m_pendingLoadFailed;
    }
    // The callbacks are already stored at this point, so they wait for a refresh that has a page.
    if (!PreviewPage) {
        return;
    }
    PreviewRenderJob job{PreviewPage,  PreviewResolution, IsOutputColor, ModifyPageBeforePreview,
                         IsRotateBack, IsEvenPageRotate,  PageID};
    Base::Forget(Refresh(std::move(job), m_activeRenderTask->get_token(), std::move(onLoaded), std::move(onFailed)),
                 "PrintPreviewControl.StartPreviewRefresh");
}

namespace {

// Outcome of one drawing pass. A null bitmap with an empty Failure means that it was cancelled or
// that the renderer returned nothing.
struct Drawn
{
    std::shared_ptr<const Platform::Imaging::Bitmap> Bitmap;
    std::chrono::milliseconds Took{0};
    std::string Failure;
};

// Draws the job on the pool; a cancelled render gives no picture.
Base::Task<Drawn> Draw(Base::IScheduler& scheduler, PreviewRenderJob job, std::stop_token token,
                       PrintPreviewControlModel::Renderer renderer)
{
    Drawn drawn;
    try {
        auto render = Base::RunOnPoolAsync(scheduler, [job = std::move(job), token, renderer]() -> Drawn {
            // Cancelling is cooperative: the token is looked at before and after drawing, and a
            // renderer call already under way runs to its end, its picture then being dropped.
            if (token.stop_requested()) {
                return {};
            }
            const auto start = std::chrono::steady_clock::now();
            auto bitmap = renderer(job);
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            return {token.stop_requested() ? nullptr : std::move(bitmap), took, {}};
        });
        drawn = co_await std::move(render);
    } catch (const std::exception& error) {
        drawn.Failure = error.what();
    } catch (...) {
        drawn.Failure = "unknown failure";
    }
    co_return drawn;
}

} // namespace

Base::Task<> PrintPreviewControlModel::Refresh(PreviewRenderJob job, std::stop_token token,
                                               LoadCompleteHandler onLoaded, LoadFailedHandler onFailed)
{
    // Copied into the coroutine because the model, and m_alive with it, may be destroyed during a
    // wait.
    const std::shared_ptr<bool> alive = m_alive;
    const auto renderer = CurrentRenderer();
    // A render that completes the load draws the page at screen resolution
    // first, so that it is on screen soon; the full picture follows and takes
    // its place. The page's geometry is set from the quick picture's size at
    // the full resolution.
    const bool quickFirst = onLoaded && job.Resolution > kScreenResolution;
    // Only this copy is lowered to screen resolution; the job keeps the full resolution for the
    // second pass. Without a callback, or at 96 or below, the single pass already uses the job's
    // own.
    PreviewRenderJob pass = job;
    if (quickFirst) {
        pass.Resolution = kScreenResolution;
    }
    auto render = Draw(m_scheduler, pass, token, renderer);
    const Drawn drawn = co_await std::move(render);
    // Back on the UI thread: the model may be gone, or a newer render started.
    if (!*alive || token.stop_requested()) {
        co_return;
    }
    if (drawn.Bitmap == nullptr) {
        Base::LogUi("PrintPreviewControl.StartPreviewRefresh",
                    "Exception:" + (drawn.Failure.empty() ? std::string("no picture") : drawn.Failure));
        // The pending callbacks are not cleared here, so the next refresh can still complete the
        // load.
        if (onFailed) {
            onFailed();
        }
        co_return;
    }
    Base::LogUi("PrintPreviewControl.StartPreviewRefresh",
                "page " + std::to_string(job.PageID + 1) + " drawn" +
                    (quickFirst ? " at " + std::to_string(static_cast<int>(kScreenResolution)) + " dpi" : std::string()) +
                    " in " + std::to_string(drawn.Took.count()) + " ms");
    m_viewModel.SetItemSource(QString::fromStdString(PreviewImageStore::Instance().Add(drawn.Bitmap)));
    if (onLoaded) {
        // Cleared before the call: if onLoaded starts another refresh, that one must not pick up
        // this callback again, nor have its own wiped out afterwards.
        m_pendingLoadComplete = nullptr;
        m_pendingLoadFailed = nullptr;
        // At 300 the scale is 300 / 96 = 3.125, so a quick picture 794 pixels wide is reported as
        // 2481 (2481.25 rounded).
        const double scale = quickFirst ? job.Resolution / kScreenResolution : 1.0;
        onLoaded(static_cast<std::int32_t>(std::lround(static_cast<double>(drawn.Bitmap->width) * scale)),
                 static_cast<std::int32_t>(std::lround(static_cast<double>(drawn.Bitmap->height) * scale)));
    }
    // Both conditions are tested again because onLoaded may have destroyed the model or started a
    // newer render.
    if (!quickFirst || !*alive || token.stop_requested()) {
        co_return;
    }

    auto full = Draw(m_scheduler, job, token, renderer);
    const Drawn fullDrawn = co_await std::move(full);
    if (!*alive || token.stop_requested()) {
        co_return;
    }
    // onFailed is not called for this pass, as the load has already been reported complete.
    if (fullDrawn.Bitmap == nullptr) {
        // The quick picture stays on screen.
        Base::LogUi("PrintPreviewControl.StartPreviewRefresh",
                    "Exception:" + (fullDrawn.Failure.empty() ? std::string("no picture") : fullDrawn.Failure));
        co_return;
    }
    Base::LogUi("PrintPreviewControl.StartPreviewRefresh", "page " + std::to_string(job.PageID + 1) + " drawn in " +
                                                               std::to_string(fullDrawn.Took.count()) + " ms");
    // The full picture gets an address of its own; onLoaded is not called a second time, so the
    // size reported from the quick picture stands.
    m_viewModel.SetItemSource(QString::fromStdString(PreviewImageStore::Instance().Add(fullDrawn.Bitmap)));
}

} // namespace Lumetra::Models
