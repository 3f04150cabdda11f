#pragma once

// Helpers of the project page tests: the bundled packages built and signed by
// the set-up script into a temporary code-server root.

#include "TestSupport.h"

#include "project/UpdatePro.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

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
        script.start("bash", {SourceDir() + "/scripts/make-packages"});
        if (!script.waitForFinished(60000) || script.exitCode() != 0) {
            qWarning() << script.readAllStandardError();
            return false;
        }
        keyLine = QString::fromLatin1(script.readAllStandardOutput().trimmed().split('\n').last().trimmed());
        return !keyLine.isEmpty();
    }

    QByteArray configIni() const { return "[server]\r\npath=\r\nsignkey=" + keyLine.toLatin1() + "\r\n"; }
};

inline QStringList LogLines(const TDownPageParts &parts)
{
    const QString text = parts.TbsSkinMemo2->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

// The texts of the dialogs asked so far.
inline QStringList AskedTexts(const DialogScript &script)
{
    QStringList texts;
    for (const Dialogs::Request &r : script.asked)
        texts << r.text;
    return texts;
}
