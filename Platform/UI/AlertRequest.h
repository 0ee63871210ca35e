#pragma once

#include "Platform/UI/AlertButton.h"

#include <QList>
#include <QMetaType>
#include <QString>

/// An alert or confirmation dialog waiting in an AlertQueue, as the queue holds it and hands its
/// head to QML (`AlertQueue.current`). The empty request, id 0, stands for none.
struct AlertRequest
{
    Q_GADGET
    /// The queue's number for it, from 1; 0 for none.
    Q_PROPERTY(int id MEMBER id CONSTANT)
    /// "alert" or "confirmationDialog" (an action sheet).
    Q_PROPERTY(QString style READ styleText CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    /// False when an action sheet hides its title.
    Q_PROPERTY(bool titleVisible MEMBER titleVisible CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    /// In the caller's order; empty for none.
    Q_PROPERTY(QList<AlertButton> buttons MEMBER buttons CONSTANT)
    /// False when a confirmation dialog has no Cancel button of its own.
    Q_PROPERTY(bool showsCancel MEMBER showsCancel CONSTANT)

public:
    enum class Style {
        Alert,
        ConfirmationDialog
    };

    int id = 0;
    Style style = Style::Alert;
    QString title;
    bool titleVisible = true;
    QString message;
    QList<AlertButton> buttons;
    /// A confirmation dialog without a cancel button of the caller's gets one of its own.
    bool showsCancel = true;

    [[nodiscard]] QString styleText() const
    {
        return style == Style::Alert ? QStringLiteral("alert") : QStringLiteral("confirmationDialog");
    }

    friend bool operator==(const AlertRequest &, const AlertRequest &) = default;
};

Q_DECLARE_METATYPE(AlertRequest)
