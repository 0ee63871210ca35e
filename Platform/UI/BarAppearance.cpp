/*
 * Holds one bar's colours and fonts: each setter goes through assign(), which emits changed only
 * when the value differs, and reset() restores the defaults and always emits. navigationBar() and
 * tabBar() each create one instance on first use, parented to the application object, and clear
 * their pointer when it is destroyed, so a later call creates a fresh one.
 */
#include "Platform/UI/BarAppearance.h"

#include <QCoreApplication>

BarAppearance::BarAppearance(QObject *parent)
    : QObject(parent)
{
    // The constructor's changed signal reaches no receivers, since nothing can be connected yet.
    reset();
}

namespace {

BarAppearance *processWide(BarAppearance *&slot)
{
    // Owned by the application object so it goes before Qt's own teardown.
    if (!slot) {
        slot = new BarAppearance(QCoreApplication::instance());
        // The slot is a namespace-scope pointer that outlives the lambda; clearing it keeps the
        // accessors from returning a deleted object.
        QObject::connect(slot, &QObject::destroyed, [&slot] { slot = nullptr; });
    }
    return slot;
}

BarAppearance *s_navigationBar = nullptr;
BarAppearance *s_tabBar = nullptr;

} // namespace

BarAppearance *BarAppearance::navigationBar()
{
    return processWide(s_navigationBar);
}

BarAppearance *BarAppearance::tabBar()
{
    return processWide(s_tabBar);
}

template<typename T>
void BarAppearance::assign(T &field, const T &value)
{
    // Setting an equal value sends no notification to bindings.
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void BarAppearance::setBackgroundColor(const QColor &color) { assign(m_backgroundColor, color); }
void BarAppearance::setTitleColor(const QColor &color) { assign(m_titleColor, color); }
void BarAppearance::setTitleFont(const QFont &font) { assign(m_titleFont, font); }
void BarAppearance::setLargeTitleColor(const QColor &color) { assign(m_largeTitleColor, color); }
void BarAppearance::setLargeTitleFont(const QFont &font) { assign(m_largeTitleFont, font); }
void BarAppearance::setTintColor(const QColor &color) { assign(m_tintColor, color); }

void BarAppearance::reset()
{
    QFont title;
    title.setPixelSize(17);
    title.setWeight(QFont::DemiBold);
    QFont large;
    large.setPixelSize(34);
    large.setWeight(QFont::Bold);
    m_backgroundColor = Qt::transparent;
    m_titleColor = Qt::black;
    m_titleFont = title;
    m_largeTitleColor = Qt::black;
    m_largeTitleFont = large;
    m_tintColor = QColor(0, 122, 255);
    // Emitted once after every field is set, even when none differed.
    Q_EMIT changed();
}
