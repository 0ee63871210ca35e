#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

class AuthenticationService;
class UrlOpener;

/// The screens' door to other apps: opens an address (a page, the support mail, the app's
/// notification settings) and drops a failure without a message.
class LinkOpener : public QObject
{
    Q_OBJECT

public:
    /// `auth` must outlive the opener.
    LinkOpener(std::shared_ptr<UrlOpener> opener, AuthenticationService &auth, QObject *parent = nullptr);

    /// The address of this app's page in the system's notification settings.
    [[nodiscard]] static QUrl notificationSettingsUrl();

    /// Hands `url` to the app that opens it, with no options; nothing happens for an empty
    /// address or when no app takes it.
    Q_INVOKABLE void open(const QUrl &url);
    /// The support mail of the running flavour: the signed-in user id ("-" when none), then
    /// " for <kind> <id>" when a record is named ("generation", "album").
    Q_INVOKABLE void openSupportMail(const QString &recordKind = {}, const QString &recordId = {});
    /// The mail's address; empty when it cannot be built.
    [[nodiscard]] Q_INVOKABLE QUrl supportMailUrl(const QString &recordKind = {}, const QString &recordId = {}) const;

Q_SIGNALS:
    /// After each hand-over: `accepted` when an app took the address.
    void opened(const QUrl &url, bool accepted);

private:
    std::shared_ptr<UrlOpener> m_opener;
    AuthenticationService &m_auth;
};
