#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

/// One run of the build's own CMake (BRIVEL_CMAKE, set by the test's target).
struct Run
{
    bool succeeded = false;
    QString output;
};

/// Runs CMake with `arguments`, waiting up to four minutes; its output and errors as one text.
inline Run cmake(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(BRIVEL_CMAKE), arguments);
    Run run;
    run.succeeded = process.waitForFinished(240000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}
