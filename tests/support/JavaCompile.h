#pragma once

// Compiling generated Java with javac against the framework's stubs in
// tests/fixtures/modulecompile: "common" for every version, and the stubs of
// the template version ("template", "template09x").

#include "TestBase.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

inline QStringList javaFiles(const QString &dir)
{
    QStringList r;
    QDirIterator it(dir, {"*.java"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

// Runs a program to its end; its exit code, or -1 when it did not finish.
inline int runTool(const QString &program, const QStringList &args, QString &output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForStarted(30000) && p.waitForFinished(300000);
    output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The framework's stubs of a template version.
inline QStringList frameworkStubs(const QString &stubs)
{
    const QString fixtures = fixturePath("modulecompile");
    return javaFiles(fixtures + "/common") + javaFiles(fixtures + "/" + stubs);
}

// Compiles the sources (GBK, as the generator writes them) into classes; the
// test fails with javac's output when they do not compile.
inline void compileJava(const QStringList &sources, const QString &classes)
{
    const QString javac = QStandardPaths::findExecutable("javac");
    QVERIFY2(!javac.isEmpty(), "javac comes with default-jdk-headless");
    QString out;
    QVERIFY2(runTool(javac, QStringList{"-nowarn", "-encoding", "GBK", "-d", classes} + sources, out) == 0,
             qPrintable(out));
}
