/*
 * Feeds an XPS source to a Dorrow document object, blocks until that object reports its end, and
 * turns single pages into bitmaps. The end arrives as an event on another thread, so a shared flag
 * with a condition variable carries it to the waiting caller. Failed Dorrow calls leave through
 * DorrowActivation::Check, and the closing "end" log line is then not written.
 */
#include "Tasks/Bitmaps/XpsToBmpConverter.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>

#include "Platform/Imaging/Imaging.h"
#include "Tasks/Shared/DebugUtil.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "Tasks/Shared/DorrowObjects.h"

namespace Tasks {

namespace {

using Shared::DorrowActivation;

void Log(const char* functionName, const char* reason)
{
    Shared::DebugUtil::GetInstance().WriteTextLogs(Shared::LogName::PRINTING, functionName, reason);
}

// Set by the document's end events, on Dorrow's thread; waited for on the
// caller's.
struct Finished
{
    // Guards `finished`, which goes from false to true and is never reset, so a second end event
    // changes nothing.
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;

    Dorrow::HRESULT Mark(Dorrow::HRESULT result)
    {
        {
            // Setting the flag under the mutex keeps the waiter from seeing false and then missing
            // the notification before it sleeps.
            std::lock_guard lock(mutex);
            finished = true;
        }
        changed.notify_all();
        // The result is handed straight through, so that a handler can mark the end and answer
        // Dorrow in one expression.
        return result;
    }
};

} // namespace

// Only stores the settings; Dorrow is not activated until StartXpsOperation.
XpsToBmpConverter::XpsToBmpConverter(float dstResolution, std::chrono::milliseconds timeout)
    : _dstResolution(dstResolution), m_timeout(timeout)
{
    Log("XpsToBmpConverter", "start");
    Log("XpsToBmpConverter", "end");
}

Dorrow::Ref<Dorrow::IXpsSequentialDocument>
XpsToBmpConverter::StartXpsOperation(std::shared_ptr<Platform::Xps::RandomAccessSource> xps,
                                     bool insertBlankPage) const
{
    constexpr const char* FunctionName = "XpsToBmpConverter.XpsSequentialDocument";
    Log(FunctionName, "start");
    Dorrow::Ref<Dorrow::IActivationFactory> factory;
    DorrowActivation::Check(DorrowActivation::GetActivationFactory("Dorrow.XpsSequentialDocument", factory),
                            "activating Dorrow.XpsSequentialDocument");
    Dorrow::Ref<Dorrow::IXpsSequentialDocumentFactory> documentFactory;
    DorrowActivation::Check(factory.As(documentFactory), "asking for the document factory");
    Dorrow::Ref<Dorrow::IObjectModelSourceContent> content(
        new Shared::SpooledSourceContent(std::move(xps)));
    Dorrow::Ref<Dorrow::IXpsSequentialDocument> document;
    DorrowActivation::Check(documentFactory->CreateInstance(content.Get(), document.Put()),
                            "creating the XPS document");

    // The handlers hold the flag: the document may raise after this call ended.
    auto finished = std::make_shared<Finished>();
    Dorrow::EventRegistrationToken token = 0;
    DorrowActivation::Check(
        document->add_XpsGenerationFailed(Shared::MakeEventHandler<uint64_t>([finished](auto*, uint64_t) {
                                              // Back to Dorrow: the generation failed.
                                              return finished->Mark(Dorrow::E_FAIL);
                                          }).Get(),
                                          &token),
        "registering for XpsGenerationFailed");
    // Closing sets the same flag as a failure, so the wait below ends on whichever comes first and
    // does not tell the two apart.
    DorrowActivation::Check(
        document->add_DocumentClosed(Shared::MakeEventHandler<uint32_t>([finished](auto*, uint32_t) {
                                         return finished->Mark(Dorrow::S_OK);
                                     }).Get(),
                                     &token),
        "registering for DocumentClosed");
    // The flag first: the pages may all arrive before the next call returns.
    DorrowActivation::Check(document->SetInsertBlankPageRequired(insertBlankPage),
                            "setting the blank-page flag");
    // Both handlers must be registered before this call: an end event raised earlier would go
    // unheard and the wait would run to its time-out.
    DorrowActivation::Check(document->StartXpsOMGeneration(), "starting the delivery of the pages");

    std::unique_lock lock(finished->mutex);
    // The predicate is tested before sleeping, so an end that came during the calls above returns
    // at once, and a spurious wake-up goes back to waiting. On the throw, `lock` is released
    // before `document`, as it was declared later, so a handler still running can take the mutex.
    if (!finished->changed.wait_for(lock, m_timeout, [&] { return finished->finished; })) {
        throw std::runtime_error("the XPS pages were not delivered within " +
                                 std::to_string(m_timeout.count()) + " ms");
    }
    Log(FunctionName, "end");
    return document;
}

SoftwareBitmap XpsToBmpConverter::GetBmpPageFromXpsPage(Dorrow::IXpsPageWrapper& page) const
{
    constexpr const char* FunctionName = "XpsToBmpConverter.GetBmpPageFromXpsPage";
    Log(FunctionName, "start");
    Dorrow::Ref<Dorrow::IBuffer> tiff;
    DorrowActivation::Check(page.RenderPageToBMP(_dstResolution, true, tiff.Put()), "rendering the page");
    // The requested format is the byte order and premultiplied alpha that SoftwareBitmap holds, so
    // the rows can be copied without converting pixels.
    const Platform::Imaging::Bitmap decoded =
        Platform::Imaging::Decode(std::as_bytes(std::span(tiff->Data(), tiff->Length())),
                                  Platform::Imaging::PixelFormat::Bgra8Premultiplied);
    const uint32_t width = decoded.width;
    const uint32_t height = decoded.height;
    // Widened before multiplying, so that a large width cannot wrap in 32 bits.
    const size_t rowBytes = size_t{width} * 4;
    std::vector<uint8_t> pixels(rowBytes * height);
    for (uint32_t row = 0; row < height; ++row) {
        // Source rows lie `stride` bytes apart, while the target has no padding. With a width of 3
        // and a stride of 16, row 1 is read from byte 16 and written at byte 12.
        std::memcpy(pixels.data() + row * rowBytes, decoded.pixels.data() + size_t{row} * decoded.stride,
                    rowBytes);
    }
    Log(FunctionName, "end");
    // The buffer holds exactly width x height x 4 bytes, the size the constructor insists on.
    return SoftwareBitmap(width, height, std::move(pixels));
}

} // namespace Tasks
