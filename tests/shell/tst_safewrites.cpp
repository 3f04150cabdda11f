// Files the tool rewrites are replaced whole or not at all: a write that
// fails part-way (a full disk) leaves the old bytes.

#include "TestSupport.h"
#include "WriteLimit.h"

#include "generator/WebXml.h"
#include "project/UpdateToolForApi.h"
#include "model/ModelLib.h"
#include "core/Common.h"
#include "model/HbmMapping.h"
#include "core/Errors.h"
#include "core/Gbk.h"
#include "core/Ini.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// One rewrite: the file it changes, its old bytes, and the call that writes
// the new ones (false or an exception for a failed write).
struct Rewrite
{
    QString file;
    QByteArray old;
    std::function<bool()> write;
};

bool throws(const std::function<void()> &call)
{
    try {
        call();
    } catch (const CoderError &) {
        return true;
    }
    return false;
}

Rewrite prepare(const QString &kind, const QString &dir)
{
    Rewrite r;
    const QByteArray filler = QByteArray(400, 'x');
    if (kind == QLatin1String("plain write")) {
        r.file = dir + QStringLiteral("/plain.txt");
        r.old = "old content\r\n";
        r.write = [file = r.file, filler] { return !throws([&] { Gbk::writeFileAtomically(file, filler); }); };
    } else if (kind == QLatin1String("text replacement")) {
        r.file = dir + QStringLiteral("/.project");
        r.old = "<name>base</name>\r\n<comment>base</comment>\r\n";
        r.write = [file = r.file, filler] {
            return !throws([&] { ReplaceInFile(file, QStringLiteral("base"), QString::fromLatin1(filler)); });
        };
    } else if (kind == QLatin1String("settings")) {
        r.file = dir + QStringLiteral("/config.ini");
        r.old = "[server]\r\npath=http://a\r\n";
        r.write = [file = r.file, filler] {
            return !throws([&] {
                IniFile::write(file, QStringLiteral("server"), QStringLiteral("path"), QString::fromLatin1(filler));
            });
        };
    } else if (kind == QLatin1String("mapping")) {
        const QString folder = dir + QStringLiteral("/hibernatemap/");
        QDir().mkpath(folder);
        for (const QString &name : {QStringLiteral("Notice"), QStringLiteral("Dept"), QStringLiteral("Org")})
            writeFile(folder + name + QStringLiteral(".hbm.xml"),
                      readFile(fixturePath(QStringLiteral("mapping/hibernatemap/") + name + QStringLiteral(".hbm.xml"))));
        r.file = folder + QStringLiteral("Notice.hbm.xml");
        r.old = readFile(r.file);
        r.write = [folder, file = r.file] {
            TModelCode model;
            model.HibernatePath = folder;
            model.HibernateFileName = file;
            model.ChangeHibernate = true;
            model.Dynamic = true;
            model.ManyToOne = QStringLiteral("lazy=false");
            return !throws([&] { ReadHbmMapping(QString(), QString(), model, QString()); });
        };
    } else if (kind == QLatin1String("web.xml")) {
        r.file = dir + QStringLiteral("/web.xml");
        r.old = "<param-value>\r\n/WEB-INF/struts-config.xml\r\n</param-value>\r\n";
        r.write = [file = r.file, filler] {
            return !throws([&] {
                addStrutsConfigToWebXmlFile(QStringLiteral("/WEB-INF/") + QString::fromLatin1(filler), file);
            });
        };
    } else if (kind == QLatin1String("copy onto a file")) {
        r.file = dir + QStringLiteral("/target/a.txt");
        r.old = "old content\r\n";
        const QString source = dir + QStringLiteral("/source/a.txt");
        writeFile(source, filler);
        r.write = [source, target = dir + QStringLiteral("/target/")] { return CopyFiles(source, target); };
    } else if (kind == QLatin1String("package file into a project")) {
        r.file = dir + QStringLiteral("/project/a.txt");
        r.old = "old content\r\n";
        const QString source = dir + QStringLiteral("/update_temp/a.txt");
        writeFile(source, filler);
        auto tool = std::make_shared<TDownTool>(); // made before the disk is full: it takes a lock
        r.write = [tool, source, target = r.file] { return tool->CopyToProject(source, target); };
    }
    writeFile(r.file, r.old);
    return r;
}

} // namespace

class TestSafeWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WriteLimit probe(1 << 20);
        QVERIFY2(probe.isSet(), "the file size limit cannot be set here");
    }

    void failedWriteLeavesTheOldBytes_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"plain write", "text replacement", "settings", "mapping", "web.xml", "copy onto a file",
                                 "package file into a project"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void failedWriteLeavesTheOldBytes()
    {
        QFETCH(QString, kind);
        ProgramFolder program;
        program.prepare();
        QTemporaryDir dir;
        Rewrite failing = prepare(kind, dir.filePath(QStringLiteral("a")));
        const QByteArray old = readFile(failing.file);
        const QDir folder(QFileInfo(failing.file).path());
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
        bool written = true;
        {
            WriteLimit full(0); // not a byte more can be written
            written = failing.write();
        }
        QCOMPARE(readFile(failing.file), old);
        QVERIFY(!written);
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), files); // no half-written copy left beside it

        failing.write = nullptr; // lets go of what it holds (the one download job)

        // The same rewrite with room enough changes the file.
        const Rewrite working = prepare(kind, dir.filePath(QStringLiteral("b")));
        QVERIFY(working.write());
        QVERIFY(readFile(working.file) != working.old);
    }
};

CODER_TEST_MAIN(TestSafeWrites)
#include "tst_safewrites.moc"
