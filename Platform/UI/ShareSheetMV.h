#pragma once

#include "Platform/Share/ActivityController.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class QQmlEngine;

/// The share sheet's activity controller for QML: made once from the sheet's items and excluded
/// types (later values do not reach it), it lists the offers and performs the one tapped. The
/// device's services come from the sheet's QML engine (`setServices`), this desktop's by default.
class ShareSheetMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The offers, in order, each {type, title}; empty until made, and for items that offer nothing.
    Q_PROPERTY(QVariantList activities READ activities NOTIFY madeChanged)
    /// A small picture of the shared image (a data address); empty without one.
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY madeChanged)
    /// The type of the activity under way; empty when none runs.
    Q_PROPERTY(QString runningActivity READ runningActivity NOTIFY runningActivityChanged)
    /// Why the last activity failed; empty when it did not.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit ShareSheetMV(QObject *parent = nullptr);
    ~ShareSheetMV() override;

    [[nodiscard]] QVariantList activities() const;
    [[nodiscard]] QUrl previewSource() const { return m_preview; }
    [[nodiscard]] QString runningActivity() const { return m_running; }
    [[nodiscard]] QString errorText() const { return m_errorText; }

    /// Makes the controller from `activityItems` and `excludedActivityTypes` (a list of types, or
    /// null for none); only the first call counts.
    Q_INVOKABLE void make(const QVariantList &activityItems, const QVariant &excludedActivityTypes);
    /// Performs the offer `type`; ignored while another one runs.
    Q_INVOKABLE void perform(const QString &type);

    /// The services of the sheets made in `engine` from now on.
    static void setServices(QQmlEngine *engine, ActivityController::Services services);
    /// The services of `engine`'s sheets: those set, or this desktop's.
    [[nodiscard]] static ActivityController::Services services(QQmlEngine *engine);

Q_SIGNALS:
    void madeChanged();
    void runningActivityChanged();
    void errorTextChanged();
    /// An activity ended: `completed` when it did its work, else `errorText` says why.
    void finished(const QString &activityType, bool completed, const QString &errorText);

private:
    QCoro::Task<> run(QString type);
    void setRunning(const QString &type);
    void setErrorText(const QString &text);

    std::optional<ActivityController> m_controller;
    QUrl m_preview;
    QString m_running;
    QString m_errorText;
};
