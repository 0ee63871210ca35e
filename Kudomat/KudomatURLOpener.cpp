/*
 * Opens the address through QDesktopServices at once, then reports whether it opened through a
 * zero-delay timer bound to this object.
 */
#include "Kudomat/KudomatURLOpener.h"

#include <QDesktopServices>
#include <QTimer>

KudomatURLOpener::KudomatURLOpener(QObject *parent)
    : QObject(parent)
{}

void KudomatURLOpener::open(QUrl url, Completion completion)
{
    const bool opened = QDesktopServices::openUrl(url);
    QTimer::singleShot(0, this, [completion = std::move(completion), opened] {
        if (completion)
            completion(opened);
    });
}
