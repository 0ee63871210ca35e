#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

/// The look of a bar: its background, its title texts and the tint of its buttons. The kit keeps
/// one process-wide appearance for navigation bars and one for tab bars; the app sets them once at
/// start-up, before the first screen is shown, and every bar drawn afterwards takes them.
class BarAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reach it through Presentation.navigationBar or Presentation.tabBar")
    /// Fill behind the bar; transparent by default.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    /// Colour and font of the inline title.
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor NOTIFY changed)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont NOTIFY changed)
    /// Colour and font of the large title shown below the bar.
    Q_PROPERTY(QColor largeTitleColor READ largeTitleColor WRITE setLargeTitleColor NOTIFY changed)
    Q_PROPERTY(QFont largeTitleFont READ largeTitleFont WRITE setLargeTitleFont NOTIFY changed)
    /// Colour of the bar's buttons (the back button and plain bar-button texts).
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY changed)

public:
    explicit BarAppearance(QObject *parent = nullptr);

    /// The process-wide appearance of navigation bars.
    [[nodiscard]] static BarAppearance *navigationBar();
    /// The process-wide appearance of tab bars.
    [[nodiscard]] static BarAppearance *tabBar();

    [[nodiscard]] QColor backgroundColor() const { return m_backgroundColor; }
    [[nodiscard]] QColor titleColor() const { return m_titleColor; }
    [[nodiscard]] QFont titleFont() const { return m_titleFont; }
    [[nodiscard]] QColor largeTitleColor() const { return m_largeTitleColor; }
    [[nodiscard]] QFont largeTitleFont() const { return m_largeTitleFont; }
    [[nodiscard]] QColor tintColor() const { return m_tintColor; }

    void setBackgroundColor(const QColor &color);
    void setTitleColor(const QColor &color);
    void setTitleFont(const QFont &font);
    void setLargeTitleColor(const QColor &color);
    void setLargeTitleFont(const QFont &font);
    void setTintColor(const QColor &color);

    /// Back to the kit's defaults (transparent, black, bold sans 17 and 34).
    void reset();

Q_SIGNALS:
    void changed();

private:
    template<typename T>
    void assign(T &field, const T &value);

    QColor m_backgroundColor;
    QColor m_titleColor;
    QFont m_titleFont;
    QColor m_largeTitleColor;
    QFont m_largeTitleFont;
    QColor m_tintColor;
};
