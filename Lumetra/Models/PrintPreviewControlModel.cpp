#include "Lumetra/Models/PrintPreviewControlModel.h"

#include <exception>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/ViewModels/PrintPreviewControlViewModel.h"
#include "Tasks/Shared/DorrowActivation.h"

namespace Lumetra::Models {

namespace {

std::mutex g_rendererMutex;
PrintPreviewControlModel::Renderer g_renderer;

PrintPreviewControlModel::Renderer CurrentRenderer()
{
    std::lock_guard lock(g_rendererMutex);
    return g_renderer ? g_renderer : PrintPreviewControlModel::Renderer(&PrintPreviewControlModel::RenderWithDorrow);
}

constexpr std::string_view kImagePrefix = "image://preview/";

} // namespace

PreviewImageStore& PreviewImageStore::Instance()
{
    static PreviewImageStore store;
    return store;
}

std::string PreviewImageStore::Add(std::shared_ptr<const Platform::Imaging::Bitmap> bitmap)
{
    std::lock_guard lock(m_mutex);
    const std::string id = std::to_string(m_next++);
    m_pictures.emplace_back(id, std::move(bitmap));
    if (m_pictures.size() > kKept) {
        m_pictures.erase(m_pictures.begin());
    }
    return std::string(kImagePrefix) + id;
}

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
    const auto format =
        job.IsOutputColor ? Platform::Imaging::PixelFormat::Bgra8Premultiplied : Platform::Imaging::PixelFormat::Gray8;
    return std::make_shared<const Platform::Imaging::Bitmap>(
        Platform::Imaging::Decode(std::span<const std::byte>(bytes, picture->Length()), format));
}

void PrintPreviewControlModel::CancelRender()
{
    if (m_activeRenderTask) {
        m_activeRenderTask->request_stop();
        m_activeRenderTask.reset();
    }
}

void PrintPreviewControlModel::StartPreviewRefresh(LoadCompleteHandler onLoaded, LoadFailedHandler onFailed)
{
    CancelRender();
    m_activeRenderTask.emplace();
    if (!onLoaded && m_pendingLoadComplete) {
        onLoaded = std::move(m_pendingLoadComplete);
    }
    m_pendingLoadComplete = nullptr;
    if (!PreviewPage) {
        return;
    }
    PreviewRenderJob job{PreviewPage,  PreviewResolution, IsOutputColor, ModifyPageBeforePreview,
                         IsRotateBack, IsEvenPageRotate,  PageID};
    Base::Forget(Refresh(std::move(job), m_activeRenderTask->get_token(), std::move(onLoaded), std::move(onFailed)),
                 "PrintPreviewControl.StartPreviewRefresh");
}

Base::Task<> PrintPreviewControlModel::Refresh(PreviewRenderJob job, std::stop_token token,
                                               LoadCompleteHandler onLoaded, LoadFailedHandler onFailed)
{
    const std::shared_ptr<bool> alive = m_alive;
    std::shared_ptr<const Platform::Imaging::Bitmap> bitmap;
    std::string failure;
    try {
        auto render = Base::RunOnPoolAsync(
            m_scheduler, [job = std::move(job), token, renderer = CurrentRenderer()]()
                             -> std::shared_ptr<const Platform::Imaging::Bitmap> {
                if (token.stop_requested()) {
                    return nullptr;
                }
                auto drawn = renderer(job);
                return token.stop_requested() ? nullptr : drawn;
            });
        bitmap = co_await std::move(render);
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown failure";
    }
    // Back on the UI thread: the model may be gone, or a newer render started.
    if (!*alive || token.stop_requested()) {
        co_return;
    }
    if (!failure.empty() || bitmap == nullptr) {
        Base::LogUi("PrintPreviewControl.StartPreviewRefresh",
                    "Exception:" + (failure.empty() ? std::string("no picture") : failure));
        if (onLoaded) {
            m_pendingLoadComplete = std::move(onLoaded);
        }
        if (onFailed) {
            onFailed();
        }
        co_return;
    }
    m_viewModel.SetItemSource(QString::fromStdString(PreviewImageStore::Instance().Add(bitmap)));
    if (onLoaded) {
        onLoaded(static_cast<std::int32_t>(bitmap->width), static_cast<std::int32_t>(bitmap->height));
    }
}

} // namespace Lumetra::Models
