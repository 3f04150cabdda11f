#pragma once

// Archives of template packages as a test wants them, and what a folder holds.

#include "TestBase.h"

#include <QDirIterator>
#include <QMap>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

// One archive entry as a test wants it stored.
struct Entry
{
    QString name;
    QByteArray data;
    quint32 mode = 0100644; // unix type and permission bits
};

// How an archive stores its names: as the archiver does by default, as GBK
// bytes without the UTF-8 flag (a Chinese Windows), or flagged UTF-8.
enum class EntryNames { Default, Gbk, Utf8 };

inline void makeZip(const QString &path, const QList<Entry> &entries, EntryNames names = EntryNames::Default)
{
    QuaZip zip(path);
    if (names == EntryNames::Gbk)
        zip.setFileNameCodec("GBK");
    if (names == EntryNames::Utf8)
        zip.setUtf8Enabled(true);
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const Entry &e : entries) {
        QuaZipNewInfo info(e.name);
        info.externalAttr = e.mode << 16;
        QuaZipFile file(&zip);
        QVERIFY(file.open(QIODevice::WriteOnly, info));
        file.write(e.data);
        file.close();
        QCOMPARE(file.getZipError(), 0);
    }
    zip.close();
    QCOMPARE(zip.getZipError(), 0);
}

// Every entry below a folder by its relative name: a file's bytes, "<dir>" for
// a folder, "link:" and the target for a link.
inline QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        files.insert(QDir(dir).relativeFilePath(path),
                     fi.isSymLink() ? "link:" + fi.symLinkTarget().toUtf8()
                     : fi.isDir()   ? QByteArray("<dir>")
                                    : readFile(path));
    }
    return files;
}
