#pragma once

// Helpers of the project page tests: the bundled packages built and signed by
// the set-up script into a temporary code-server root.

#include "TestSupport.h"

#include "project/DownPage.h"
#include "core/Gbk.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// A config.ini that trusts packages signed with Key.
inline QByteArray configWithKey(const QString &key)
{
    return "[server]\r\npath=\r\nsignkey=" + key.toLatin1() + "\r\n";
}

struct SamplePackages
{
    QTemporaryDir root; // served as the code server's root; packages in coder/
    QTemporaryDir keys;
    QString keyLine;

    bool build()
    {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SAMPLE_SIGNING_DIR", keys.path() + "/k");
        env.insert("SAMPLE_PACKAGES_OUT", root.path() + "/coder");
        script.setProcessEnvironment(env);
        script.start("bash", {sourceDir() + "/scripts/make-packages"});
        if (!script.waitForFinished(60000) || script.exitCode() != 0) {
            qWarning() << script.readAllStandardError();
            return false;
        }
        keyLine = QString::fromLatin1(script.readAllStandardOutput().trimmed().split('\n').last().trimmed());
        return !keyLine.isEmpty();
    }

    QByteArray configIni() const { return configWithKey(keyLine); }

    // A code-server root of its own with the built packages, for a test that changes one.
    std::unique_ptr<QTemporaryDir> copyRoot() const
    {
        auto copy = std::make_unique<QTemporaryDir>();
        QProcess cp;
        cp.start("cp", {"-a", root.path() + "/coder", copy->path() + "/coder"});
        if (!cp.waitForFinished(30000) || cp.exitCode() != 0)
            return nullptr;
        return copy;
    }

    // Replaces a file below coder/ of such a root and signs it with the sample key.
    bool replaceSigned(const QTemporaryDir &copy, const QString &name, const QByteArray &bytes) const
    {
        const QString file = copy.path() + "/coder/" + name;
        writeFile(file, bytes);
        // The package's trusted comment stays: the list and the archive of a
        // package are signed with the same one.
        const QByteArray trusted = readFile(file + ".minisig").split('\n').value(2).mid(int(qstrlen("trusted comment: ")));
        QFile::remove(file + ".minisig");
        QProcess sign;
        sign.start("minisign", {"-S", "-s", keys.path() + "/k/minisign.key", "-t", QString::fromUtf8(trusted), "-m", file});
        return sign.waitForFinished(30000) && sign.exitCode() == 0;
    }
};

// Today's log file beside the program, as text.
inline QString dayLog(const ProgramFolder &program)
{
    return Gbk::decode(readFile(program.file("logs/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log")));
}

inline QStringList logLines(const DownPageParts &parts)
{
    const QString text = parts.TbsSkinMemo2->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}
