#include "Platform/Store/StoreReview.h"

using namespace Qt::StringLiterals;

namespace {
const QString shownKey = u"review/shown"_s;
const QString ratingKey = u"review/rating"_s;
constexpr int promptsPerYear = 3;
} // namespace

StoreReview::StoreReview(QString settingsFile, QObject *parent)
    : QObject(parent), m_settings(settingsFile, QSettings::IniFormat)
{
}

void StoreReview::requestReview()
{
    const QDateTime now = m_now();
    QStringList recent;
    for (const QString &text : m_settings.value(shownKey).toStringList()) {
        const QDateTime shown = QDateTime::fromString(text, Qt::ISODate);
        if (shown.isValid() && shown.daysTo(now) < 365)
            recent << text;
    }
    const bool show = !m_promptVisible && recent.size() < promptsPerYear;
    if (show) {
        recent << now.toString(Qt::ISODate);
        m_settings.setValue(shownKey, recent);
        m_settings.sync();
        m_promptVisible = true;
        Q_EMIT promptVisibleChanged();
    }
    Q_EMIT reviewRequested(show);
}

void StoreReview::answer(int stars)
{
    if (!m_promptVisible)
        return;
    if (stars >= 1 && stars <= 5) {
        m_settings.setValue(ratingKey, stars);
        m_settings.sync();
    }
    m_promptVisible = false;
    Q_EMIT promptVisibleChanged();
}

int StoreReview::lastRating() const
{
    return m_settings.value(ratingKey, 0).toInt();
}
