#include "TestBase.h"

#include "core/Common.h"
#include "model/HbmMapping.h"
#include "core/Errors.h"
#include "core/Gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime oldStamp(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

// A copy of the mapping fixtures the test may change.
class MappingFolder
{
public:
    MappingFolder()
    {
        for (const QString &sub : {QStringLiteral("hibernatemap"), QStringLiteral("springconfig")}) {
            QDir from(fixturePath(QStringLiteral("mapping/") + sub));
            QDir().mkpath(path(sub));
            for (const QString &name : from.entryList(QDir::Files)) {
                const QString target = path(sub + QLatin1Char('/') + name);
                QFile::copy(from.filePath(name), target);
                QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
                stamp(target);
            }
        }
    }
    QString path(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QString hbm(const QString &entity) const { return path(QStringLiteral("hibernatemap/") + entity + QStringLiteral(".hbm.xml")); }
    QByteArray original(const QString &entity) const
    {
        return readFile(fixturePath(QStringLiteral("mapping/hibernatemap/") + entity + QStringLiteral(".hbm.xml")));
    }

    // Puts an old modification time on a file, so that any rewrite shows.
    static void stamp(const QString &file)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.setFileTime(oldStamp, QFileDevice::FileModificationTime));
    }
    static bool untouched(const QString &file) { return QFileInfo(file).lastModified().toUTC() == oldStamp; }

    void prepare(TModelCode &model, const QString &entity) const
    {
        model.HibernatePath = path(QStringLiteral("hibernatemap/"));
        model.HibernateFileName = hbm(entity);
    }

private:
    QTemporaryDir m_dir;
};

QString gbk8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QDomDocument parseAs(const QByteArray &bytes, const char *codec)
{
    QStringDecoder decoder(codec);
    QDomDocument doc;
    const QString text = decoder.decode(bytes);
    QString error;
    if (!doc.setContent(text, &error))
        QTest::qFail(qPrintable(QStringLiteral("not parsable as %1: %2").arg(QLatin1String(codec), error)), __FILE__, __LINE__);
    return doc;
}

QStringList comments(const QDomNode &node)
{
    QStringList found;
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isComment())
            found << n.nodeValue().trimmed();
        found << comments(n);
    }
    return found;
}

QDomElement child(const QDomElement &cls, const QString &tag, const QString &name)
{
    for (QDomElement e = cls.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        if (e.attribute(QStringLiteral("name")) == name)
            return e;
    return {};
}

// Counts the times a file in a folder is replaced or written and closed.
class WriteCounter
{
public:
    WriteCounter(const QString &dir, const QString &name) : m_name(name.toLocal8Bit())
    {
        m_fd = inotify_init1(IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Writes so far; -1 when the events overflowed or cannot be watched.
    int writes()
    {
        if (m_fd < 0)
            return -1;
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return m_count;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->mask & IN_Q_OVERFLOW)
                    m_count = -100000;
                else if (e->len > 0 && m_name == e->name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
    }

private:
    int m_fd = -1;
    QByteArray m_name;
    int m_count = 0;
};

// The process's peak resident memory so far, in MB.
long peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

uint modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? uint(st.st_mode & 07777) : 0;
}

const QStringList noticeFields = {"id", "title", "content", "dept.id", "dept.name", "dept.org.id", "dept.org.name",
                                  "remark", "parent.id", "parent.title", "parent.content", "parent.remark"};

} // namespace

class TestMapping : public QObject
{
    Q_OBJECT

private:
    void checkNoticeModel(const TModelCode &model)
    {
        QCOMPARE(model.FieldNames, noticeFields);
        QCOMPARE(model.Prototypes.Keys, noticeFields);
        QCOMPARE(model.AssocIdNames, QStringList({"dept.id", "dept.org.id", "parent.id"}));
        QCOMPARE(model.VisitedClasses, QStringList({"Dept", "Org", "Notice"}));
        QVERIFY(model.IdPrototype);
        QCOMPARE(model.IdPrototype, model.Prototypes.Get("id"));

        struct Expected {
            const char *name, *kind, *type;
            int length;
            const char *label, *owner;
            bool generated, own;
        };
        const Expected expected[] = {
            {"id", "id", "java.lang.String", 32, "", "", true, true},
            {"title", "property", "java.lang.String", 50, "标题", "", false, true},
            {"content", "property", "java.lang.String", 16, "内容 & 说明", "", false, true},
            {"dept.id", "id", "java.lang.String", 32, "", "dept", false, false},
            {"dept.name", "property", "java.lang.String", 100, "部门名称", "dept", false, false},
            {"dept.org.id", "id", "java.lang.Long", 16, "", "org", true, false},
            {"dept.org.name", "property", "java.lang.String", 16, "name", "org", false, false},
            {"remark", "property", "java.lang.String", 200, "remark", "", false, true},
            {"parent.id", "id", "java.lang.String", 32, "", "parent", true, false},
            {"parent.title", "property", "java.lang.String", 50, "标题", "parent", false, false},
        };
        for (const Expected &e : expected) {
            const PrototypePtr p = model.Prototypes.Get(QString::fromUtf8(e.name));
            QVERIFY2(p, e.name);
            QCOMPARE(p->Name, QString::fromUtf8(e.name));
            QCOMPARE(p->Kind, QString::fromUtf8(e.kind));
            QCOMPARE(p->JavaType, QString::fromUtf8(e.type));
            QCOMPARE(p->Length, e.length);
            QCOMPARE(p->Label, QString::fromUtf8(e.label));
            QCOMPARE(p->Owner, QString::fromUtf8(e.owner));
            QCOMPARE(p->Generated, e.generated);
            QCOMPARE(p->Own, e.own);
        }
    }

private slots:
    void readsModuleWithNeighboursAndTouchesNoFile()
    {
        MappingFolder folder;
        TModelCode model;
        folder.prepare(model, "Notice");
        ReadHbmMapping(QString(), QString(), model, QString());
        checkNoticeModel(model);
        for (const char *entity : {"Notice", "Dept", "Org"}) {
            QCOMPARE(readFile(folder.hbm(entity)), folder.original(entity));
            QVERIFY2(MappingFolder::untouched(folder.hbm(entity)), entity);
        }
    }

    // A field read through a many-to-one knows the class of the entity it was
    // read from: its short name, by which the project's entities are keyed,
    // and its full name, short classes taken in their mapping's package.
    void linkedFieldsKnowTheirEntity()
    {
        QTemporaryDir dir;
        for (const QString entity : {"Dept", "User"})
            writeFile(dir.filePath(entity + ".hbm.xml"), readFile(fixturePath("mapping/linked/" + entity + ".hbm.xml")));
        TModelCode model;
        model.HibernatePath = dir.path() + "/";
        model.HibernateFileName = dir.filePath("Dept.hbm.xml");
        ReadHbmMapping(QString(), QString(), model, QString());
        QCOMPARE(model.FieldNames, QStringList({"id", "name", "creator.id", "creator.loginName", "parentDept.id",
                                                "parentDept.name"}));
        QCOMPARE(model.VisitedClasses, QStringList({"User", "Dept"}));
        const struct {
            const char *field, *owner, *entity, *className;
        } expected[] = {
            {"id", "", "", ""},
            {"name", "", "", ""},
            {"creator.id", "creator", "User", "com.acme.sys.domain.User"},
            {"creator.loginName", "creator", "User", "com.acme.sys.domain.User"},
            {"parentDept.id", "parentDept", "Dept", "com.acme.sys.domain.Dept"},
            {"parentDept.name", "parentDept", "Dept", "com.acme.sys.domain.Dept"},
        };
        for (const auto &e : expected) {
            const PrototypePtr p = model.Prototypes.Get(e.field);
            QVERIFY2(p, e.field);
            QCOMPARE(p->Owner, QString(e.owner));
            QCOMPARE(p->OwnerEntity, QString(e.entity));
            QCOMPARE(p->OwnerClassName, QString(e.className));
        }

        // Two links deep, the nearer entity counts; a link back to the module's own class names it.
        MappingFolder folder;
        TModelCode notice;
        folder.prepare(notice, "Notice");
        ReadHbmMapping(QString(), QString(), notice, QString());
        QCOMPARE(notice.Prototypes.Get("dept.name")->OwnerEntity, QString("Dept"));
        QCOMPARE(notice.Prototypes.Get("dept.org.name")->OwnerEntity, QString("Org"));
        QCOMPARE(notice.Prototypes.Get("dept.org.name")->OwnerClassName, QString("com.a.domain.Org"));
        QCOMPARE(notice.Prototypes.Get("parent.title")->OwnerClassName, QString("com.a.b.domain.Notice"));
        QCOMPARE(notice.Prototypes.Get("title")->OwnerEntity, QString());
    }

    void writesRequestedChangesInTheFilesEncoding()
    {
        MappingFolder folder;
        TModelCode model;
        folder.prepare(model, "Notice");
        model.ChangeHibernate = true;
        model.Dynamic = true;
        model.ManyToOne = "lazy=false";
        model.OneToMany = "cascade=all";
        ReadHbmMapping(QString(), QString(), model, QString());
        checkNoticeModel(model);

        const QByteArray before = folder.original("Notice");
        const QByteArray after = readFile(folder.hbm("Notice"));
        QVERIFY(after != before);
        // Declaration, DOCTYPE and the leading comment stay exactly as written.
        const QByteArray prolog = before.left(before.indexOf("<hibernate-mapping>"));
        QVERIFY(prolog.contains("encoding=\"GBK\"") && prolog.contains("<!DOCTYPE"));
        QVERIFY(after.startsWith(prolog));
        // Still GBK, still CR LF throughout.
        QVERIFY(after.contains(Gbk::encode(gbk8("标题"))));
        QVERIFY(after.contains(Gbk::encode(gbk8("第二个部门"))));
        QVERIFY(!after.contains(gbk8("标题").toUtf8()));
        QCOMPARE(after.count('\n'), after.count("\r\n"));
        // Only the changed start tags differ.
        QString expectedText = Gbk::decode(before);
        expectedText.replace(" schema=\"dbo\" catalog=\"oa\">", " dynamic-insert=\"true\" dynamic-update=\"true\">");
        expectedText.replace("fetch=\"select\">", "fetch=\"select\" lazy=\"false\">");
        expectedText.replace("class=\"com.a.domain.Dept\">", "class=\"com.a.domain.Dept\" lazy=\"false\">");
        expectedText.replace("class=\"com.a.b.domain.Notice\">", "class=\"com.a.b.domain.Notice\" lazy=\"false\">");
        expectedText.replace("inverse=\"true\">", "inverse=\"true\" cascade=\"all\">");
        QCOMPARE(Gbk::decode(after), expectedText);

        // The content is what was read plus the requested changes, nothing else.
        QDomDocument expected = parseAs(before, "GBK");
        QDomElement cls = expected.documentElement().firstChildElement("class");
        cls.removeAttribute("catalog");
        cls.removeAttribute("schema");
        cls.setAttribute("dynamic-insert", "true");
        cls.setAttribute("dynamic-update", "true");
        for (const char *name : {"dept", "dept2", "parent"})
            child(cls, "many-to-one", name).setAttribute("lazy", "false");
        child(cls, "set", "items").setAttribute("cascade", "all");
        const QDomDocument written = parseAs(after, "GBK");
        QCOMPARE(written.toString(1), expected.toString(1));
        QCOMPARE(written.doctype().publicId(), QString("-//Hibernate/Hibernate Mapping DTD 3.0//EN"));
        QCOMPARE(written.doctype().systemId(), QString("http://hibernate.sourceforge.net/hibernate-mapping-3.0.dtd"));
        QCOMPARE(comments(written), QStringList({gbk8("通知公告的映射文件"), gbk8("主键"), gbk8("第二个部门")}));

        // Neighbours are read, never rewritten.
        for (const char *entity : {"Dept", "Org"}) {
            QCOMPARE(readFile(folder.hbm(entity)), folder.original(entity));
            QVERIFY2(MappingFolder::untouched(folder.hbm(entity)), entity);
        }

        // A second reading with the same options finds nothing to change.
        MappingFolder::stamp(folder.hbm("Notice"));
        TModelCode again;
        folder.prepare(again, "Notice");
        again.ChangeHibernate = again.Dynamic = true;
        again.ManyToOne = model.ManyToOne;
        again.OneToMany = model.OneToMany;
        ReadHbmMapping(QString(), QString(), again, QString());
        QCOMPARE(again.FieldNames, noticeFields);
        QCOMPARE(readFile(folder.hbm("Notice")), after);
        QVERIFY(MappingFolder::untouched(folder.hbm("Notice")));
    }

    void writesUtf8Files()
    {
        MappingFolder folder;
        TModelCode model;
        folder.prepare(model, "Dept");
        model.Dynamic = true;
        model.OneToMany = "lazy=true";
        ReadHbmMapping(QString(), QString(), model, QString());
        QCOMPARE(model.FieldNames, QStringList({"id", "name", "org.id", "org.name"}));
        QCOMPARE(model.AssocIdNames, QStringList({"org.id"}));
        QCOMPARE(model.IdPrototype->Generated, false);

        const QByteArray after = readFile(folder.hbm("Dept"));
        QVERIFY(after.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE"));
        QVERIFY(after.contains(gbk8("部门名称").toUtf8()));
        QVERIFY(after.contains(gbk8("上级机构").toUtf8()));
        const QDomElement cls = parseAs(after, "UTF-8").documentElement().firstChildElement("class");
        QCOMPARE(cls.attribute("dynamic-insert"), QString("true"));
        QCOMPARE(cls.attribute("schema"), QString("dbo")); // not asked to remove
        QCOMPARE(child(cls, "set", "notices").attribute("lazy"), QString("true"));
        QCOMPARE(readFile(folder.hbm("Org")), folder.original("Org"));

        // No declaration: UTF-8, and no declaration is added; LF stays LF.
        TModelCode org;
        folder.prepare(org, "Org");
        org.Dynamic = true;
        ReadHbmMapping(QString(), QString(), org, QString());
        const QByteArray orgAfter = readFile(folder.hbm("Org"));
        QVERIFY(orgAfter.startsWith("<!DOCTYPE hibernate-mapping SYSTEM \"hibernate-mapping-3.0.dtd\">\n"));
        QVERIFY(orgAfter.contains(gbk8("机构").toUtf8()));
        QVERIFY(!orgAfter.contains('\r'));
        QVERIFY(orgAfter.contains("dynamic-update=\"true\""));
    }

    void unusualMarkupIsKeptAndExistingAttributesReplaced()
    {
        const QByteArray before =
            "<?xml version='1.0' encoding='gb2312'?>\n"
            "<!DOCTYPE hibernate-mapping [\n  <!ENTITY note \"<b>\">\n  <!-- <many-to-one name=\"x\"> -->\n]>\n"
            "<hibernate-mapping><class\n   name='com.a.M'  catalog = 'c'\tdynamic-insert='false'>"
            "<!-- <set name=\"fake\"/> --><![CDATA[<set name=\"cdata\"/>]]>"
            "<property name='a' type='t'><column name='A'><comment>\xc3\xfb &amp; &lt;x&gt;</comment></column></property>"
            "<many-to-one name=\"m\" class=\"com.a.M\" lazy='proxy' /><set name='s'/>"
            "</class></hibernate-mapping>";
        QTemporaryDir dir;
        const QString file = dir.filePath("M.hbm.xml");
        writeFile(file, before);
        TModelCode model;
        model.HibernatePath = dir.path() + "/";
        model.HibernateFileName = file;
        model.ChangeHibernate = model.Dynamic = true;
        model.ManyToOne = "lazy=a\"&<b";
        model.OneToMany = "inverse=true";
        ReadHbmMapping(QString(), QString(), model, QString());
        QCOMPARE(model.FieldNames, QStringList({"a", "m.a"}));
        QCOMPARE(model.Prototypes.Get("a")->Label, gbk8("名 & <x>"));
        QByteArray expected = before;
        expected.replace("  catalog = 'c'\tdynamic-insert='false'>", "\tdynamic-insert=\"true\" dynamic-update=\"true\">");
        expected.replace("lazy='proxy' />", "lazy=\"a&quot;&amp;&lt;b\" />");
        expected.replace("<set name='s'/>", "<set name='s' inverse=\"true\"/>");
        QCOMPARE(readFile(file), expected);
        QCOMPARE(parseAs(readFile(file), "GBK").documentElement().firstChildElement("class")
                     .firstChildElement("many-to-one").attribute("lazy"), QString("a\"&<b"));
    }

    void byteOrderMarkIsKept()
    {
        const QByteArray before = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<hibernate-mapping>\r\n  <class name=\"a.M\">\r\n"
                                  "    <property name=\"n\" type=\"t\"><column name=\"N\"><comment>\xe5\x90\x8d</comment></column></property>\r\n"
                                  "  </class>\r\n</hibernate-mapping>\r\n";
        QTemporaryDir dir;
        const QString file = dir.filePath("M.hbm.xml");
        writeFile(file, before);
        TModelCode model;
        model.HibernateFileName = file;
        model.Dynamic = true;
        ReadHbmMapping(QString(), QString(), model, QString());
        QCOMPARE(model.Prototypes.Get("n")->Label, gbk8("名"));
        QByteArray expected = before;
        expected.replace("<class name=\"a.M\">", "<class name=\"a.M\" dynamic-insert=\"true\" dynamic-update=\"true\">");
        QCOMPARE(readFile(file), expected);
    }

    void changeRequestsWithoutAnythingToChange_data()
    {
        QTest::addColumn<bool>("changeHibernate");
        QTest::addColumn<QString>("strategy");
        QTest::newRow("no equals") << false << "lazy";
        QTest::newRow("two equals") << false << "a=b=c";
        QTest::newRow("empty") << false << "";
        QTest::newRow("no catalog or schema to remove") << true << "";
    }

    void changeRequestsWithoutAnythingToChange()
    {
        QFETCH(bool, changeHibernate);
        QFETCH(QString, strategy);
        MappingFolder folder;
        TModelCode model;
        folder.prepare(model, "Org");
        model.ChangeHibernate = changeHibernate;
        model.ManyToOne = model.OneToMany = strategy;
        ReadHbmMapping(QString(), QString(), model, QString());
        QCOMPARE(model.FieldNames, QStringList({"id", "name"}));
        QVERIFY(MappingFolder::untouched(folder.hbm("Org")));
        TModelCode notice;
        folder.prepare(notice, "Notice");
        notice.ManyToOne = notice.OneToMany = strategy;
        ReadHbmMapping(QString(), QString(), notice, QString());
        QVERIFY(MappingFolder::untouched(folder.hbm("Notice")));
    }

    void textTheEncodingCannotHoldLeavesTheFile()
    {
        MappingFolder folder;
        TModelCode model;
        folder.prepare(model, "Notice");
        model.ManyToOne = QString::fromUtf8("lazy=\U0001F600");
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmMapping(QString(), QString(), model, QString()));
        QCOMPARE(readFile(folder.hbm("Notice")), folder.original("Notice"));
    }

    void badAttributeNameIsAnError()
    {
        MappingFolder folder;
        TModelCode model;
        folder.prepare(model, "Notice");
        model.ManyToOne = "=false";
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmMapping(QString(), QString(), model, QString()));
        QCOMPARE(readFile(folder.hbm("Notice")), folder.original("Notice"));
    }

    void missingNeighbourStopsAfterEarlierChangesWereSaved()
    {
        MappingFolder folder;
        TModelCode model;
        folder.prepare(model, "Broken");
        model.ChangeHibernate = true;
        model.OneToMany = "lazy=false";
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmMapping(QString(), QString(), model, QString()));
        QCOMPARE(model.FieldNames, QStringList({"a"}));
        QCOMPARE(model.VisitedClasses, QStringList({"Ghost"}));
        const QByteArray after = readFile(folder.hbm("Broken"));
        QVERIFY(after.contains(Gbk::encode(gbk8("甲"))));
        const QDomElement cls = parseAs(after, "GBK").documentElement().firstChildElement("class");
        QVERIFY(!cls.hasAttribute("schema"));
        QCOMPARE(child(cls, "set", "s1").attribute("lazy"), QString("false"));
        QVERIFY(!child(cls, "set", "s2").hasAttribute("lazy"));
        QVERIFY(!QFile::exists(folder.hbm("Ghost")));
    }

    void readErrors_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hibernate-mapping><class name=\"com.a.M\">";
        const QByteArray tail = "</class></hibernate-mapping>\n";
        QTest::newRow("malformed") << QByteArray("<hibernate-mapping><class name=\"x\"></hibernate-mapping>");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("root without children") << QByteArray("<hibernate-mapping/>");
        QTest::newRow("length not an integer")
            << head + "<property name=\"a\" type=\"t\"><column name=\"A\" length=\"5x\"/></property>" + tail;
        QTest::newRow("property without column") << head + "<property name=\"a\" type=\"t\"/>" + tail;
        QTest::newRow("property without type") << head + "<property name=\"a\"><column name=\"A\"/></property>" + tail;
        QTest::newRow("id without name") << head + "<id type=\"t\"><column name=\"ID\"/></id>" + tail;
        QTest::newRow("many-to-one without class") << head + "<many-to-one name=\"d\"/>" + tail;
        QTest::newRow("class name ending in a dot") << head + "<many-to-one name=\"d\" class=\"com.a.\"/>" + tail;
        QTest::newRow("class name with a slash")
            << head + "<many-to-one name=\"d\" class=\"com.a/../../../etc/passwd\"/>" + tail;
        QTest::newRow("class name with a backslash") << head + "<many-to-one name=\"d\" class=\"com.a.x\\y\"/>" + tail;
        QTest::newRow("followed many-to-one without name") << head + "<many-to-one class=\"com.a.M\"/>" + tail;
        QTest::newRow("invalid GBK bytes")
            << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?>\n<hibernate-mapping><class name=\"a\"><!-- \x81\x20 -->") + tail;
    }

    void readErrors()
    {
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        const QString file = dir.filePath("M.hbm.xml");
        writeFile(file, body);
        TModelCode model;
        model.HibernatePath = dir.path() + "/";
        model.HibernateFileName = file;
        model.ManyToOne = "lazy=false";
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmMapping(QString(), QString(), model, QString()));
        QCOMPARE(readFile(file), body);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"M.hbm.xml"}));
    }

    void missingModuleFileIsAnError()
    {
        TModelCode model;
        model.HibernateFileName = "/nonexistent/M.hbm.xml";
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmMapping(QString(), QString(), model, QString()));
    }

    void modelPrototypesReadOnlyOwnFields()
    {
        MappingFolder folder;
        TModel model;
        model.HbmFile = folder.hbm("Dept");
        ReadModelPrototypes(model);
        QCOMPARE(model.Prototypes.Keys, QStringList({"id", "name"}));
        const PrototypePtr name = model.Prototypes.Get("name");
        QCOMPARE(name->Label, gbk8("部门名称"));
        QCOMPARE(name->Length, 100);
        QCOMPARE(name->Owner, QString());
        QVERIFY(name->Own);
        QCOMPARE(model.Prototypes.Get("id")->Generated, false);
        for (const char *entity : {"Dept", "Org"})
            QVERIFY(MappingFolder::untouched(folder.hbm(entity)));
    }

    void className_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fails");
        QTest::newRow("full name") << QByteArray("<m><class name=\"com.a.b.domain.Notice\"/></m>") << "com.a.b.domain.Notice" << false;
        QTest::newRow("short name in a package")
            << QByteArray("<m package=\"com.a.domain\"><class name=\"Dept\"/></m>") << "com.a.domain.Dept" << false;
        QTest::newRow("full name in a package")
            << QByteArray("<m package=\"com.a.domain\"><class name=\"com.b.Dept\"/></m>") << "com.b.Dept" << false;
        QTest::newRow("short name, no package") << QByteArray("<m><class name=\"Dept\"/></m>") << "Dept" << false;
        QTest::newRow("missing") << QByteArray("<m><class table=\"T\"/></m>") << "" << true;
        QTest::newRow("empty") << QByteArray("<m><class name=\"\"/></m>") << "" << true;
        QTest::newRow("slash") << QByteArray("<m><class name=\"../x\"/></m>") << "" << true;
        QTest::newRow("no class element") << QByteArray("<m/>") << "" << true;
    }

    void className()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        writeFile(dir.filePath("M.hbm.xml"), body);
        QString read = "unchanged";
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmClassName(dir.filePath("M.hbm.xml"), read));
            QCOMPARE(read, QString("unchanged"));
        } else {
            ReadHbmClassName(dir.filePath("M.hbm.xml"), read);
            QCOMPARE(read, name);
        }
    }

    void classNameOfFixture()
    {
        QString name;
        ReadHbmClassName(fixturePath("mapping/hibernatemap/Notice.hbm.xml"), name);
        QCOMPARE(name, QString("com.a.b.domain.Notice"));
    }

    void serviceBeanId_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("id");
        QTest::newRow("file name in other case") << "Notice" << "noticeService";
        QTest::newRow("entity in upper case") << "NOTICE" << "noticeService";
        QTest::newRow("parent in other case does not match") << "Dept" << "";
        QTest::newRow("no file") << "Person" << "";
        QTest::newRow("bean without parent") << "base" << "";
    }

    void serviceBeanId()
    {
        QFETCH(QString, entity);
        QFETCH(QString, id);
        const QString dir = fixturePath("mapping/springconfig/");
        QCOMPARE(FindServiceBeanId(dir, entity, ListFiles(dir, "*.xml")), id);
    }

    void serviceBeanIdErrors()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        // Listed but gone.
        QVERIFY_THROWS_EXCEPTION(CoderError, FindServiceBeanId(folder, "Notice", {"applicationContext-notice.xml"}));
        writeFile(folder + "applicationContext-notice.xml", "<beans><bean parent=\"baseTxService\"/></beans>");
        QVERIFY_THROWS_EXCEPTION(CoderError, FindServiceBeanId(folder, "Notice", {"applicationContext-notice.xml"}));
        writeFile(folder + "applicationContext-notice.xml", "<beans><bean id=\"x\"");
        QVERIFY_THROWS_EXCEPTION(CoderError, FindServiceBeanId(folder, "Notice", {"applicationContext-notice.xml"}));
        // Names that do not match are never opened.
        QCOMPARE(FindServiceBeanId(folder, "Notice", {"applicationContext-notices.xml", "notice.xml"}), QString());
    }

    void shortClassName_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("part");
        QTest::newRow("package") << "com.a.b.Notice" << "Notice";
        QTest::newRow("no package") << "Notice" << "Notice";
        QTest::newRow("trailing dot") << "com.a." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("long") << QString(1200, 'x') << QString(999, 'x');
    }

    void shortClassName()
    {
        QFETCH(QString, full);
        QFETCH(QString, part);
        QCOMPARE(ShortClassName(full), part);
    }

    // Entities are expanded within bounds, and nothing outside the file is read.
    void hostileEntities_data()
    {
        QTest::addColumn<QByteArray>("prolog"); // DOCTYPE and the like
        QTest::addColumn<QByteArray>("label");  // the comment of the one property
        QTest::addColumn<QString>("named");     // what the error must name besides the file

        const QByteArray big = "<!DOCTYPE hibernate-mapping [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>\n";
        QByteArray refs;
        for (int i = 0; i < 100000; ++i)
            refs += "&e;";
        QTest::newRow("one entity referenced 100000 times") << big << refs << QStringLiteral("实体展开后过大");
        QByteArray laughs = "<!DOCTYPE hibernate-mapping [\n<!ENTITY l0 \"ha\">\n";
        for (int level = 1; level <= 9; ++level) {
            laughs += "<!ENTITY l" + QByteArray::number(level) + " \"";
            for (int k = 0; k < 10; ++k)
                laughs += "&l" + QByteArray::number(level - 1) + ";";
            laughs += "\">\n";
        }
        laughs += "]>\n";
        QByteArray tags;
        for (int i = 0; i < 100000; ++i)
            tags += "<b/>";
        QTest::newRow("attribute default copied 100000 times")
            << "<!DOCTYPE hibernate-mapping [<!ATTLIST b x CDATA \"" + QByteArray(4000, 'x') + "\">]>\n" << tags
            << QStringLiteral("属性默认值展开后过大");
        QTest::newRow("nested entities") << laughs << QByteArray("&l9;") << QStringLiteral("实体展开后过大");
        const QByteArray external = "<!DOCTYPE hibernate-mapping PUBLIC \"-//Hibernate/Hibernate Mapping DTD 3.0//EN\" "
                                    "\"http://hibernate.sourceforge.net/hibernate-mapping-3.0.dtd\">\n";
        QTest::newRow("undefined, external DTD") << external << QByteArray("a&nothere;b") << QStringLiteral("“nothere”");
        QTest::newRow("undefined, no DOCTYPE") << QByteArray() << QByteArray("&nothere;") << QStringLiteral("“nothere”");
        QTest::newRow("external file") << QByteArray("<!DOCTYPE hibernate-mapping [<!ENTITY secret SYSTEM \"file://@SECRET@\">]>\n")
                                       << QByteArray("&secret;") << QStringLiteral("“secret”");
        QTest::newRow("external, public id") << QByteArray("<!DOCTYPE m [<!ENTITY secret PUBLIC \"-//x//EN\" \"@SECRET@\">]>\n")
                                             << QByteArray("&secret;") << QStringLiteral("“secret”");
        QTest::newRow("undefined inside an entity") << QByteArray("<!DOCTYPE m [<!ENTITY a \"x&nothere;\">]>\n")
                                                    << QByteArray("&a;") << QStringLiteral("“nothere”");
        QTest::newRow("external inside an entity")
            << QByteArray("<!DOCTYPE m [<!ENTITY secret SYSTEM \"@SECRET@\"><!ENTITY a \"x&secret;\">]>\n")
            << QByteArray("&a;") << QStringLiteral("“secret”");
        QTest::newRow("entity referring to itself") << QByteArray("<!DOCTYPE m [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>\n")
                                                    << QByteArray("&a;") << QStringLiteral("“a”");
    }

    void hostileEntities()
    {
        QFETCH(QByteArray, prolog);
        QFETCH(QByteArray, label);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString secret = dir.filePath("secret.txt");
        writeFile(secret, "TOP SECRET");
        prolog.replace("@SECRET@", QFile::encodeName(secret));
        const QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
                                + "<hibernate-mapping><class name=\"com.a.M\"><id name=\"id\" type=\"long\"/>"
                                  "<property name=\"a\" type=\"t\"><column name=\"A\"><comment>" + label
                                + "</comment></column></property></class></hibernate-mapping>\n";
        const QString file = dir.filePath("M.hbm.xml");
        writeFile(file, body);

        QElapsedTimer clock;
        clock.start();
        QString error;
        TModelCode model;
        model.HibernatePath = dir.path() + "/";
        model.HibernateFileName = file;
        model.Dynamic = true;
        try {
            ReadHbmMapping(QString(), QString(), model, QString());
        } catch (const CoderError &e) {
            error = e.message();
        }
        qInfo("%s: %lld ms, peak memory %ld MB", QTest::currentDataTag(), clock.elapsed(), peakMemoryMb());
        QVERIFY2(error.contains(file), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QVERIFY(!model.Prototypes.contains("a"));
        QCOMPARE(readFile(file), body);

        // The other readers refuse the file the same way.
        TModel entity;
        entity.HbmFile = file;
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadModelPrototypes(entity));
        QString name;
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmClassName(file, name));
        QVERIFY(name.isEmpty());
    }

    void smallEntitiesAreRead()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("M.hbm.xml");
        writeFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE m [<!ENTITY co \"\xe5\x85\xac&amp;\xe5\x8f\xb8\">]>\n"
                        "<m><class name=\"com.a.M\"><property name=\"a\" type=\"t\"><column name=\"A\">"
                        "<comment>&co;&#x540d;&lt;&co;</comment></column></property></class></m>\n");
        TModelCode model;
        model.HibernateFileName = file;
        ReadHbmMapping(QString(), QString(), model, QString());
        QCOMPARE(model.Prototypes.Get("a")->Label, gbk8("公&司名<公&司"));
    }

    // All changes to a file are written at once, however many children change.
    void oneWritePerRead_data()
    {
        QTest::addColumn<int>("links");
        QTest::newRow("5 links") << 5;
        QTest::newRow("10000 links") << 10000;
    }

    void oneWritePerRead()
    {
        QFETCH(int, links);
        QTemporaryDir dir;
        QByteArray body = "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<hibernate-mapping>\r\n  <class name=\"com.a.M\" catalog=\"c\">\r\n"
                          "    <id name=\"id\" type=\"long\"/>\r\n";
        for (int i = 0; i < links; ++i)
            body += "    <many-to-one name=\"d" + QByteArray::number(i) + "\" class=\"com.a.D\"/>\r\n";
        body += "  </class>\r\n</hibernate-mapping>\r\n";
        writeFile(dir.filePath("M.hbm.xml"), body);
        writeFile(dir.filePath("D.hbm.xml"), "<m><class name=\"com.a.D\"><id name=\"id\" type=\"long\"/></class></m>");
        TModelCode model;
        model.HibernatePath = dir.path() + "/";
        model.HibernateFileName = dir.filePath("M.hbm.xml");
        model.ChangeHibernate = model.Dynamic = true;
        model.ManyToOne = "lazy=false";
        WriteCounter counter(dir.path(), "M.hbm.xml");
        QElapsedTimer clock;
        clock.start();
        ReadHbmMapping(QString(), QString(), model, QString());
        qInfo("%d links: %lld ms, peak memory %ld MB", links, clock.elapsed(), peakMemoryMb());
        QCOMPARE(counter.writes(), 1);
        QCOMPARE(model.FieldNames, QStringList({"id", "d0.id"})); // the class is followed once
        QByteArray expected = body;
        expected.replace(" catalog=\"c\">", " dynamic-insert=\"true\" dynamic-update=\"true\">");
        expected.replace("class=\"com.a.D\"/>", "class=\"com.a.D\" lazy=\"false\"/>");
        QCOMPARE(readFile(dir.filePath("M.hbm.xml")), expected);
    }

    // A chain of linked entities, each reached through the one before.
    void longChainOfLinks_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("200 files") << 200;
        QTest::newRow("800 files") << 800;
        QTest::newRow("3000 files") << 3000;
    }

    void longChainOfLinks()
    {
        QFETCH(int, length);
        QTemporaryDir dir;
        for (int i = 0; i < length; ++i) {
            QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hibernate-mapping>\n  <class name=\"com.a.E"
                              + QByteArray::number(i) + "\">\n"
                              "    <id name=\"id\" type=\"java.lang.Long\"><column name=\"ID\" length=\"20\"/></id>\n"
                              "    <property name=\"name\" type=\"java.lang.String\"><column name=\"NAME\" length=\"50\">"
                              "<comment>name</comment></column></property>\n";
            if (i + 1 < length)
                body += "    <many-to-one name=\"next\" class=\"com.a.E" + QByteArray::number(i + 1) + "\"/>\n";
            body += "  </class>\n</hibernate-mapping>\n";
            writeFile(dir.filePath("E" + QString::number(i) + ".hbm.xml"), body);
        }
        TModelCode model;
        model.HibernatePath = dir.path() + "/";
        model.HibernateFileName = dir.filePath("E0.hbm.xml");
        const qint64 comparedBefore = keyComparisons;
        QElapsedTimer clock;
        clock.start();
        ReadHbmMapping(QString(), QString(), model, QString());
        const qint64 ms = clock.elapsed();
        const qint64 compared = keyComparisons - comparedBefore;
        qint64 nameChars = 0;
        for (const QString &name : model.FieldNames)
            nameChars += name.size();
        qInfo("%d files, %lld characters of field names: %lld ms, %lld keys compared, peak memory %ld MB", length,
              nameChars, ms, compared, peakMemoryMb());
        QCOMPARE(model.FieldNames.size(), 2 * length);
        QCOMPARE(model.Prototypes.Count(), 2 * length);
        QCOMPARE(model.Prototypes.Keys.last(), QString("next.").repeated(length - 1) + "name");
        QCOMPARE(model.VisitedClasses.size(), length - 1);
        // Each field is put once, and a put looks at no other key.
        QVERIFY2(compared <= model.Prototypes.Count(), qPrintable(QString::number(compared)));
    }

    // A file nobody may write is not rewritten, by root neither; a rewrite keeps the mode.
    void fileModes_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("rootOnly"); // the owner could not read it otherwise
        QTest::newRow("0444") << 0444u << false << false;
        QTest::newRow("0400") << 0400u << false << false;
        QTest::newRow("0466, owner may not write") << 0466u << false << false;
        QTest::newRow("0644") << 0644u << true << false;
        QTest::newRow("0600") << 0600u << true << false;
        QTest::newRow("0660") << 0660u << true << false;
        QTest::newRow("0604") << 0604u << true << false;
        QTest::newRow("0200, write only") << 0200u << true << true;
        QTest::newRow("0220") << 0220u << true << true;
    }

    void fileModes()
    {
        QFETCH(uint, mode);
        QFETCH(bool, writable);
        QFETCH(bool, rootOnly);
        if (rootOnly && geteuid() != 0)
            QSKIP("only root reads a file its owner may not read");
        MappingFolder folder;
        const QString file = folder.hbm("Notice");
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode) == 0);
        {
            // Reading alone never needs to write.
            TModelCode model;
            folder.prepare(model, "Notice");
            ReadHbmMapping(QString(), QString(), model, QString());
            checkNoticeModel(model);
        }
        TModelCode model;
        folder.prepare(model, "Notice");
        model.ManyToOne = "lazy=false";
        if (writable) {
            ReadHbmMapping(QString(), QString(), model, QString());
            QVERIFY(readFile(file).contains("lazy=\"false\""));
        } else {
            QString error;
            try {
                ReadHbmMapping(QString(), QString(), model, QString());
            } catch (const CoderError &e) {
                error = e.message();
            }
            QVERIFY2(error.contains(file) && error.contains(gbk8("只读")), qPrintable(error));
            QCOMPARE(readFile(file), folder.original("Notice"));
            QVERIFY(MappingFolder::untouched(file));
        }
        QCOMPARE(QString::number(modeOf(file), 8), QString::number(mode, 8));
    }

    // Markup from an entity has no start tag of its own in the text: the
    // edit that follows it is an error, never an edit of another tag.
    void entityMarkupIsNeverEditedAsAnotherTag()
    {
        MappingFolder folder;
        const QString file = folder.hbm("Dept");
        QByteArray text = readFile(file);
        text.replace("hibernate-mapping-3.0.dtd\">",
                     "hibernate-mapping-3.0.dtd\" [\n<!ENTITY code \"<property name='code' type='java.lang.String'>"
                     "<column name='CODE'/></property>\">\n]>");
        text.replace("        <!-- ", "        &code;\n        <!-- ");
        writeFile(file, text);
        TModelCode model;
        folder.prepare(model, "Dept");
        model.ManyToOne = "lazy=false";
        QVERIFY_THROWS_EXCEPTION(CoderError, ReadHbmMapping(QString(), QString(), model, QString()));
        QCOMPARE(readFile(file), text);
    }
};

CODER_LOGIC_TEST_MAIN(TestMapping)
#include "tst_mapping.moc"
