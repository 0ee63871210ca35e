/*
 * Holds the name field's text for one album. Every write is cut to MaxCharacters grapheme
 * clusters, copied into the album and counted. Once the album is saved, the album's own name
 * replaces whatever was typed.
 */
#include "AlbumCreation/NewPetNameViewMV.h"

#include "AlbumCreation/AlbumBuilderModel.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

NewPetNameViewMV::NewPetNameViewMV(QObject *parent)
    : QObject(parent)
{
}

void NewPetNameViewMV::setAlbum(AlbumBuilderModel *album)
{
    if (m_album == album)
        return;
    // Drops the old album's connections so its saved state stops reaching this page.
    if (m_album)
        disconnect(m_album, nullptr, this, nullptr);
    m_album = album;
    if (m_album)
        connect(m_album, &AlbumBuilderModel::savedChanged, this, &NewPetNameViewMV::editableChanged);
    Q_EMIT albumChanged();
    Q_EMIT editableChanged();
    // The page starts from the album's name through setPetName, which also counts it.
    if (m_album)
        setPetName(m_album->name());
}

bool NewPetNameViewMV::editable() const
{
    return !m_album || !m_album->saved();
}

QString NewPetNameViewMV::lockedReason() const
{
    return tr("This album is already saved under this name, so the name can no longer change.");
}

void NewPetNameViewMV::setPetName(const QString &text)
{
    // editable() is false only when there is an album, so m_album is set on the second branch.
    const QString kept = editable() ? leftCharacters(text, MaxCharacters) : m_album->name();
    if (m_album)
        m_album->setName(kept);
    if (kept == m_petName) {
        // The field may hold a longer text than was kept: tell it to show the kept one.
        if (kept != text)
            Q_EMIT petNameChanged();
        return;
    }
    m_petName = kept;
    m_count = characterCount(kept);
    Q_EMIT petNameChanged();
}

QString NewPetNameViewMV::counterText() const
{
    return tr("%1/%2 characters").arg(m_count).arg(MaxCharacters);
}

QString NewPetNameViewMV::placeholder() const
{
    return tr("Your album's name");
}

int NewPetNameViewMV::characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // toNextBoundary returns -1 past the end, so the loop counts clusters: an e followed by a
    // combining accent counts as 1.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString NewPetNameViewMV::leftCharacters(const QString &text, int count)
{
    if (text.isEmpty() || count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // With fewer than count clusters, the whole text is returned. With "abc" and count 2, end
        // is 2 and "ab" is returned.
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

AlbumBuilderModel *NewPetNameViewMV::album() const
{
    return m_album;
}
