#include "App/UiProbe.h"

#include "App/AppLog.h"
#include "Platform/UI/ItemProbe.h"

#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// The longest request line; a longer one drops its connection.
constexpr qint64 maximumLineBytes = 64 * 1024;
/// How much of the answers a client has not read is held before its requests wait.
constexpr qint64 maximumUnreadAnswerBytes = 256 * 1024;
/// The most connections served at once: a test drives the app through one or two.
constexpr qsizetype maximumConnections = 8;

/// True when a server answers at `path` (a Unix socket). Never waits: a full backlog counts as
/// an answer.
bool socketIsLive(const QByteArray &path)
{
    sockaddr_un address{};
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool live = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 || errno == EAGAIN;
    ::close(fd);
    return live;
}

/// Why the probe may not listen at `path` (read with lstat, never opened); empty when nothing is
/// there or a socket that no server answers any more, which may be replaced.
QString socketPathRefusal(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISSOCK(info.st_mode))
        return u"something that is not a socket is there"_s;
    if (socketIsLive(native))
        return u"another server listens there"_s;
    return {};
}

QJsonObject rectObject(const QRectF &rect)
{
    return {{u"x"_s, rect.x()}, {u"y"_s, rect.y()}, {u"width"_s, rect.width()}, {u"height"_s, rect.height()}};
}

QJsonObject itemObject(QQuickItem *item)
{
    const QRectF rect = ItemProbe::visibleRect(item);
    const QPointF centre = item->window()->mapToGlobal(rect.center().toPoint());
    QJsonObject object = rectObject(rect);
    object.insert(u"objectName"_s, item->objectName());
    object.insert(u"text"_s, item->property("text").toString());
    object.insert(u"enabled"_s, item->isEnabled());
    object.insert(u"receivesInput"_s, ItemProbe::receivesInputAtCentre(item));
    object.insert(u"uncovered"_s, ItemProbe::isUncovered(item));
    object.insert(u"screenX"_s, centre.x());
    object.insert(u"screenY"_s, centre.y());
    return object;
}

QString nameOf(const QObject *object)
{
    if (!object)
        return {};
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : object->objectName();
}

/// What is still moving: every popup shown but not (or no longer) fully open, as its enter or
/// exit transition runs, and every stack view in a transition.
void collectMoving(QQuickItem *item, QJsonArray &out)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickPopupItem") && item->parent() && !item->parent()->property("opened").toBool())
        out.append(u"popup:"_s + nameOf(item->parent()));
    if ((item->inherits("QQuickStackView") || QByteArray(item->metaObject()->className()).startsWith("NavigationStack"))
        && item->property("busy").toBool())
        out.append(u"stack:"_s + nameOf(item));
    for (QQuickItem *child : item->childItems())
        collectMoving(child, out);
}

} // namespace

UiProbe::UiProbe(QQuickWindow *window, const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (const QString why = socketPathRefusal(socketPath); !why.isEmpty()) {
        qCWarning(lcProbe).noquote() << "The UI probe does not listen at" << socketPath << "-" << why;
    } else {
        QLocalServer::removeServer(socketPath); // a stale socket of an earlier run
        if (!m_server->listen(socketPath))
            qCWarning(lcProbe) << "The UI probe cannot listen:" << m_server->errorString();
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    window->installEventFilter(this);
}

bool UiProbe::eventFilter(QObject *watched, QEvent *event)
{
    // Counted before delivery; a count read in a later request means the event was handled.
    switch (event->type()) {
    case QEvent::MouseButtonPress: ++m_presses; break;
    case QEvent::MouseButtonRelease: ++m_releases; break;
    case QEvent::KeyPress: ++m_keys; break;
    case QEvent::Wheel: ++m_wheels; break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

UiProbe *UiProbe::startFromEnvironment(QQuickWindow *window)
{
    const QString path = qEnvironmentVariable("BRIVEL_UI_PROBE");
    if (path.isEmpty() || !window)
        return nullptr;
    return new UiProbe(window, path, window);
}

qint64 UiProbe::heldAnswerBytes() const
{
    qint64 held = 0;
    for (const QLocalSocket *socket : m_sockets)
        held += socket->bytesToWrite();
    return held;
}

void UiProbe::serve(QLocalSocket *socket)
{
    if (m_sockets.size() >= maximumConnections) {
        if (!std::exchange(m_refusing, true))
            qCWarning(lcProbe) << "The UI probe refuses connections while" << maximumConnections << "are open";
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_sockets.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] {
        m_sockets.removeOne(socket);
        m_refusing = false;
    });
    // The socket holds at most one line and its line feed: beyond that the client waits, not the
    // GUI thread.
    socket->setReadBufferSize(maximumLineBytes + 1);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A failed write or read ends the connection too, whether or not it says so.
    connect(socket, &QLocalSocket::errorOccurred, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
    connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] { readRequests(socket); });
}

void UiProbe::readRequests(QLocalSocket *socket)
{
    // One line's limit a pass; what is left is read on a later turn of the event loop.
    qint64 taken = 0;
    while (socket->canReadLine() && taken <= maximumLineBytes) {
        if (socket->bytesToWrite() > maximumUnreadAnswerBytes)
            return; // again when the client has read its answers
        // At most one byte less than asked for: the line and its line feed.
        const QByteArray line = socket->readLine(maximumLineBytes + 2);
        if (!line.endsWith('\n')) {
            dropOverlongLine(socket);
            return;
        }
        taken += line.size();
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        socket->write(QJsonDocument(answer(request)).toJson(QJsonDocument::Compact) + '\n');
    }
    if (socket->canReadLine())
        QTimer::singleShot(0, socket, [this, socket] { readRequests(socket); });
    else if (socket->bytesAvailable() > maximumLineBytes)
        dropOverlongLine(socket);
}

void UiProbe::dropOverlongLine(QLocalSocket *socket)
{
    qCWarning(lcProbe) << "The UI probe dropped a connection: a request line longer than" << maximumLineBytes
                       << "bytes";
    socket->abort();
}

QJsonObject UiProbe::answer(const QJsonObject &request) const
{
    if (!m_window)
        return {{u"error"_s, u"no window"_s}};
    const QString op = request.value(u"op"_s).toString();
    if (op == u"window") {
        const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
        return {{u"screenX"_s, origin.x()}, {u"screenY"_s, origin.y()}, {u"width"_s, m_window->width()}, {u"height"_s, m_window->height()}, {u"active"_s, m_window->isActive()}, {u"winId"_s, QString::number(m_window->winId())}};
    }
    if (op == u"find") {
        const QList<QQuickItem *> found = ItemProbe::findVisible(
            m_window, request.value(u"text"_s).toString(), request.value(u"name"_s).toString());
        QJsonArray items;
        for (QQuickItem *item : found)
            items.append(itemObject(item));
        return {{u"items"_s, items}};
    }
    if (op == u"get") {
        const QList<QQuickItem *> found = ItemProbe::findVisible(m_window, {}, request.value(u"name"_s).toString());
        if (found.isEmpty())
            return {{u"error"_s, u"no such item"_s}};
        const QVariant value = found.constFirst()->property(request.value(u"property"_s).toString().toUtf8());
        if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
            const QObject *object = value.value<QObject *>();
            return {{u"value"_s, object ? QJsonValue(nameOf(object)) : QJsonValue()}};
        }
        if (value.metaType() == QMetaType::fromType<QRectF>() || value.metaType() == QMetaType::fromType<QRect>())
            return {{u"value"_s, rectObject(value.toRectF())}};
        return {{u"value"_s, QJsonValue::fromVariant(value)}};
    }
    if (op == u"texts") {
        // "truncated": only the texts cut off (elided, or more lines than they may show).
        const bool truncatedOnly = request.value(u"truncated"_s).toBool();
        QJsonArray texts;
        for (QQuickItem *item : ItemProbe::visibleTexts(m_window)) {
            if (truncatedOnly && !item->property("truncated").toBool())
                continue;
            if (ItemProbe::isUncovered(item) || request.value(u"all"_s).toBool())
                texts.append(item->property("text").toString());
        }
        return {{u"texts"_s, texts}};
    }
    if (op == u"moving") {
        QJsonArray moving;
        collectMoving(m_window->contentItem(), moving);
        return {{u"moving"_s, moving}};
    }
    if (op == u"focus") {
        // The item keys go to, innermost first; empty while the window has no focus.
        const QQuickItem *focused = m_window->activeFocusItem();
        return {{u"chain"_s, QJsonArray::fromStringList(m_window->isActive() && focused ? ItemProbe::describe(focused) : QStringList())}};
    }
    if (op == u"inputs") {
        return {{u"presses"_s, m_presses}, {u"releases"_s, m_releases}, {u"keys"_s, m_keys}, {u"wheels"_s, m_wheels}};
    }
    if (op == u"at") {
        const QPointF point(request.value(u"x"_s).toDouble(), request.value(u"y"_s).toDouble());
        QQuickItem *hit = ItemProbe::topInputItemAt(m_window, point);
        return {{u"chain"_s, QJsonArray::fromStringList(ItemProbe::describe(hit))}};
    }
    return {{u"error"_s, u"unknown request"_s}};
}
