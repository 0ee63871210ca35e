#pragma once

#include "Kudomat/KudomatConfiguration.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class KudomatURLOpener;
Q_MOC_INCLUDE("Kudomat/KudomatURLOpener.h")

/// Runs the rate-the-app flow: the question, thanks, review and goodbye steps, the support and
/// review alerts, the feedback mail and the store's write-review page, and the reward. Steps only
/// go forward (a step asks the screen to push the next one) and each step answers only while it
/// is on top, so a second quick tap does nothing. The flow closes (`dismissRequested`, once) on
/// "Not now" in the support alert, after the mail was opened, after the stars (once the
/// write-review page was handed to the system, opened or not; when the store id would make
/// another address of it nothing opens and the review step stays) and on the goodbye button.
///
/// The reward runs exactly once per flow, as soon as the user answers "Yes I do!", and is not
/// tied to any step: tapping on at once, or closing the flow, does not cut it short.
class KudomatViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The host's configuration; set once by the screen before the flow starts.
    Q_PROPERTY(KudomatConfiguration configuration READ configuration WRITE setConfiguration NOTIFY configurationChanged)
    /// Opens the two addresses; null (the default) uses the system through QDesktopServices.
    Q_PROPERTY(KudomatURLOpener *urlOpener READ urlOpener WRITE setUrlOpener NOTIFY urlOpenerChanged)

    /// The step on top (a Step value).
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    /// True once the flow asked to close; it then answers nothing more.
    Q_PROPERTY(bool closed READ closed NOTIFY closedChanged)
    /// The "Contact support" alert of the question step is shown. Set by the flow; the alert
    /// sets it back to false when it closes.
    Q_PROPERTY(bool isSupportAlertPresented READ isSupportAlertPresented WRITE setSupportAlertPresented NOTIFY isSupportAlertPresentedChanged)
    /// The "Time to review" alert of the review step is shown; as above.
    Q_PROPERTY(bool isReviewAlertPresented READ isReviewAlertPresented WRITE setReviewAlertPresented NOTIFY isReviewAlertPresentedChanged)
    /// The goodbye step was pushed over the review step; stays true.
    Q_PROPERTY(bool isGoodbyePresented READ isGoodbyePresented NOTIFY isGoodbyePresentedChanged)
    /// True from "Yes I do!" on: the reward was started.
    Q_PROPERTY(bool rewardStarted READ rewardStarted NOTIFY rewardStartedChanged)

    /// The host's icon, for the question, review and goodbye steps.
    Q_PROPERTY(QUrl appIcon READ appIcon NOTIFY configurationChanged)
    Q_PROPERTY(QString questionTitle READ questionTitle NOTIFY configurationChanged)
    Q_PROPERTY(QString yesButtonText READ yesButtonText CONSTANT)
    Q_PROPERTY(QString noButtonText READ noButtonText CONSTANT)
    Q_PROPERTY(QString gladText READ gladText NOTIFY configurationChanged)
    Q_PROPERTY(QString freeCreditsText READ freeCreditsText NOTIFY configurationChanged)
    /// The pill of the thanks step: the count, a space and the credits' name.
    Q_PROPERTY(QString creditsPillText READ creditsPillText NOTIFY configurationChanged)
    Q_PROPERTY(QString thankYouButtonText READ thankYouButtonText CONSTANT)
    Q_PROPERTY(QString skipButtonText READ skipButtonText CONSTANT)
    Q_PROPERTY(QString reviewTitle READ reviewTitle CONSTANT)
    Q_PROPERTY(QString spreadButtonText READ spreadButtonText CONSTANT)
    Q_PROPERTY(QString goodbyeTitle READ goodbyeTitle NOTIFY configurationChanged)
    Q_PROPERTY(QString goodbyeButtonText READ goodbyeButtonText CONSTANT)
    Q_PROPERTY(QString supportAlertTitle READ supportAlertTitle CONSTANT)
    Q_PROPERTY(QString supportAlertMessage READ supportAlertMessage CONSTANT)
    Q_PROPERTY(QString contactButtonText READ contactButtonText CONSTANT)
    Q_PROPERTY(QString reviewAlertTitle READ reviewAlertTitle CONSTANT)
    Q_PROPERTY(QString reviewAlertMessage READ reviewAlertMessage CONSTANT)
    Q_PROPERTY(QString starsButtonText READ starsButtonText CONSTANT)
    /// "Not now", the first button of both alerts.
    Q_PROPERTY(QString notNowButtonText READ notNowButtonText CONSTANT)

public:
    enum Step {
        Question,
        Thanks,
        Review,
        Goodbye
    };
    Q_ENUM(Step)

    explicit KudomatViewMV(QObject *parent = nullptr);
    ~KudomatViewMV() override;

    [[nodiscard]] const KudomatConfiguration &configuration() const { return m_configuration; }
    void setConfiguration(KudomatConfiguration configuration);
    [[nodiscard]] KudomatURLOpener *urlOpener() const;
    void setUrlOpener(KudomatURLOpener *opener);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool closed() const { return m_closed; }
    [[nodiscard]] bool isSupportAlertPresented() const { return m_supportAlertPresented; }
    void setSupportAlertPresented(bool presented);
    [[nodiscard]] bool isReviewAlertPresented() const { return m_reviewAlertPresented; }
    void setReviewAlertPresented(bool presented);
    [[nodiscard]] bool isGoodbyePresented() const { return m_goodbyePresented; }
    [[nodiscard]] bool rewardStarted() const { return m_rewardStarted; }

    [[nodiscard]] QUrl appIcon() const { return m_configuration.appIcon; }
    [[nodiscard]] QString questionTitle() const;
    [[nodiscard]] QString yesButtonText() const;
    [[nodiscard]] QString noButtonText() const;
    [[nodiscard]] QString gladText() const;
    [[nodiscard]] QString freeCreditsText() const;
    [[nodiscard]] QString creditsPillText() const;
    [[nodiscard]] QString thankYouButtonText() const;
    [[nodiscard]] QString skipButtonText() const;
    [[nodiscard]] QString reviewTitle() const;
    [[nodiscard]] QString spreadButtonText() const;
    [[nodiscard]] QString goodbyeTitle() const;
    [[nodiscard]] QString goodbyeButtonText() const;
    [[nodiscard]] QString supportAlertTitle() const;
    [[nodiscard]] QString supportAlertMessage() const;
    [[nodiscard]] QString contactButtonText() const;
    [[nodiscard]] QString reviewAlertTitle() const;
    [[nodiscard]] QString reviewAlertMessage() const;
    [[nodiscard]] QString starsButtonText() const;
    [[nodiscard]] QString notNowButtonText() const;

    /// The feedback mail: to `recipient`, subject "<appName>: User feedback", a fixed body. Each
    /// value is percent-encoded on its own, so "&", "=" or "?" inside one never adds or cuts a
    /// field. Absent when no valid address results.
    [[nodiscard]] static std::optional<QUrl> feedbackMailURL(const QString &recipient, const QString &appName);
    /// "https://<storeHost>/app/id<appIdentifier>?action=write-review"; an empty id gives ".../app/id?...".
    /// Absent when the id holds anything but ASCII letters, digits, "-", ".", "_" and "~" (which
    /// could end the path or add a query or fragment) or the host is no plain host name.
    [[nodiscard]] static std::optional<QUrl> reviewPageURL(const QString &storeHost, const QString &appIdentifier);
    /// The store's web host of the write-review page: the build's setting, as the Home menu's.
    [[nodiscard]] static QString storeHost();

    /// Question step: "Yes I do!" starts the reward and pushes the thanks step.
    Q_INVOKABLE void answerYes();
    /// Question step: "No, not my thing..." shows the support alert.
    Q_INVOKABLE void answerNo();
    /// Support alert: "Not now" closes the flow.
    Q_INVOKABLE void supportNotNow();
    /// Support alert: "Contact" opens the feedback mail; the flow closes once it was opened.
    Q_INVOKABLE void contact();
    /// Thanks step: "Thank you!" pushes the review step.
    Q_INVOKABLE void thankYou();
    /// Thanks step: "Skip" pushes the goodbye step.
    Q_INVOKABLE void skipThanks();
    /// Review step: "Yes, let’s spread the love!" shows the review alert.
    Q_INVOKABLE void spreadTheLove();
    /// Review step: "Skip" pushes the goodbye step.
    Q_INVOKABLE void skipReview();
    /// Review alert: "Not now" pushes the goodbye step, as "Skip" does.
    Q_INVOKABLE void reviewNotNow();
    /// Review alert: the stars open the write-review page; the flow closes once it was handed over.
    /// When no address can be made of the store id the review step stays.
    Q_INVOKABLE void rate();
    /// Goodbye step: "Thank you! You too ;)" closes the flow.
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void configurationChanged();
    void urlOpenerChanged();
    void stepChanged();
    void closedChanged();
    void isSupportAlertPresentedChanged();
    void isReviewAlertPresentedChanged();
    void isGoodbyePresentedChanged();
    void rewardStartedChanged();
    /// The screen is to push `step` (a Step value) over the one on top.
    void pushRequested(int step);
    /// The flow is to close; announced once.
    void dismissRequested();

private:
    [[nodiscard]] bool answers(Step step) const;
    void push(Step step);
    void close();
    void presentGoodbye();
    void startReward();
    void open(const QUrl &url, bool closeEvenIfNotOpened);

    KudomatConfiguration m_configuration;
    QPointer<KudomatURLOpener> m_urlOpener;
    KudomatURLOpener *m_systemOpener;
    int m_step = Question;
    bool m_closed = false;
    bool m_supportAlertPresented = false;
    bool m_reviewAlertPresented = false;
    bool m_goodbyePresented = false;
    bool m_rewardStarted = false;
};
