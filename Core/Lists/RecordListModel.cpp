/*
 * Holds rows, each a record id with its role values in column order, and brings them to a new list
 * with few model signals. applyRows drops repeated ids, removes rows whose ids are gone, moves
 * survivors into the new order, inserts new ids, then emits dataChanged only for differing roles,
 * all between updateStarted and updateFinished. Role r is column r minus Qt::UserRole minus one in
 * both data and roleNames.
 */
#include "Core/Lists/RecordListModel.h"

#include "Core/Lists/ListsLog.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

/// Marks the positions of one longest strictly increasing run of `ranks` (patience sorting).
QList<bool> longestIncreasing(const QList<int> &ranks)
{
    const qsizetype n = ranks.size();
    QList<qsizetype> tails; // position ending the best run of each length
    QList<qsizetype> previous(n, -1);
    for (qsizetype i = 0; i < n; ++i) {
        // Finds the first run length whose tail rank is not below this one; an equal rank replaces
        // rather than extends, so runs stay strictly increasing.
        const auto at = std::lower_bound(tails.cbegin(), tails.cend(), ranks[i],
                                         [&](qsizetype position, int rank) { return ranks[position] < rank; });
        const qsizetype length = at - tails.cbegin();
        if (length > 0)
            previous[i] = tails[length - 1];
        if (length == tails.size())
            tails.append(i);
        else
            tails[length] = i;
    }
    QList<bool> kept(n, false);
    // Walks back from the longest run's tail. For ranks 2,0,1,3 the tails end at positions 1,2,3,
    // and the walk marks 3, 2 and 1, leaving position 0 to move.
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous[i])
        kept[i] = true;
    return kept;
}

QList<RecordListModel::Row> firstOfEachId(QList<RecordListModel::Row> rows)
{
    QSet<QString> seen;
    seen.reserve(rows.size());
    // Keeps the first row of each id and drops later repeats, because the steps below match rows
    // by id, one row an id.
    const auto end = std::remove_if(rows.begin(), rows.end(), [&](const RecordListModel::Row &row) {
        if (seen.contains(row.id))
            return true;
        seen.insert(row.id);
        return false;
    });
    if (const auto dropped = rows.end() - end; dropped > 0)
        qCWarning(lcLists) << "A list repeats record ids; dropped" << dropped << "later rows";
    rows.erase(end, rows.end());
    return rows;
}

QSet<QString> idsOf(const QList<RecordListModel::Row> &rows)
{
    QSet<QString> ids;
    ids.reserve(rows.size());
    for (const auto &row : rows)
        ids.insert(row.id);
    return ids;
}

} // namespace

RecordListModel::RecordListModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent)
    , m_roleNames(std::move(roleNames))
{
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariantList &values = m_rows.at(index.row()).values;
    // Roles outside the columns, such as Qt::DisplayRole, give an invalid value.
    const int column = role - (Qt::UserRole + 1);
    return column >= 0 && column < values.size() ? values.at(column) : QVariant();
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_roleNames.size(); ++i)
        names.insert(Qt::UserRole + 1 + int(i), m_roleNames.at(i));
    return names;
}

QString RecordListModel::idAt(int row) const
{
    // An out-of-range row gives an empty id; rowOf gives -1 for an unknown id.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QString();
}

int RecordListModel::rowOf(const QString &id) const
{
    const auto at = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const Row &row) { return row.id == id; });
    return at == m_rows.cend() ? -1 : int(at - m_rows.cbegin());
}

QDateTime RecordListModel::dateTimeValue(const std::optional<Cloud::Timestamp> &time)
{
    return time ? time->toDateTime() : QDateTime();
}

QVariantList RecordListModel::urlValues(const QList<QUrl> &urls)
{
    QVariantList values;
    values.reserve(urls.size());
    for (const QUrl &url : urls)
        values.append(url);
    return values;
}

void RecordListModel::applyRows(std::optional<QList<Row>> rows)
{
    // An absent list is applied as empty and marks the model not loaded; an empty list empties it
    // but stays loaded.
    const QList<Row> next = rows ? firstOfEachId(std::move(*rows)) : QList<Row>();
    for ([[maybe_unused]] const Row &row : next)
        Q_ASSERT(row.values.size() == m_roleNames.size());
    const int oldCount = count();

    // The order matters: insertNew puts rows at their indexes in next, which holds only once
    // survivors are in next's order, and refreshValues pairs rows by position.
    Q_EMIT updateStarted();
    removeMissing(next);
    reorderSurvivors(next);
    insertNew(next);
    refreshValues(next);
    Q_EMIT updateFinished();

    if (count() != oldCount)
        Q_EMIT countChanged();
    if (m_loaded != rows.has_value()) {
        m_loaded = rows.has_value();
        Q_EMIT loadedChanged();
    }
}

void RecordListModel::removeMissing(const QList<Row> &next)
{
    const QSet<QString> kept = idsOf(next);
    // From the bottom up, one signal a run of neighbours, so the rows above keep their numbers.
    for (int last = int(m_rows.size()) - 1; last >= 0; --last) {
        if (kept.contains(m_rows.at(last).id))
            continue;
        int first = last;
        while (first > 0 && !kept.contains(m_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void RecordListModel::reorderSurvivors(const QList<Row> &next)
{
    // Every row left is in `next`. The rows of one longest run already in the new order stay;
    // each other row moves, by increasing rank, to just after the row ranked before it, which by
    // then is in place: as few moves as the reorder allows.
    QHash<QString, int> rankOf;
    rankOf.reserve(m_rows.size());
    // A row's rank is its place among survivors in next, so ranks run from 0 without gaps.
    const QSet<QString> present = idsOf(m_rows);
    for (const Row &row : next) {
        if (present.contains(row.id))
            rankOf.insert(row.id, int(rankOf.size()));
    }
    QList<int> ranks;
    ranks.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        ranks.append(rankOf.value(row.id));
    const QList<bool> stays = longestIncreasing(ranks);
    QList<int> moving;
    for (qsizetype i = 0; i < ranks.size(); ++i) {
        if (!stays[i])
            moving.append(ranks[i]);
    }
    std::sort(moving.begin(), moving.end());

    QList<int> rankAt = ranks; // mirrors m_rows
    for (const int rank : std::as_const(moving)) {
        const int from = int(rankAt.indexOf(rank));
        // For rows c,a,b and next a,b,c the ranks are 2,0,1; a and b stay, and c moves from 0 to
        // before 3, just after b. before counts slots before the row is taken out, as
        // beginMoveRows expects.
        const int before = rank == 0 ? 0 : int(rankAt.indexOf(rank - 1)) + 1; // index before the move
        // The row already sits just after its predecessor; beginMoveRows also refuses these two
        // destinations.
        if (before == from || before == from + 1)
            continue;
        beginMoveRows({}, from, from, {}, before);
        const int to = before > from ? before - 1 : before;
        m_rows.move(from, to);
        rankAt.move(from, to);
        endMoveRows();
    }
}

void RecordListModel::insertNew(const QList<Row> &next)
{
    // The rows left are now in their new order; each run of new ids goes in where it belongs.
    const QSet<QString> present = idsOf(m_rows);
    // Every earlier position already matches next, so a run of new ids goes in at its own indexes
    // in next: rows a,c with next a,b,c,d take b at 1, then d at 3.
    for (int first = 0; first < next.size();) {
        if (present.contains(next.at(first).id)) {
            ++first;
            continue;
        }
        int end = first + 1;
        while (end < next.size() && !present.contains(next.at(end).id))
            ++end;
        beginInsertRows({}, first, end - 1);
        for (int i = first; i < end; ++i)
            m_rows.insert(i, next.at(i));
        endInsertRows();
        first = end;
    }
}

void RecordListModel::refreshValues(const QList<Row> &next)
{
    Q_ASSERT(m_rows.size() == next.size());
    for (int row = 0; row < next.size(); ++row) {
        QVariantList &values = m_rows[row].values;
        const QVariantList &incoming = next.at(row).values;
        QList<int> changed;
        // Inserted rows already hold next's values and signal nothing; a changed row reports only
        // its changed roles.
        for (qsizetype column = 0; column < incoming.size(); ++column) {
            if (values.at(column) != incoming.at(column))
                changed.append(Qt::UserRole + 1 + int(column));
        }
        if (changed.isEmpty())
            continue;
        values = incoming;
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at, changed);
    }
}
