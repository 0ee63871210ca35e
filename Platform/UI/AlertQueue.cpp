/*
 * Holds one window's alert requests in arrival order, and enqueue() appends, numbers and announces
 * each one for every entry point. answer() and withdraw() find a request by id and pass it to
 * remove(), which drops it and emits countChanged, then currentChanged only if the head left, and
 * answered last.
 */
#include "Platform/UI/AlertQueue.h"

using namespace Qt::StringLiterals;

AlertQueue::AlertQueue(QObject *parent)
    : QObject(parent)
{
}

int AlertQueue::enqueue(Style style, const QString &title, const QString &message, QList<AlertButton> buttons,
                        bool titleVisible, bool showsCancel)
{
    // Only alerts get the fallback button; a confirmation dialog may keep an empty button list.
    if (buttons.isEmpty() && style == Style::Alert)
        buttons.append({tr("OK"), Role::Default});
    // Ids start at 1 and only grow, so within one queue an id is not reused and 0 stays free for
    // the empty request.
    AlertRequest request{m_nextId++, style, title, titleVisible, message, std::move(buttons), showsCancel};
    m_requests.append(std::move(request));
    Q_EMIT countChanged();
    // The new request became the head only if the queue was empty before it.
    if (m_requests.size() == 1)
        Q_EMIT currentChanged();
    return m_requests.constLast().id;
}

int AlertQueue::showAlert(const QString &title, const QString &message, const QVariantList &buttons)
{
    return enqueue(Style::Alert, title, message, buttonsFrom(buttons));
}

int AlertQueue::showConfirmationDialog(const QString &title, bool titleVisible, const QString &message,
                                       const QVariantList &buttons, bool showsCancel)
{
    return enqueue(Style::ConfirmationDialog, title, message, buttonsFrom(buttons), titleVisible, showsCancel);
}

void AlertQueue::showError(const QString &description)
{
    enqueue(Style::Alert, tr("Error"), description, {{tr("Close"), Role::Default}});
}

void AlertQueue::answer(int id, int buttonIndex)
{
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        if (m_requests.at(i).id == id) {
            // An index outside the buttons, such as 3 for a two-button alert, is reported as -1.
            const bool valid = buttonIndex >= 0 && buttonIndex < m_requests.at(i).buttons.size();
            remove(i, valid ? buttonIndex : -1);
            return;
        }
    }
}

void AlertQueue::withdraw(int id)
{
    answer(id, -1);
}

bool AlertQueue::contains(int id) const
{
    return std::any_of(m_requests.cbegin(), m_requests.cend(), [id](const AlertRequest &r) { return r.id == id; });
}

QList<AlertButton> AlertQueue::buttonsFrom(const QVariantList &list)
{
    QList<AlertButton> buttons;
    for (const QVariant &entry : list) {
        // A string entry is always taken as the button's text, even where it could convert to a
        // map.
        if (entry.canConvert<QVariantMap>() && entry.typeId() != QMetaType::QString) {
            const QVariantMap map = entry.toMap();
            buttons.append({map.value(u"text"_s).toString(), AlertButton::roleFromString(map.value(u"role"_s).toString())});
        } else {
            buttons.append({entry.toString(), Role::Default});
        }
    }
    return buttons;
}

void AlertQueue::remove(qsizetype index, int buttonIndex)
{
    const int id = m_requests.at(index).id;
    m_requests.removeAt(index);
    Q_EMIT countChanged();
    if (index == 0)
        Q_EMIT currentChanged();
    // Sent after the removal, so a handler sees the queue without this request and may enqueue
    // another.
    Q_EMIT answered(id, buttonIndex);
}
