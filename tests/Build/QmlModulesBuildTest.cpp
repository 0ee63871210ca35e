#include "tests/Support/CMakeRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Four modules, each using the one before: one of C++ types only, a kit with two QML files (one
/// a type of the other), a look whose button is a kit type, a screen made of that button.
const QHash<QString, QByteArray> project{
    {u"CMakeLists.txt"_s, "cmake_minimum_required(VERSION 3.25)\n"
                          "project(QmlModulesBuild LANGUAGES CXX)\n"
                          "find_package(Qt6 REQUIRED COMPONENTS Quick)\n"
                          "qt_standard_project_setup()\n"
                          "include(${QML_MODULES})\n"
                          "add_subdirectory(Core)\n"
                          "add_subdirectory(Kit)\n"
                          "add_subdirectory(Look)\n"
                          "add_subdirectory(Screen)\n"
                          "brivel_finish_qml_modules()\n"},
    {u"Core/CMakeLists.txt"_s, "brivel_add_qml_module(check_core URI Check.Core LIBS Qt6::Qml SOURCES Gauge.h)\n"},
    {u"Core/Gauge.h"_s, "#pragma once\n#include <QObject>\n#include <QtQml/qqmlregistration.h>\n"
                        "class Gauge : public QObject\n{\n    Q_OBJECT\n    QML_ELEMENT\n"
                        "    Q_PROPERTY(int level MEMBER level)\npublic:\n    int level = 0;\n};\n"},
    {u"Kit/CMakeLists.txt"_s, "brivel_add_qml_module(check_kit URI Check.Kit LIBS Qt6::Quick\n"
                              "    DEPENDENCIES Check.Core QML_FILES Base.qml Panel.qml)\n"},
    {u"Kit/Base.qml"_s, "import QtQuick\nimport Check.Core\nItem {\n    property int size: 1\n"
                        "    property Gauge gauge: Gauge {}\n}\n"},
    {u"Kit/Panel.qml"_s, "import QtQuick\nBase {\n    property int doubled: size * 2\n}\n"},
    {u"Look/CMakeLists.txt"_s, "brivel_add_qml_module(check_look URI Check.Look LIBS Qt6::Quick\n"
                               "    DEPENDENCIES Check.Kit QML_FILES Button.qml)\n"},
    {u"Look/Button.qml"_s, "import QtQuick\nimport Check.Kit\nBase {\n    property int tripled: size * 3\n}\n"},
    {u"Screen/CMakeLists.txt"_s, "brivel_add_qml_module(check_screen URI Check.Screen LIBS Qt6::Quick\n"
                                 "    DEPENDENCIES Check.Look QML_FILES Screen.qml)\n"},
    {u"Screen/Screen.qml"_s, "import QtQuick\nimport Check.Look\nButton {\n    property int sixfold: tripled * 2\n}\n"},
};

/// Each QML file's compiled code, as qmlcachegen names it in the build folder.
const QStringList compiledFiles{u"Kit/Base"_s, u"Kit/Panel"_s, u"Look/Button"_s, u"Screen/Screen"_s};

QString compiledPath(const QString &file)
{
    const QString folder = file.section(u'/', 0, 0);
    return u"%1/.rcc/qmlcache/check_%2_%3_qml.cpp"_s.arg(folder, folder.toLower(), file.section(u'/', 1));
}

} // namespace

/// The compiled QML of a module is built again when a QML file or a C++ type of its own module,
/// or of a module it uses (directly or through another), changes, and only then: a small project
/// of four modules made by cmake/QmlModules.cmake, its compiled files built alone (no C++ is
/// compiled), a file changed, and the files built again.
class QmlModulesBuildTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void changeRebuildsWhatUsesIt_data();
    void changeRebuildsWhatUsesIt();

private:
    Run build() const;

    QTemporaryDir m_work;
    QString m_source;
    QString m_build;
};

Run QmlModulesBuildTest::build() const
{
    QStringList arguments{u"--build"_s, m_build, u"--target"_s};
    for (const QString &file : compiledFiles)
        arguments << compiledPath(file);
    return cmake(arguments);
}

void QmlModulesBuildTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_source = m_work.filePath(u"source"_s);
    m_build = m_work.filePath(u"build"_s);
    for (auto file = project.begin(); file != project.end(); ++file)
        QVERIFY(write(m_source + u'/' + file.key(), file.value()));
    const Run configured = cmake({u"-S"_s, m_source, u"-B"_s, m_build, u"-G"_s, u"Ninja"_s,
                                  u"-DCMAKE_MAKE_PROGRAM="_s + QStringLiteral(BRIVEL_NINJA),
                                  u"-DQML_MODULES="_s + QStringLiteral(BRIVEL_QML_MODULES)});
    QVERIFY2(configured.succeeded, qPrintable(configured.output));
    const Run built = build();
    QVERIFY2(built.succeeded, qPrintable(built.output));
    for (const QString &file : compiledFiles)
        QVERIFY2(QFile::exists(m_build + u'/' + compiledPath(file)), qPrintable(compiledPath(file)));
}

void QmlModulesBuildTest::changeRebuildsWhatUsesIt_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("rebuilt");

    // A module's files are compiled against each other's types, so a change to one builds them all.
    const QStringList all = compiledFiles;
    QTest::newRow("a kit file") << u"Kit/Base.qml"_s << u"size: 1"_s << u"size: 2"_s << all;
    QTest::newRow("a C++ type") << u"Core/Gauge.h"_s << u"int level"_s << u"double level"_s << all;
    QTest::newRow("a look file") << u"Look/Button.qml"_s << u"* 3"_s << u"* 4"_s
                                 << QStringList{u"Look/Button"_s, u"Screen/Screen"_s};
    QTest::newRow("a screen file") << u"Screen/Screen.qml"_s << u"* 2"_s << u"* 3"_s << QStringList{u"Screen/Screen"_s};
}

void QmlModulesBuildTest::changeRebuildsWhatUsesIt()
{
    QFETCH(QString, file);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, rebuilt);

    QHash<QString, QDateTime> built;
    for (const QString &compiled : compiledFiles)
        built.insert(compiled, QFileInfo(m_build + u'/' + compiledPath(compiled)).lastModified());
    const QString path = m_source + u'/' + file;
    QString text = QString::fromUtf8(read(path));
    QVERIFY(text.contains(before));
    QVERIFY(write(path, text.replace(before, after).toUtf8()));

    const Run again = build();
    QVERIFY2(again.succeeded, qPrintable(again.output));
    QStringList found;
    for (const QString &compiled : compiledFiles) {
        if (QFileInfo(m_build + u'/' + compiledPath(compiled)).lastModified() != built.value(compiled))
            found << compiled;
    }
    QVERIFY2(found == rebuilt, qPrintable(u"rebuilt: %1\n%2"_s.arg(found.join(u", "_s), again.output)));

    // Nothing is left to do.
    const Run noOp = build();
    QVERIFY2(noOp.succeeded && noOp.output.contains(u"no work to do"_s), qPrintable(noOp.output));
}

QTEST_GUILESS_MAIN(QmlModulesBuildTest)
#include "QmlModulesBuildTest.moc"
