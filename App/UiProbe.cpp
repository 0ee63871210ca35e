#include "App/UiProbe.h"

#include "App/AppLog.h"
#include "Platform/UI/ItemProbe.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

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
    if (item->inherits("QQuickStackView") && item->property("busy").toBool())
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
    QLocalServer::removeServer(socketPath);
    if (!m_server->listen(socketPath))
        qCWarning(lcProbe) << "The UI probe cannot listen:" << m_server->errorString();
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

void UiProbe::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        while (socket->canReadLine()) {
            const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
            socket->write(QJsonDocument(answer(request)).toJson(QJsonDocument::Compact) + '\n');
        }
    });
}

QJsonObject UiProbe::answer(const QJsonObject &request) const
{
    if (!m_window)
        return {{u"error"_s, u"no window"_s}};
    const QString op = request.value(u"op"_s).toString();
    if (op == u"window") {
        const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
        return {{u"screenX"_s, origin.x()}, {u"screenY"_s, origin.y()}, {u"width"_s, m_window->width()},
                {u"height"_s, m_window->height()}, {u"active"_s, m_window->isActive()},
                {u"winId"_s, QString::number(m_window->winId())}};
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
        return {{u"chain"_s, QJsonArray::fromStringList(m_window->isActive() && focused ? ItemProbe::describe(focused)
                                                                                       : QStringList())}};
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
