/*
 * Saves an image to a photo library, then sends a fresh copy of the pattern request that names the
 * saved photo. It waits for the kit's one-shot answer and turns an answer that carries an error
 * string into a thrown BrivelError.
 */
#include "Core/Services/TikTokService.h"

#include "Core/Models/BrivelError.h"
#include "Platform/Photos/LocalPhotoLibrary.h"
#include "Platform/Share/OnceCompletion.h"

#include <QCoroFuture>

TikTokService::TikTokService(std::unique_ptr<TikTokShareRequest> request, std::shared_ptr<PhotoLibrary> library)
    : m_request(std::move(request))
    , m_library(library ? std::move(library) : std::make_shared<LocalPhotoLibrary>())
{
}

TikTokService::~TikTokService() = default;

QCoro::Task<> TikTokService::share(QImage image)
{
    // Every image but a null one has a PNG representation, and the library stores PNG.
    if (image.isNull() || image.size().isEmpty())
        co_return;
    // The shared pointer is copied, so the library stays alive across the suspensions below even
    // if the service is destroyed.
    const std::shared_ptr<PhotoLibrary> library = m_library;
    std::unique_ptr<TikTokShareRequest> request = m_request->fresh();

    QStringList identifiers;
    const QString identifier = co_await library->addImage(std::move(image));
    // An empty identifier is left out, so the request then names no photo rather than an empty
    // one.
    if (!identifier.isEmpty())
        identifiers.append(identifier);

    request->mediaType = TikTokShareRequest::MediaType::image;
    request->shareFormat = 0;
    request->localIdentifiers = identifiers;
    OnceCompletion<TikTokShareResponse> completion;
    const QFuture<TikTokShareResponse> answer = completion.future();
    request->send(completion.takeHandler());
    const TikTokShareResponse response = co_await answer;
    // The error code alone never fails the share; only the presence of errString does.
    if (response.errString)
        throw BrivelError::tikTok(response.errCode, *response.errString);
}
