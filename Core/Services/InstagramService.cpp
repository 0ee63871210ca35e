/*
 * Shares an image to Stories: the image is encoded to PNG on a worker thread, the data is put on
 * the pasteboard under the background type, and then the stories address naming the app id is
 * opened. The pasteboard and opener can be passed in and default to the system ones.
 */
#include "Core/Services/InstagramService.h"

#include "Platform/Images/PngData.h"
#include "Platform/Share/DesktopUrlOpener.h"
#include "Platform/Share/Pasteboard.h"
#include "Platform/Share/SystemPasteboard.h"

#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

InstagramService::InstagramService(QString facebookAppId, std::shared_ptr<Pasteboard> pasteboard,
                                   std::shared_ptr<UrlOpener> opener)
    : m_facebookAppId(std::move(facebookAppId))
    , m_pasteboard(pasteboard ? std::move(pasteboard) : std::make_shared<SystemPasteboard>())
    , m_opener(opener ? std::move(opener) : std::make_shared<DesktopUrlOpener>())
{
}

InstagramService::~InstagramService() = default;

QCoro::Task<> InstagramService::share(QImage image)
{
    // Local copies of the shared pointers keep pasteboard and opener alive across suspensions,
    // even if the service is destroyed.
    const std::shared_ptr<Pasteboard> pasteboard = m_pasteboard;
    const std::shared_ptr<UrlOpener> opener = m_opener;
    const QString address = QStringView(storiesAddressPrefix).toString() + m_facebookAppId;

    // A large image takes a while to encode: off the GUI thread.
    const std::optional<QByteArray> png = co_await QtConcurrent::run(&pngData, image);
    // Missing PNG data, or an address that fails strict parsing, ends the share before the
    // pasteboard is touched.
    if (!png)
        co_return;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        co_return;
    // Asked as Stories' hand-over asks; the steps below run whatever the answer.
    [[maybe_unused]] const bool installed = opener->canOpenURL(url);
    pasteboard->setItems({{{QStringView(backgroundImageType).toString(), *png}}}, PasteboardOptions{});
    co_await opener->open(url, {});
}
