#pragma once

#include <QMetaType>
#include <QString>

/// One button of an alert or action sheet, as its AlertQueue holds it and QML reads it
/// (`button.text`, `button.role`).
struct AlertButton
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    /// "default", "cancel" or "destructive".
    Q_PROPERTY(QString role READ roleText CONSTANT)

public:
    enum class Role {
        Default,
        Cancel,
        Destructive
    };

    QString text;
    Role role = Role::Default;

    [[nodiscard]] QString roleText() const { return toString(role); }

    [[nodiscard]] static QString toString(Role role);
    /// "cancel" or "destructive"; any other text is the default role.
    [[nodiscard]] static Role roleFromString(const QString &text);

    friend bool operator==(const AlertButton &, const AlertButton &) = default;
};

Q_DECLARE_METATYPE(AlertButton)
