// The abbreviated date of a generation in a few locales: the locale's order and month names, no weekday.
#include "Core/Presentation/GenerationText.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

class GenerationTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void abbreviatedDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_US") << u"en_US"_s << u"Jan 5, 2024"_s;
        QTest::newRow("en_GB") << u"en_GB"_s << u"5 Jan 2024"_s;
        QTest::newRow("de_DE, weekday first") << u"de_DE"_s << u"5. Jan. 2024"_s;
        QTest::newRow("fr_FR") << u"fr_FR"_s << u"5 janv. 2024"_s;
    }
    void abbreviatedDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        // Noon local time: the same day in every time zone the machine may run in.
        const QDateTime moment(QDate(2024, 1, 5), QTime(12, 0));
        QCOMPARE(GenerationText::abbreviatedDate(moment), expected);
        QCOMPARE(GenerationText::abbreviatedDate(QDateTime()), QString());
    }
};

QTEST_MAIN(GenerationTextTest)

#include "GenerationTextTest.moc"
