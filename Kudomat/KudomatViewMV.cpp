/*
 * Drives the rate-the-app flow as a small state machine over the step, the closed flag, the two
 * alert flags and the goodbye and reward flags. Step buttons gate themselves through answers(),
 * and alert buttons gate on the step alone. State changes go through push(), close(),
 * presentGoodbye() and startReward(), each of which emits its change signal before any request to
 * the screen. Addresses come from the static URL helpers and go to open(), which picks an opener
 * and closes the flow from its completion.
 */
#include "Kudomat/KudomatViewMV.h"

#include "Kudomat/KudomatLog.h"
#include "Kudomat/KudomatURLOpener.h"

#include "BuildSettings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Characters a mail field's value keeps as they are: those a URL query allows, less the ones
// that separate fields ("&", "=", "?", "#") and "+", which some mail programs read as a space.
constexpr char mailValueSafe[] = "!$'()*,-./:;@_~";

// Every character outside mailValueSafe is percent-encoded, including space, "&", "=", "?" and
// "#"; for example "A&B" becomes "A%26B", so a value can never start a new field.
QByteArray encodeMailValue(const QString &text)
{
    return QUrl::toPercentEncoding(text, QByteArray(mailValueSafe));
}

// The characters an address carries as they are, with no meaning of their own: a store id made of
// them stays inside its path segment.
bool isStoreId(const QString &text)
{
    // True for an empty text, since all_of over no characters holds; the review address then ends
    // its path in "/app/id".
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'.'
            || c == u'_' || c == u'~';
    });
}

/// Grants the credits: keeps the host's action alive in its own frame until it is done, and is
/// owned by nothing, so no step or screen leaving cuts it short.
QCoro::Task<> grantReward(KudomatConfiguration::RewardAction action)
{
    // Only std::exception and its subclasses are caught here, and they are logged as a warning;
    // the action copy lives in this coroutine's frame until its task ends.
    try {
        co_await action();
    } catch (const std::exception &error) {
        qCWarning(lcKudomat) << "reward:" << error.what();
    }
}

} // namespace

// The built-in opener is parented to the view, so it lives as long as the view, and open() uses it
// whenever urlOpener is null.
KudomatViewMV::KudomatViewMV(QObject *parent)
    : QObject(parent)
    , m_systemOpener(new KudomatURLOpener(this))
{
}

KudomatViewMV::~KudomatViewMV() = default;

// Emits on every call, with no equality check, because the configuration holds a std::function,
// which cannot be compared.
void KudomatViewMV::setConfiguration(KudomatConfiguration configuration)
{
    m_configuration = std::move(configuration);
    Q_EMIT configurationChanged();
}

KudomatURLOpener *KudomatViewMV::urlOpener() const
{
    return m_urlOpener;
}

// The opener is kept in a QPointer, so one destroyed later reads as null and open() falls back to
// the built-in opener.
void KudomatViewMV::setUrlOpener(KudomatURLOpener *opener)
{
    if (m_urlOpener == opener)
        return;
    m_urlOpener = opener;
    Q_EMIT urlOpenerChanged();
}

// QML writes both alert flags back to false when an alert closes; the guard keeps a repeated write
// from emitting again.
void KudomatViewMV::setSupportAlertPresented(bool presented)
{
    if (m_supportAlertPresented == presented)
        return;
    m_supportAlertPresented = presented;
    Q_EMIT isSupportAlertPresentedChanged();
}

void KudomatViewMV::setReviewAlertPresented(bool presented)
{
    if (m_reviewAlertPresented == presented)
        return;
    m_reviewAlertPresented = presented;
    Q_EMIT isReviewAlertPresentedChanged();
}

// The "\n" splits the title over two lines, with the app name and question mark on the second.
QString KudomatViewMV::questionTitle() const { return tr("Do you love\n%1?").arg(m_configuration.appName); }
QString KudomatViewMV::yesButtonText() const { return tr("Yes I do!"); }
QString KudomatViewMV::noButtonText() const { return tr("No, not my thing..."); }
QString KudomatViewMV::gladText() const { return tr("We are glad you’re enjoying %1").arg(m_configuration.appName); }
QString KudomatViewMV::freeCreditsText() const { return tr("Here’s free %1 on us!").arg(m_configuration.creditsName); }
QString KudomatViewMV::creditsPillText() const
{
    // A count of 50 with "coins" gives "50 coins"; a negative count keeps its sign, so -5 gives
    // "-5 coins".
    return tr("%1 %2").arg(QString::number(m_configuration.numberOfCredits), m_configuration.creditsName);
}
QString KudomatViewMV::thankYouButtonText() const { return tr("Thank you!"); }
QString KudomatViewMV::skipButtonText() const { return tr("Skip"); }
QString KudomatViewMV::reviewTitle() const { return tr("Want to help us spread the love?"); }
QString KudomatViewMV::spreadButtonText() const { return tr("Yes, let’s spread the love!"); }
QString KudomatViewMV::goodbyeTitle() const { return tr("Ok, have a great time with %1").arg(m_configuration.appName); }
QString KudomatViewMV::goodbyeButtonText() const { return tr("Thank you! You too ;)"); }
QString KudomatViewMV::supportAlertTitle() const { return tr("Contact support"); }
QString KudomatViewMV::supportAlertMessage() const
{
    return tr("How can we make your experience better? Share your feedback with us!");
}
QString KudomatViewMV::contactButtonText() const { return tr("Contact"); }
QString KudomatViewMV::reviewAlertTitle() const { return tr("Time to review"); }
QString KudomatViewMV::reviewAlertMessage() const { return tr("Please help us by giving a review"); }
QString KudomatViewMV::starsButtonText() const { return tr("☆☆☆☆☆"); }
QString KudomatViewMV::notNowButtonText() const { return tr("Not now"); }

std::optional<QUrl> KudomatViewMV::feedbackMailURL(const QString &recipient, const QString &appName)
{
    // With appName "A&B" the subject is encoded as "A%26B:%20User%20feedback", because ":" is in
    // the safe set; the recipient is encoded the same way, and "@" and "." stay as they are.
    const QString subject = appName + u": User feedback"_s;
    const QString body = u"Please tell us what we could improve for you."_s;
    const QByteArray link = "mailto:" + encodeMailValue(recipient) + "?subject=" + encodeMailValue(subject)
        + "&body=" + encodeMailValue(body);
    // StrictMode rejects a malformed link instead of repairing it, so a bad result gives no
    // address rather than a changed one.
    const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> KudomatViewMV::reviewPageURL(const QString &storeHost, const QString &appIdentifier)
{
    // The id goes into the path as it is, so it must not be able to reach another page.
    if (!isStoreId(appIdentifier))
        return std::nullopt;
    QUrl url;
    url.setScheme(u"https"_s);
    // In StrictMode an invalid host name leaves the URL invalid, which the test below catches; an
    // empty host is rejected separately by the host().isEmpty() test.
    url.setHost(storeHost, QUrl::StrictMode);
    // An id of "42" gives the path "/app/id42"; an id like "4/../x" never gets here, because "/"
    // fails isStoreId.
    url.setPath(u"/app/id"_s + appIdentifier, QUrl::StrictMode);
    url.setQuery(u"action=write-review"_s, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString KudomatViewMV::storeHost()
{
    // Copies the build's constant into a new QString on every call.
    return QStringView(BuildSettings::appStoreHost).toString();
}

void KudomatViewMV::answerYes()
{
    // The reward starts before the push, so it runs even if the thanks step never appears;
    // startReward() itself makes sure it runs only once.
    if (!answers(Question))
        return;
    startReward();
    push(Thanks);
}

void KudomatViewMV::answerNo()
{
    // This only shows the alert; supportNotNow() and contact() decide whether the flow closes or
    // the mail opens.
    if (answers(Question))
        setSupportAlertPresented(true);
}

void KudomatViewMV::supportNotNow()
{
    // This cannot use answers(), because the support alert is up when it runs and answers() would
    // refuse; the step check still ignores a late tap once the flow has moved on or closed.
    if (m_closed || m_step != Question)
        return;
    setSupportAlertPresented(false);
    close();
}

void KudomatViewMV::contact()
{
    if (m_closed || m_step != Question)
        return;
    setSupportAlertPresented(false);
    // Closing is left to open()'s completion with closeEvenIfNotOpened false, so a mail that
    // cannot be opened keeps the flow on the question step; without an address only the alert
    // closes.
    if (const auto url = feedbackMailURL(m_configuration.supportEmail, m_configuration.appName))
        open(*url, false);
}

void KudomatViewMV::thankYou()
{
    if (answers(Thanks))
        push(Review);
}

void KudomatViewMV::skipThanks()
{
    if (answers(Thanks))
        push(Goodbye);
}

void KudomatViewMV::spreadTheLove()
{
    if (answers(Review))
        setReviewAlertPresented(true);
}

void KudomatViewMV::skipReview()
{
    // Goes through presentGoodbye(), which also sets isGoodbyePresented; skipThanks() pushes
    // Goodbye directly and leaves that flag false.
    if (answers(Review))
        presentGoodbye();
}

void KudomatViewMV::reviewNotNow()
{
    if (m_closed || m_step != Review)
        return;
    setReviewAlertPresented(false);
    presentGoodbye();
}

void KudomatViewMV::rate()
{
    // As in supportNotNow(), answers() would refuse while the review alert is up, so only the step
    // and the closed flag are checked.
    if (m_closed || m_step != Review)
        return;
    setReviewAlertPresented(false);
    // Without an address the review step stays, with "Skip" to go on.
    if (const auto url = reviewPageURL(storeHost(), m_configuration.appIdentifier))
        open(*url, true);
}

void KudomatViewMV::finish()
{
    // The goodbye button is the only step-button path that calls close() directly.
    if (answers(Goodbye))
        close();
}

bool KudomatViewMV::answers(Step step) const
{
    // Only the step on top answers, and not while one of the alerts covers it.
    return !m_closed && m_step == step && !m_supportAlertPresented && !m_reviewAlertPresented;
}

void KudomatViewMV::push(Step step)
{
    // State and stepChanged come first, so step() already reads the new value when pushRequested
    // reaches the screen.
    m_step = step;
    Q_EMIT stepChanged();
    Q_EMIT pushRequested(step);
}

void KudomatViewMV::close()
{
    // The first call alone emits, so dismissRequested is announced once however many paths reach
    // this point.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closedChanged();
    Q_EMIT dismissRequested();
}

void KudomatViewMV::presentGoodbye()
{
    // The guard means that once goodbye has been pushed from the review step, a second request
    // pushes nothing.
    if (m_goodbyePresented)
        return;
    m_goodbyePresented = true;
    Q_EMIT isGoodbyePresentedChanged();
    push(Goodbye);
}

void KudomatViewMV::startReward()
{
    // The action runs at most once per view; with no action set, the flag still turns true and the
    // signal still fires.
    if (m_rewardStarted)
        return;
    m_rewardStarted = true;
    Q_EMIT rewardStartedChanged();
    if (m_configuration.rewardAction)
        grantReward(m_configuration.rewardAction);
}

void KudomatViewMV::open(const QUrl &url, bool closeEvenIfNotOpened)
{
    // Uses the host's opener when one is set and still alive, and the built-in one otherwise.
    KudomatURLOpener *opener = m_urlOpener ? m_urlOpener.get() : m_systemOpener;
    // The completion holds a QPointer, so it does nothing if the view was destroyed before the
    // opener answered; it closes the flow when the address opened, or always when
    // closeEvenIfNotOpened is true.
    opener->open(url, [self = QPointer(this), closeEvenIfNotOpened](bool opened) {
        if (self && (opened || closeEvenIfNotOpened))
            self->close();
    });
}
