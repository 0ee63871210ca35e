#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

/// Hands the rate-the-app flow's addresses (the feedback mail, the store's write-review page) to
/// the system, through QDesktopServices. A host or a test that opens them otherwise subclasses it
/// and gives its own to the flow.
class KudomatURLOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    /// Learns whether the address was opened.
    using Completion = std::function<void(bool opened)>;

    explicit KudomatURLOpener(QObject *parent = nullptr);

    /// Opens `url`. `completion` is called once, on this object's thread, after open() has
    /// returned; not at all when the opener is destroyed first.
    virtual void open(QUrl url, Completion completion);
};
