#pragma once

#include "Platform/Cloud/Value.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <optional>

/// A list model over one of the hub's optional record lists: one row per record, one role per
/// field. `loaded` keeps an absent list (not loaded yet, or its feed failed) apart from an empty
/// one. Each new list is matched to the rows by record id and applied in place: rows removed,
/// moved, inserted and changed, in that order, never a reset, so a ListView keeps its scroll
/// position and its delegates through a live update; a changed row names only the roles whose
/// values differ. An absent list removes every row. `count`, then `loaded`, are announced once
/// the rows are in place.
///
/// Ids are unique in the rows: when a list holds one id more than once, its first occurrence is
/// shown and the later ones are dropped (with a console line), so a move always has one row to
/// carry. The typed models (`AlbumListModel` and its siblings) turn records into rows.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    /// False while the list is absent; true once a list arrived, an empty one included.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    /// Number of rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    /// One record as the model shows it: its id and one value a role, in role order.
    struct Row
    {
        QString id;
        QVariantList values;
    };

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] int count() const { return int(m_rows.size()); }
    /// The record id shown at `row`; empty when out of range.
    [[nodiscard]] Q_INVOKABLE QString idAt(int row) const;
    /// The row showing the record with `id`, or -1.
    [[nodiscard]] Q_INVOKABLE int rowOf(const QString &id) const;
    /// The record shown at `row` as a value QML reads (an Album, Generation, Theme...); null
    /// when out of range.
    [[nodiscard]] Q_INVOKABLE QVariant record(int row) const { return recordValue(row); }

Q_SIGNALS:
    void loadedChanged();
    void countChanged();
    /// Before and after one new list is applied (its removals, moves, insertions and changes),
    /// so a view can keep its place across the whole update.
    void updateStarted();
    void updateFinished();

protected:
    /// `roleNames` names the roles Qt::UserRole + 1, + 2, ... in order; every row carries one
    /// value for each.
    explicit RecordListModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    /// Brings the rows to `rows` (absent: no rows, not loaded) in place; see the class.
    void applyRows(std::optional<QList<Row>> rows);

    [[nodiscard]] virtual QVariant recordValue(int row) const = 0;

    /// A record's time for QML: UTC, milliseconds; invalid when absent.
    [[nodiscard]] static QDateTime dateTimeValue(const std::optional<Cloud::Timestamp> &time);
    /// Addresses for QML (a list of url values).
    [[nodiscard]] static QVariantList urlValues(const QList<QUrl> &urls);

private:
    void removeMissing(const QList<Row> &next);
    void reorderSurvivors(const QList<Row> &next);
    void insertNew(const QList<Row> &next);
    void refreshValues(const QList<Row> &next);

    QList<QByteArray> m_roleNames;
    QList<Row> m_rows;
    bool m_loaded = false;
};
