#pragma once

#include "Core/Lists/RecordListModel.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>

/// A RecordListModel over records of type `T`: fed by `setRecords` (a view model that filters or
/// joins lists) or bound to a published list with `follow`. A subclass names the roles and turns
/// one record into its id and role values.
template<typename T>
class TypedRecordListModel : public RecordListModel
{
public:
    using Records = std::optional<QList<T>>;

    /// Shows `records` in place of the current rows; absent clears the rows and `loaded`.
    void setRecords(Records records)
    {
        if (!records) {
            m_records.reset();
            applyRows(std::nullopt);
            return;
        }
        QList<Row> rows;
        rows.reserve(records->size());
        for (const T &record : std::as_const(*records))
            rows.append(Row{recordId(record), roleValues(record)});
        m_records = std::move(records);
        applyRows(std::move(rows));
    }

    /// Binds the model to a list that `source` publishes: shows `getter(source)` now and again on
    /// every `changed`, and goes absent when the source is destroyed. Replaces an earlier binding;
    /// a null source leaves the model unbound and absent. For instance
    /// `albums.follow(hub, &BrivelManager::userAlbums, &BrivelManager::userAlbumsChanged)`.
    template<typename Source, typename Getter>
    void follow(Source *source, Getter getter, void (Source::*changed)())
    {
        static_assert(std::is_convertible_v<std::invoke_result_t<Getter, Source *>, Records>,
                      "the getter must give an optional list of the model's records");
        stopFollowing();
        if (!source) {
            setRecords(std::nullopt);
            return;
        }
        m_source = source;
        m_changed = QObject::connect(source, changed, this,
                                     [this, source, getter] { setRecords(std::invoke(getter, source)); });
        m_destroyed = QObject::connect(source, &QObject::destroyed, this, [this] {
            stopFollowing();
            setRecords(std::nullopt);
        });
        setRecords(std::invoke(getter, source));
    }

    /// Ends the binding of `follow`; the rows stay as they are.
    void stopFollowing()
    {
        QObject::disconnect(m_changed);
        QObject::disconnect(m_destroyed);
        m_source = nullptr;
    }

    /// The object `follow` bound the model to; null when unbound.
    [[nodiscard]] QObject *source() const { return m_source; }

    /// The record shown at `row` (its first occurrence in the list); absent when out of range.
    [[nodiscard]] std::optional<T> recordAt(int row) const
    {
        if (row < 0 || row >= count() || !m_records)
            return std::nullopt;
        const QString id = idAt(row);
        const auto at = std::find_if(m_records->cbegin(), m_records->cend(),
                                     [&](const T &record) { return recordId(record) == id; });
        return at == m_records->cend() ? std::nullopt : std::optional<T>(*at);
    }

protected:
    using RecordListModel::RecordListModel;

    [[nodiscard]] QVariant recordValue(int row) const override
    {
        const std::optional<T> record = recordAt(row);
        return record ? QVariant::fromValue(*record) : QVariant();
    }

    /// The id that matches a record to its row across updates.
    [[nodiscard]] virtual QString recordId(const T &record) const = 0;
    /// One value a role, in the order of the role names given to the constructor.
    [[nodiscard]] virtual QVariantList roleValues(const T &record) const = 0;

private:
    Records m_records;
    QPointer<QObject> m_source;
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_destroyed;
};
