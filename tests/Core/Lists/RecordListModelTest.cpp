/*
 * Checks the list models that turn hub record lists into Qt item models for QML views. A compact
 * layout text such as "a b:Max ~" is expanded into Album lists. Each list is applied with
 * setRecords, and then the rows, the signals and the loaded and count state are compared.
 * ViewMirror rebuilds the rows only from the model's signals, so any wrong signal range makes it
 * drift from the model. Other tests check which roles a change names, the value of every role,
 * following a hub getter and its change signal, and reading records from QML.
 */
#include "Core/Hub/BrivelManager.h"
#include "Core/Lists/AlbumListModel.h"
#include "Core/Lists/CollectionListModel.h"
#include "Core/Lists/GenerationListModel.h"
#include "Core/Lists/ThemeListModel.h"
#include "Platform/Errors/ServiceError.h"
#include "tests/Support/FakeFirestoreService.h"
#include "tests/Support/FakeServiceGraph.h"

#include <QAbstractItemModelTester>
#include <QJSValue>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Cloud::Timestamp;

namespace {

/// "a b:Max c": albums a, b and c, named Rex unless a name follows the id; "~": absent.
std::optional<QList<Album>> albums(const QString &layout)
{
    // "~" gives an absent list, unlike "", which splits into an empty but loaded list.
    if (layout == u"~"_s)
        return std::nullopt;
    QList<Album> list;
    for (const QString &token : layout.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(u':');
        // A token such as "b:Max" gives id b and name Max, and a bare "a" gives name Rex. The
        // created date, class and image URLs are left absent.
        list.append(Album{std::nullopt, std::nullopt, parts.at(0), parts.value(1, u"Rex"_s), Album::Status::New,
                          u"u1"_s, std::nullopt});
    }
    return list;
}

/// How many tokens of a layout repeat an earlier id.
int repeatedIds(const QString &layout)
{
    // For "a:One b a:Two" the second a counts once, giving 1. This is the number the model's
    // warning reports.
    QSet<QString> seen;
    int repeats = 0;
    for (const Album &album : albums(layout).value_or(QList<Album>())) {
        repeats += seen.contains(album.id) ? 1 : 0;
        seen.insert(album.id);
    }
    return repeats;
}

/// The rows as "id:name", read from the model.
QStringList rowsOf(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row, 0);
        rows.append(at.data(AlbumListModel::IdRole).toString() + u':' + at.data(AlbumListModel::NameRole).toString());
    }
    return rows;
}

/// A layout as rowsOf shows it.
QStringList expanded(const QString &layout)
{
    QStringList rows;
    for (const Album &album : albums(layout).value_or(QList<Album>()))
        rows.append(album.id + u':' + album.name);
    return rows;
}

/// Stands in for a ListView: keeps its own copy of the rows from the model's signals alone, so it
/// matches the model only when every signal named the right rows.
struct ViewMirror
{
    QStringList rows;

    explicit ViewMirror(QAbstractItemModel &model)
    {
        // Reads the model after the signal, so an inserted or changed row shows its new content.
        const auto read = [&model](int row) {
            const QModelIndex at = model.index(row, 0);
            return at.data(AlbumListModel::IdRole).toString() + u':' + at.data(AlbumListModel::NameRole).toString();
        };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this, read](const QModelIndex &, int first, int last) {
                             // Inserting in rising order puts each new row at its final index.
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, read(row));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex &, int first, int last) { rows.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model,
                         [this](const QModelIndex &, int first, int last, const QModelIndex &, int before) {
                             // In Qt's rowsMoved, `before` counts rows before the block was taken
                             // out. For rows a b c d with first 0, last 0 and before 4, taking out
                             // a leaves b c d. The insert then goes at 4 minus 1, which is 3,
                             // giving b c d a. When moving up, before is less than first, so it is
                             // used unchanged.
                             const QStringList block = rows.mid(first, last - first + 1);
                             rows.remove(first, block.size());
                             const int at = before > first ? before - int(block.size()) : before;
                             for (int i = 0; i < block.size(); ++i)
                                 rows.insert(at + i, block.at(i));
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this, read](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                             // Only the rows in the signalled range are read again, so a change
                             // signalled for the wrong row leaves a stale copy.
                             for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                                 rows[row] = read(row);
                         });
        // A reset copies the model whole, which is why updatesInPlace also counts resets.
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this, &model] { rows = rowsOf(model); });
    }
};

/// Rows named by the spied signals: (first, last) at arguments 1 and 2, or an index range.
int rowsIn(const QSignalSpy &spy)
{
    // dataChanged carries two model indexes, and row signals carry a parent and then first and
    // last. For example, rowsRemoved with first 1 and last 4 adds 4. This sums rows over all
    // signals rather than counting signals.
    int rows = 0;
    for (const QList<QVariant> &arguments : spy) {
        if (arguments.at(0).metaType() == QMetaType::fromType<QModelIndex>()
            && arguments.at(1).metaType() == QMetaType::fromType<QModelIndex>())
            rows += arguments.at(1).toModelIndex().row() - arguments.at(0).toModelIndex().row() + 1;
        else
            rows += arguments.at(2).toInt() - arguments.at(1).toInt() + 1;
    }
    return rows;
}

/// The row signals of one update.
struct Spies
{
    explicit Spies(QAbstractItemModel *model)
        : inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , moved(model, &QAbstractItemModel::rowsMoved)
        , changed(model, &QAbstractItemModel::dataChanged)
    {
    }
    // Created only before the last step, so earlier steps do not count toward the expected
    // numbers.
    QSignalSpy inserted, removed, moved, changed;
};

// Role values for URL lists are compared as QVariantLists of QUrl, so the expected values are
// built the same way.
QVariantList urls(const QStringList &texts)
{
    QVariantList list;
    for (const QString &text : texts)
        list.append(QUrl(text));
    return list;
}

/// A model holding one record of the fixture `name`.
std::unique_ptr<RecordListModel> modelWith(const QString &name)
{
    // Seconds plus nanoseconds; roleValues_data builds its expected date from the same pair.
    const Timestamp created{1700000000, 250'000'000};
    // Both "album" and "bare album" end with "album"; the exact name picks which record is loaded.
    if (name.endsWith(u"album"_s)) {
        auto model = std::make_unique<AlbumListModel>();
        if (name == u"album"_s)
            model->setRecords(QList<Album>{{created, u"animal"_s, u"a1"_s, u"Rex"_s, Album::Status::Trained, u"u1"_s,
                                            QStringList{u"https://x.test/1.jpg"_s, u""_s, u"https://x.test/2.jpg"_s}}});
        else // the first address does not parse
            model->setRecords(QList<Album>{{std::nullopt, std::nullopt, u"a2"_s, u"Tom"_s, Album::Status::Failed,
                                            u"u1"_s, QStringList{u""_s, u"https://x.test/3.jpg"_s}}});
        return model;
    }
    if (name.endsWith(u"generation"_s)) {
        auto model = std::make_unique<GenerationListModel>();
        if (name == u"generation"_s)
            model->setRecords(QList<Generation>{{u"a1"_s, created, u"g1"_s,
                                                 QList<QUrl>{QUrl(u"https://x.test/o1.jpg"_s), QUrl(u"https://x.test/o2.jpg"_s)},
                                                 Generation::Status::Success, u"t1"_s, u"Oil"_s, u"u1"_s, false}});
        else
            model->setRecords(QList<Generation>{{u"a1"_s, std::nullopt, u"g2"_s, std::nullopt,
                                                 Generation::Status::Pending, u"t1"_s, u"Oil"_s, u"u1"_s, std::nullopt}});
        return model;
    }
    if (name == u"theme"_s) {
        auto model = std::make_unique<ThemeListModel>();
        model->setRecords(QList<Theme>{{created, u"t1"_s, u"Painted"_s, u"c1"_s, false, true, u"Oil"_s, 3,
                                        QList<QUrl>{QUrl(u"https://x.test/s.jpg"_s)}}});
        return model;
    }
    // Any other fixture name gives the collection model.
    auto model = std::make_unique<CollectionListModel>();
    model->setRecords(QList<Collection>{{created, u"c1"_s, u"Classics"_s, true, 7}});
    return model;
}

} // namespace

class RecordListModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void updatesInPlace_data();
    void updatesInPlace();
    void changeNamesOnlyTheRolesItTouches_data();
    void changeNamesOnlyTheRolesItTouches();
    void loadedKeepsAbsentApartFromEmpty();
    void roleValues_data();
    void roleValues();
    void followsAHubList();
    void recordReadsInQml_data();
    void recordReadsInQml();
};

void RecordListModelTest::updatesInPlace_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    // Rows each kind of signal named in the last step.
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("changed");

    // Each row gives the layouts applied in order, the final rows, and the rows the inserted,
    // removed, moved and changed signals name in the last step. In "mixed", b is removed, x is
    // inserted, e moves to the front, and e and c change name, giving 1, 1, 1 and 2. In "loaded
    // again", the absent step clears the rows first, so b and c are both inserted.
    QTest::newRow("first load") << QStringList{u"a b c"_s} << u"a b c"_s << 3 << 0 << 0 << 0;
    QTest::newRow("absent to empty") << QStringList{u""_s} << u""_s << 0 << 0 << 0 << 0;
    QTest::newRow("empty to rows") << QStringList{u""_s, u"a b"_s} << u"a b"_s << 2 << 0 << 0 << 0;
    QTest::newRow("same list again") << QStringList{u"a b"_s, u"a b"_s} << u"a b"_s << 0 << 0 << 0 << 0;
    QTest::newRow("insert at front") << QStringList{u"a b c"_s, u"z a b c"_s} << u"z a b c"_s << 1 << 0 << 0 << 0;
    QTest::newRow("insert runs") << QStringList{u"a b"_s, u"x a y z b w"_s} << u"x a y z b w"_s << 4 << 0 << 0 << 0;
    QTest::newRow("remove middle") << QStringList{u"a b c"_s, u"a c"_s} << u"a c"_s << 0 << 1 << 0 << 0;
    QTest::newRow("remove runs") << QStringList{u"a b c d e f"_s, u"c f"_s} << u"c f"_s << 0 << 4 << 0 << 0;
    QTest::newRow("last to front") << QStringList{u"a b c d"_s, u"d a b c"_s} << u"d a b c"_s << 0 << 0 << 1 << 0;
    QTest::newRow("first to end") << QStringList{u"a b c d"_s, u"b c d a"_s} << u"b c d a"_s << 0 << 0 << 1 << 0;
    QTest::newRow("swap neighbours") << QStringList{u"a b c"_s, u"b a c"_s} << u"b a c"_s << 0 << 0 << 1 << 0;
    QTest::newRow("reverse") << QStringList{u"a b c d e"_s, u"e d c b a"_s} << u"e d c b a"_s << 0 << 0 << 4 << 0;
    QTest::newRow("shuffle") << QStringList{u"a b c d e f"_s, u"c f a e b d"_s} << u"c f a e b d"_s << 0 << 0 << 3 << 0;
    QTest::newRow("change one field") << QStringList{u"a b c"_s, u"a b:Max c"_s} << u"a b:Max c"_s << 0 << 0 << 0 << 1;
    QTest::newRow("mixed") << QStringList{u"a b c d e"_s, u"e:Ida a x c:Max d"_s} << u"e:Ida a x c:Max d"_s
                           << 1 << 1 << 1 << 2;
    QTest::newRow("replace everything") << QStringList{u"a b"_s, u"c d"_s} << u"c d"_s << 2 << 2 << 0 << 0;
    // The later a:Two is dropped with a warning, leaving the first a with its name One.
    QTest::newRow("repeated id keeps its first") << QStringList{u"a:One b a:Two"_s} << u"a:One b"_s << 2 << 0 << 0 << 0;
    // The first a decides its place, so a moves behind b once. Its name comes from that first
    // entry, Two, which gives one changed row.
    QTest::newRow("repeated id moves by its first")
        << QStringList{u"a b"_s, u"b a:Two a"_s} << u"b a:Two"_s << 0 << 0 << 1 << 1;
    QTest::newRow("absent after loaded") << QStringList{u"a b c"_s, u"~"_s} << u""_s << 0 << 3 << 0 << 0;
    QTest::newRow("loaded again") << QStringList{u"a b"_s, u"~"_s, u"b c"_s} << u"b c"_s << 2 << 0 << 0 << 0;
}

void RecordListModelTest::updatesInPlace()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, moved);
    QFETCH(int, changed);

    AlbumListModel model;
    // Fatal mode stops the test on the first signal that breaks item-model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ViewMirror view(model);
    // Spied over every step: each update must use row signals and never fall back to a reset.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const auto apply = [&model](const QString &layout) {
        // Repeated ids make the model warn with the number of rows dropped; the expected message
        // is registered before the call so the warning does not fail the test.
        if (const int repeats = repeatedIds(layout); repeats > 0)
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable(u"A list repeats record ids; dropped %1 later rows"_s.arg(repeats)));
        model.setRecords(albums(layout));
    };
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        apply(steps.at(i));
        // The mirror is checked after each earlier step too, so a wrong signal there is caught at
        // once.
        QCOMPARE(view.rows, rowsOf(model));
    }
    Spies spies(&model);
    apply(steps.last());

    QCOMPARE(rowsOf(model), expanded(expected));
    QCOMPARE(view.rows, rowsOf(model));
    // Only a final "~" leaves the model unloaded; "" is loaded and empty.
    QCOMPARE(model.loaded(), steps.last() != u"~"_s);
    QCOMPARE(rowsIn(spies.inserted), inserted);
    QCOMPARE(rowsIn(spies.removed), removed);
    QCOMPARE(rowsIn(spies.moved), moved);
    QCOMPARE(rowsIn(spies.changed), changed);
    QCOMPARE(resets.count(), 0);
}

void RecordListModelTest::changeNamesOnlyTheRolesItTouches_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QList<int>>("roles");
    // Each row maps a change code to the exact roles dataChanged must name. A new status also
    // changes its colour. Appending a photo leaves the first image alone, while replacing the list
    // changes it.
    QTest::newRow("name") << 0 << QList<int>{AlbumListModel::NameRole};
    QTest::newRow("status and its colour") << 1 << QList<int>{AlbumListModel::StatusRole, AlbumListModel::StatusColorRole};
    QTest::newRow("photo added") << 2 << QList<int>{AlbumListModel::ImageURLsRole};
    QTest::newRow("cover replaced") << 3 << QList<int>{AlbumListModel::ImageURLsRole, AlbumListModel::FirstImageURLRole};
    QTest::newRow("committed") << 4 << QList<int>{AlbumListModel::CreatedAtRole};
}

void RecordListModelTest::changeNamesOnlyTheRolesItTouches()
{
    QFETCH(int, change);
    QFETCH(QList<int>, roles);

    // createdAt starts absent, so setting it in case 4 is the change that stands for committing
    // the album.
    const Album before{std::nullopt, u"animal"_s, u"a1"_s, u"Rex"_s, Album::Status::Pending, u"u1"_s,
                       QStringList{u"https://x.test/1.jpg"_s}};
    Album after = before;
    switch (change) {
    case 0: after.name = u"Max"_s; break;
    case 1: after.status = Album::Status::Failed; break;
    case 2: after.imageUrls->append(u"https://x.test/2.jpg"_s); break;
    case 3: after.imageUrls = QStringList{u"https://x.test/9.jpg"_s}; break;
    case 4: after.createdAt = Timestamp{1700000000, 0}; break;
    }
    AlbumListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The unchanged second row checks that dataChanged is confined to row 0.
    const Album other = albums(u"a2"_s)->first();
    model.setRecords(QList<Album>{before, other});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setRecords(QList<Album>{after, other});

    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 0);
    // Compared as a list, so the roles must match in order as well as in membership.
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), roles);
}

void RecordListModelTest::loadedKeepsAbsentApartFromEmpty()
{
    AlbumListModel model;
    QSignalSpy loadedChanged(&model, &RecordListModel::loadedChanged);
    QSignalSpy countChanged(&model, &RecordListModel::countChanged);
    QVERIFY(!model.loaded());

    // Absent to empty changes loaded but not the count, which stays 0.
    model.setRecords(QList<Album>());
    QVERIFY(model.loaded());
    QCOMPARE(model.count(), 0);
    QCOMPARE(loadedChanged.count(), 1);
    QCOMPARE(countChanged.count(), 0);

    // The count is final when `loaded` is announced, so "loaded and empty" is never seen early.
    model.setRecords(std::nullopt);
    int countWhenLoaded = -1;
    // Captures the count at the moment loaded is announced.
    connect(&model, &RecordListModel::loadedChanged, this, [&] { countWhenLoaded = model.count(); });
    model.setRecords(albums(u"a b"_s));
    QCOMPARE(countWhenLoaded, 2);
    // Three flips so far: to loaded, to absent, and to loaded again.
    QCOMPARE(loadedChanged.count(), 3);
    QCOMPARE(countChanged.count(), 1);

    model.setRecords(albums(u"b a"_s)); // loaded stays, the count stays
    QCOMPARE(loadedChanged.count(), 3);
    QCOMPARE(countChanged.count(), 1);

    model.setRecords(std::nullopt);
    QVERIFY(!model.loaded());
    QCOMPARE(model.count(), 0);
    // Dropping two rows to absent gives the second count change.
    QCOMPARE(countChanged.count(), 2);
}

void RecordListModelTest::roleValues_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QVariantMap>("expected");
    // Built from the same seconds and nanoseconds as modelWith, so the dates compare equal.
    const QDateTime created = Timestamp{1700000000, 250'000'000}.toDateTime();

    QTest::newRow("album") << u"album"_s
                           << QVariantMap{{u"albumId"_s, u"a1"_s}, {u"name"_s, u"Rex"_s}, {u"status"_s, u"trained"_s}, {u"albumClass"_s, u"animal"_s}, {u"userId"_s, u"u1"_s}, {u"createdAt"_s, created}, {u"imageURLs"_s, urls({u"https://x.test/1.jpg"_s, u"https://x.test/2.jpg"_s})}, {u"firstImageURL"_s, QUrl(u"https://x.test/1.jpg"_s)}, {u"statusColor"_s, Album{}.statusColor()}};
    QTest::newRow("album with absent fields") << u"bare album"_s
                                              << QVariantMap{{u"albumId"_s, u"a2"_s}, {u"name"_s, u"Tom"_s}, {u"status"_s, u"failed"_s}, {u"albumClass"_s, u""_s}, {u"userId"_s, u"u1"_s}, {u"createdAt"_s, QDateTime()}, {u"imageURLs"_s, urls({u"https://x.test/3.jpg"_s})}, {u"firstImageURL"_s, QUrl()}, {u"statusColor"_s, QColor::fromRgb(212, 45, 45)}};
    QTest::newRow("generation") << u"generation"_s
                                << QVariantMap{{u"generationId"_s, u"g1"_s}, {u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"t1"_s}, {u"themeName"_s, u"Oil"_s}, {u"status"_s, u"success"_s}, {u"userId"_s, u"u1"_s}, {u"createdAt"_s, created}, {u"outputImageUrls"_s, urls({u"https://x.test/o1.jpg"_s, u"https://x.test/o2.jpg"_s})}, {u"firstOutputImageUrl"_s, QUrl(u"https://x.test/o1.jpg"_s)}, {u"featured"_s, false}};
    QTest::newRow("generation with absent fields") << u"bare generation"_s
                                                   << QVariantMap{{u"generationId"_s, u"g2"_s}, {u"albumId"_s, u"a1"_s}, {u"themeId"_s, u"t1"_s}, {u"themeName"_s, u"Oil"_s}, {u"status"_s, u"pending"_s}, {u"userId"_s, u"u1"_s}, {u"createdAt"_s, QDateTime()}, {u"outputImageUrls"_s, QVariantList()}, {u"firstOutputImageUrl"_s, QUrl()}, {u"featured"_s, QVariant()}};
    QTest::newRow("theme") << u"theme"_s
                           << QVariantMap{{u"themeId"_s, u"t1"_s}, {u"name"_s, u"Oil"_s}, {u"description"_s, u"Painted"_s}, {u"collection"_s, u"c1"_s}, {u"disabled"_s, false}, {u"featured"_s, true}, {u"order"_s, qint64(3)}, {u"createdAt"_s, created}, {u"sampleImageUrls"_s, urls({u"https://x.test/s.jpg"_s})}, {u"firstSampleImageUrl"_s, QUrl(u"https://x.test/s.jpg"_s)}};
    QTest::newRow("collection") << u"collection"_s
                                << QVariantMap{{u"collectionId"_s, u"c1"_s}, {u"name"_s, u"Classics"_s}, {u"disabled"_s, true}, {u"order"_s, qint64(7)}, {u"createdAt"_s, created}};
}

void RecordListModelTest::roleValues()
{
    QFETCH(QString, fixture);
    QFETCH(QVariantMap, expected);

    const std::unique_ptr<RecordListModel> model = modelWith(fixture);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QCOMPARE(model->count(), 1);
    // First the set of role names must equal the expected keys, so any added or missing role
    // fails. Then each role value must match in both type and content.
    const QHash<int, QByteArray> names = model->roleNames();
    QStringList shown;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        shown.append(QString::fromUtf8(it.value()));
    shown.sort();
    QStringList wanted = expected.keys();
    wanted.sort();
    QCOMPARE(shown, wanted);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString name = QString::fromUtf8(it.value());
        const QVariant value = model->index(0).data(it.key());
        const QVariant want = expected.value(name);
        QVERIFY2(value.metaType() == want.metaType() && value == want,
                 qPrintable(name + u": "_s + QDebug::toString(value) + u" is not "_s + QDebug::toString(want)));
    }
}

void RecordListModelTest::followsAHubList()
{
    FakeServiceGraph services;
    FakeFirestoreService firestore(services.logger);
    // The hub runs over fake services, and the test pushes each feed's data by hand through the
    // fake Firestore.
    auto hub = std::make_unique<BrivelManager>(services.hubServices(firestore));
    AlbumListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // The model reads the list through the getter each time the change signal fires, and also once
    // when it binds.
    model.follow(hub.get(), &BrivelManager::userAlbums, &BrivelManager::userAlbumsChanged);
    QVERIFY(!model.loaded());
    QCOMPARE(model.source(), hub.get());

    services.auth.setUserId(u"u1"_s);
    // Feeds only open once a user id is set; waiting for all four keeps the sends below from going
    // to a closed feed.
    QTRY_COMPARE(firestore.openListeners(), 4);
    // The rows are checked right after send, so the update must reach the model without the event
    // loop running.
    firestore.albums.send(*albums(u"a b:Max"_s));
    QCOMPARE(rowsOf(model), expanded(u"a b:Max"_s));
    QVERIFY(model.loaded());
    // recordAt returns a record for a row index and nothing past the last row.
    QCOMPARE(model.recordAt(1)->name, u"Max"_s);
    QVERIFY(!model.recordAt(2));

    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    firestore.albums.send(*albums(u"b:Max a"_s));
    QCOMPARE(rowsOf(model), expanded(u"b:Max a"_s));
    // Swapping the two rows is a single move signal, not a removal and an insertion.
    QCOMPARE(moved.count(), 1);

    // Unbound, the model keeps its rows; bound again, it shows the list at once.
    model.stopFollowing();
    QCOMPARE(model.source(), nullptr);
    firestore.albums.send(*albums(u"c"_s));
    QCOMPARE(rowsOf(model), expanded(u"b:Max a"_s));
    model.follow(hub.get(), &BrivelManager::userAlbums, &BrivelManager::userAlbumsChanged);
    QCOMPARE(rowsOf(model), expanded(u"c"_s));

    // A failed feed makes the hub's list absent: so is the model's.
    QTest::ignoreMessage(QtCriticalMsg, "Missing or insufficient permissions.");
    firestore.albums.fail(ServiceError(u"Missing or insufficient permissions."_s));
    QVERIFY(!model.loaded());
    QCOMPARE(model.count(), 0);
    // Becoming absent clears the rows with removal signals, not a reset.
    QCOMPARE(resets.count(), 0);

    // A hub that goes away leaves a bound model absent.
    ThemeListModel themes;
    themes.follow(hub.get(), &BrivelManager::featuredThemes, &BrivelManager::featuredThemesChanged);
    firestore.featured.send({Theme{}});
    QCOMPARE(themes.count(), 1);
    // Destroying the hub unbinds the model, which then drops its rows and goes back to absent.
    hub.reset();
    QVERIFY(!themes.loaded());
    QCOMPARE(themes.count(), 0);
    QCOMPARE(themes.source(), nullptr);
}

void RecordListModelTest::recordReadsInQml_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    // Each expression is evaluated with r bound to m.record(0).
    QTest::newRow("album name") << u"album"_s << u"r.name"_s << QVariant(u"Rex"_s);
    QTest::newRow("album status") << u"album"_s << u"r.status"_s << QVariant(u"trained"_s);
    // Two photos, since the empty middle address of the album fixture is left out.
    QTest::newRow("album photos") << u"album"_s << u"r.imageURLs.length"_s << QVariant(2);
    QTest::newRow("album without class") << u"bare album"_s << u"r.albumClass"_s << QVariant(u""_s);
    // An absent created date reaches QML as an invalid Date, whose time is NaN.
    QTest::newRow("album without date") << u"bare album"_s << u"isNaN(r.createdAt.getTime())"_s << QVariant(true);
    QTest::newRow("generation absent outputs") << u"bare generation"_s << u"r.hasOutputImageUrls"_s << QVariant(false);
    QTest::newRow("generation outputs") << u"generation"_s << u"r.outputImageUrls[1].toString()"_s
                                        << QVariant(u"https://x.test/o2.jpg"_s);
    QTest::newRow("theme first sample") << u"theme"_s << u"r.firstSampleImageUrl.toString()"_s
                                        << QVariant(u"https://x.test/s.jpg"_s);
    QTest::newRow("collection") << u"collection"_s << u"r.disabled && r.name === 'Classics'"_s << QVariant(true);
    // Row 1 does not exist in a one-record model, so record(1) must not return an object.
    QTest::newRow("out of range") << u"album"_s << u"m.record(1) === undefined || m.record(1) === null"_s
                                  << QVariant(true);
}

// Screens hand records to each other and to their view models as QML values.
void RecordListModelTest::recordReadsInQml()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);

    const std::unique_ptr<RecordListModel> model = modelWith(fixture);
    QQmlEngine engine;
    // Exposes the model to scripts as the global m.
    engine.globalObject().setProperty(u"m"_s, engine.newQObject(model.get()));
    // With C++ ownership set, the engine's garbage collector will not delete the model that the
    // unique_ptr still owns.
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    // Wrapping the expression in a function lets the const r stay local to each evaluation.
    const QJSValue result = engine.evaluate(u"(function() { const r = m.record(0); return "_s + expression + u"; })()"_s);
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.toVariant(), expected);
}

QTEST_GUILESS_MAIN(RecordListModelTest)

#include "RecordListModelTest.moc"
