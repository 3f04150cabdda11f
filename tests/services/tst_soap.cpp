#include "SoapPeer.h"
#include "TestBase.h"

#include "services/ApplicationServer.h"
#include "services/ResourceServer.h"
#include "services/SoapClient.h"
#include "core/Errors.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Contracts;

namespace {

// A record that notes when it is destroyed.
template <typename T>
class Noted : public T
{
public:
    Noted(QStringList &log, const QString &name) : m_log(log), m_name(name) {}
    ~Noted() override { m_log << m_name; }

private:
    QStringList &m_log;
    QString m_name;
};

QString U(const char *s)
{
    return QString::fromUtf8(s);
}

const QString xsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// The schemas of a WSDL document as texts of their own, by target namespace.
QHash<QString, QString> splitSchemas(const QString &wsdl)
{
    QHash<QString, QString> result;
    QXmlStreamReader reader(wsdl);
    qint64 start = -1;
    int depth = 0;
    QString ns;
    while (!reader.atEnd()) {
        const qint64 tokenStart = reader.characterOffset();
        reader.readNext();
        if (reader.isStartElement()) {
            if (start < 0 && reader.namespaceUri() == xsdNs && reader.name() == QLatin1String("schema")) {
                start = tokenStart;
                ns = reader.attributes().value("targetNamespace").toString();
            }
            if (start >= 0)
                ++depth;
        } else if (reader.isEndElement() && start >= 0 && --depth == 0) {
            result.insert(ns, wsdl.mid(start, reader.characterOffset() - start));
            start = -1;
        }
    }
    return result;
}

// Just enough of the SOAP 1.1 envelope: the Body's content is checked
// against the global elements of the service schemas.
const char *const envelopeSchema =
    "<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema' targetNamespace='http://schemas.xmlsoap.org/soap/envelope/'"
    " elementFormDefault='qualified'>"
    "<xsd:element name='Envelope'><xsd:complexType><xsd:sequence>"
    "<xsd:element name='Body'><xsd:complexType><xsd:sequence>"
    "<xsd:any processContents='strict' minOccurs='0' maxOccurs='unbounded'/>"
    "</xsd:sequence></xsd:complexType></xsd:element>"
    "</xsd:sequence></xsd:complexType></xsd:element></xsd:schema>";

// The schemas of a service's WSDL in a folder, with one schema that imports
// them all; returns its path.
QString writeSchemas(const QString &folder, const QString &wsdl)
{
    QString imports = QStringLiteral("<xsd:import namespace='http://schemas.xmlsoap.org/soap/envelope/' schemaLocation='envelope.xsd'/>");
    writeFile(folder + "/envelope.xsd", envelopeSchema);
    const QHash<QString, QString> schemas = splitSchemas(wsdl);
    int n = 0;
    for (auto it = schemas.constBegin(); it != schemas.constEnd(); ++it, ++n) {
        const QString name = QStringLiteral("schema%1.xsd").arg(n);
        writeFile(folder + "/" + name, it.value().toUtf8());
        imports += QStringLiteral("<xsd:import namespace='%1' schemaLocation='%2'/>").arg(it.key(), name);
    }
    const QString all = folder + "/all.xsd";
    writeFile(all, ("<xsd:schema xmlns:xsd='http://www.w3.org/2001/XMLSchema'>" + imports + "</xsd:schema>").toUtf8());
    return all;
}

// xmllint's verdict on a document: empty when it is valid.
QString invalidity(const QString &schema, const QString &document)
{
    QProcess lint;
    lint.start("xmllint", {"--noout", "--schema", schema, document});
    if (!lint.waitForFinished(60000))
        return "xmllint did not finish";
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return QString();
    return QString::fromUtf8(lint.readAllStandardError()) + QStringLiteral(" (exit %1)").arg(lint.exitCode());
}

const QByteArray config = "[server]\r\npath=\r\ndomain=example.org\r\n";

// A record written as the only content of a wrapper element, for a look at its XML.
QString written(Soap::TRemotable &record)
{
    Soap::Wsdl wsdl; // no schemas: every element qualified
    const QByteArray xml = Soap::buildRequest(ResourceServer::registration(), wsdl, "example.org", "add",
                                              [&](Soap::RequestWriter &w) {
                                                  w.record("in0", &record, QString::fromLatin1(record.typeName()));
                                              });
    return QString::fromUtf8(xml);
}

ArrayOfCommonmenus menus(std::initializer_list<const char *> ids)
{
    ArrayOfCommonmenus menus;
    for (const char *cid : ids) {
        auto m = std::make_shared<Commonmenus>();
        m->cid = cid;
        menus << m;
    }
    return menus;
}

// A query for the resources of app1 with one entry in its map.
std::shared_ptr<ConditionBlock> queryConditions(const QVariant &key, const QVariant &value, const QStringList &selects)
{
    auto cb = std::make_shared<ConditionBlock>();
    cb->HQL = "from Resources  t where t.application.appid = 'app1'";
    auto e = std::make_shared<entry>();
    e->key = key;
    e->value = value;
    cb->map = anyType2anyTypeMap{e};
    cb->selects = selects;
    return cb;
}

// An answer whose "out" element holds the given XML.
QByteArray Answer(const QByteArray &out, const QByteArray &outAttributes = QByteArray())
{
    return "<?xml version='1.0' encoding='UTF-8'?><soap:Envelope xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'"
           " xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><soap:Body><ns1:r xmlns:ns1='urn:s'><out"
           + outAttributes + ">" + out + "</out></ns1:r></soap:Body></soap:Envelope>";
}

std::unique_ptr<Soap::Node> read(const QString &xml)
{
    return Soap::parseXml(xml.toUtf8());
}

QDomElement parse(QDomDocument &doc, const QString &xml)
{
    doc.setContent(xml, true);
    return doc.documentElement();
}

} // namespace

class TestSoap : public QObject
{
    Q_OBJECT

    ProgramFolder m_folder;
    std::unique_ptr<SoapPeer> m_peer;

    std::shared_ptr<ResourceServer::ResourceServerPortType> resourcePort(Soap::THTTPRIO *rio = nullptr)
    {
        return ResourceServer::GetResourceServerPortType(true, m_peer->wsdl("ResourceServer"), rio);
    }
    std::shared_ptr<ApplicationServer::ApplicationServerPortType> applications(Soap::THTTPRIO *rio = nullptr)
    {
        return ApplicationServer::GetApplicationServerPortType(true, m_peer->wsdl("ApplicationServer"), rio);
    }

private slots:
    void initTestCase()
    {
        // SOAP's own limits, not those of downloads.
        QCOMPARE(Soap::limits().idle(), 30000);
        QCOMPARE(Soap::limits().deadline(), 30000);
        m_folder.prepare(config);
        m_peer = std::make_unique<SoapPeer>("example.org");
        QVERIFY(m_peer->isRunning());
    }

    void init()
    {
        m_folder.prepare(config);
        m_peer->reset();
        Soap::limits().setIdle(30000);
        Soap::limits().setDeadline(30000);
    }

    // getAll: WSDL first, then one POST with the fixed headers; records in order,
    // Chinese text intact, only the properties present assigned.
    void applicationsGetAll()
    {
        Soap::THTTPRIO rio;
        const ArrayOfApplication apps = applications(&rio)->getAll();
        QCOMPARE(apps.size(), 3);
        QCOMPARE(apps[0]->appid.get(), "app1");
        QCOMPARE(apps[0]->appname.get(), "oa");
        QCOMPARE(apps[0]->apptitle.get(), U("办公系统"));
        QVERIFY(apps[0]->orderno.assigned());
        QCOMPARE(apps[0]->orderno.get(), 1);
        QCOMPARE(apps[1]->appid.get(), "o'neil");
        QCOMPARE(apps[1]->apptitle.get(), U("客户管理"));
        QVERIFY(!apps[1]->orderno.assigned());
        QVERIFY(!apps[1]->appurl.assigned());
        QVERIFY(!apps[1]->resources.assigned());
        QCOMPARE(apps[2]->appname.get(), "empty");

        const QJsonArray calls = m_peer->calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].toObject()["wsdl"].toString(), "ApplicationServer");
        const QJsonObject post = calls[1].toObject();
        QCOMPARE(post["operation"].toString(), "getAll");
        QCOMPARE(post["soapaction"].toString(), "\"\"");
        QCOMPARE(post["contenttype"].toString(), "text/xml; charset=\"utf-8\"");
        QVERIFY(!post.contains("fault"));
        QVERIFY(post["body"].toString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(!rio.wsdlLocation().isEmpty());
        QCOMPARE(rio.Service(), "ApplicationServer");
        QCOMPARE(rio.Port(), "ApplicationServerHttpPort");
    }

    // add1 with empty texts: five parameters, each in its place.
    void add1KeepsEveryParameter()
    {
        resourcePort()->add1("~e9x", "", "app1", "", "/noticeLoadAction.do?action=showList");
        const QJsonArray posts = m_peer->posts();
        QCOMPARE(posts.size(), 1);
        const QJsonObject post = posts[0].toObject();
        QVERIFY2(!post.contains("fault"), qPrintable(post["fault"].toString()));
        QCOMPARE(post["operation"].toString(), "add1");
        QCOMPARE(post["params"].toArray(),
                 (QJsonArray{"~e9x", "", "app1", "", "/noticeLoadAction.do?action=showList"}));
        const QJsonArray store = m_peer->store();
        QCOMPARE(store.last().toObject()["resourcename"].toString(), "~e9x");
        QCOMPARE(store.last().toObject()["parent"].toString(), "");
    }

    // queryHql: the records of one system; "application" arrives in application_.
    void queryHqlReadsResources()
    {
        const ArrayOfResources list =
            resourcePort()->queryHql("from Resources  t where t.application.appid = 'app1'");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0]->resourceid.get(), "r1");
        QCOMPARE(list[0]->resourcename.get(), U("通知公告"));
        QVERIFY(list[0]->application_.assigned());
        QCOMPARE(list[0]->application_->appid.get(), "app1");
        QCOMPARE(list[0]->application_->apptitle.get(), U("办公系统"));
        QVERIFY(!list[0]->resourcesp.assigned());
        QVERIFY(!list[0]->resourcesp);
        QVERIFY(list[1]->resourcesp.assigned());
        QCOMPARE(list[1]->resourcesp->resourceid.get(), "r1");
        QVERIFY(!list[1]->resourcesp->resourcename.assigned());
        QVERIFY(!list[1]->display.assigned());
        QCOMPARE(list[1]->display.get(), 0);

        // A system without resources: an empty "out" is an empty array.
        QVERIFY(resourcePort()->queryHql("from Resources  t where t.application.appid = 'app3'").isEmpty());
        QVERIFY(!resourcePort()->findObjectBykey("none"));
    }

    // A record with nested records and an array goes out and comes back.
    void nestedRecordsTravel()
    {
        auto r = std::make_shared<Resources>();
        r->resourceid = "n1";
        r->resourcename = U("新菜单");
        r->resourceurl = "/n.do";
        auto app = std::make_shared<Application_>();
        app->appid = "app3";
        r->application_ = app;
        auto parent = std::make_shared<Resources>();
        parent->resourceid = "r1";
        r->resourcesp = parent;
        r->commonmenus = menus({"c1", "c2"});
        auto port = resourcePort();
        port->add(r);
        QVERIFY2(!m_peer->posts()[0].toObject().contains("fault"),
                 qPrintable(m_peer->posts()[0].toObject()["fault"].toString()));

        const auto back = port->findObjectBykey("n1");
        QVERIFY(back);
        QCOMPARE(back->resourcename.get(), U("新菜单"));
        QCOMPARE(back->application_->appid.get(), "app3");
        QCOMPARE(back->resourcesp->resourceid.get(), "r1");
        QCOMPARE(back->commonmenus.get().size(), 2);
        QCOMPARE(back->commonmenus.get()[1]->cid.get(), "c2");

        port->delete_("n1");
        QVERIFY(!port->findObjectBykey("n1"));
    }

    // ConditionBlock with its map of entries and the Boolean map of entry2 items.
    void conditionsAndMaps()
    {
        auto cb = queryConditions(QStringLiteral("name"), 7, {"a", "b"});
        auto flag = std::make_shared<entry2>();
        flag->key = QVariant(QStringLiteral("orderno"));
        flag->value = true;

        const ArrayOfResources list = resourcePort()->findObjectsByCondition(cb, anyType2booleanMap{flag});
        QCOMPARE(list.size(), 2);
        const QJsonObject post = m_peer->posts()[0].toObject();
        QVERIFY2(!post.contains("fault"), qPrintable(post["fault"].toString()));
        const QJsonArray params = post["params"].toArray();
        const QJsonObject block = params[0].toObject();
        QCOMPARE(block["selects"].toArray(), (QJsonArray{"a", "b"}));
        const QJsonObject entry0 = block["map"].toArray()[0].toObject();
        QCOMPARE(entry0["key"].toObject()["type"].toString(), "xsd:string");
        QCOMPARE(entry0["value"].toObject()["type"].toString(), "xsd:int");
        QCOMPARE(entry0["value"].toObject()["text"].toString(), "7");
        QCOMPARE(params[1].toArray()[0].toObject()["value"].toBool(), true);

        const ArrayOfApplication apps = applications()->findObjectsByCondition(nullptr, {});
        QCOMPARE(apps.size(), 3);
    }

    // An Application record holding an array of Resources records.
    void applicationWithResources()
    {
        const auto app = applications()->findObjectBykey("app1");
        QVERIFY(app);
        QCOMPARE(app->apptitle.get(), U("办公系统"));
        QVERIFY(app->resources.assigned());
        QCOMPARE(app->resources.get().size(), 2);
        QCOMPARE(app->resources.get()[1]->resourcename.get(), U("人事"));
        QCOMPARE(app->resources.get()[1]->application_->appid.get(), "app1");
        QVERIFY(!applications()->findObjectBykey("nobody"));
    }

    // Binding the same object again re-points it; the WSDL is read once per binding.
    void rebindingReadsTheWsdlAgain()
    {
        Soap::THTTPRIO rio;
        auto port = resourcePort(&rio);
        port->getAll();
        port->getAll();
        applications(&rio)->getAll();
        int wsdlReads = 0;
        for (const auto &c : m_peer->calls())
            wsdlReads += c.toObject().contains("wsdl");
        QCOMPARE(wsdlReads, 2);
        QCOMPARE(rio.Service(), "ApplicationServer");
    }

    // Every failure reaches the caller as an error.
    void failures_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("wsdlAddress");
        QTest::newRow("SOAP fault") << "fault" << QString();
        QTest::newRow("HTTP 500 without a fault") << "http500" << QString();
        QTest::newRow("unreadable answer") << "garbage" << QString();
        QTest::newRow("time-out") << "slow" << QString();
        QTest::newRow("WSDL missing") << "nowsdl" << QString();
        QTest::newRow("port not in the WSDL") << "noport" << QString();
        QTest::newRow("WSDL not XML") << "none" << "/control/reset?wsdl";
        QTest::newRow("unreachable server") << "none" << "unreachable";
        QTest::newRow("https without a verified server") << "none" << "https";
    }

    void failures()
    {
        QFETCH(QString, mode);
        QFETCH(QString, wsdlAddress);
        m_peer->setMode(mode);
        Soap::limits().setIdle(1000);
        QString address = m_peer->wsdl("ResourceServer");
        if (wsdlAddress == "unreachable") {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            address = QStringLiteral("http://127.0.0.1:%1/services/ResourceServer?wsdl").arg(probe.serverPort());
            probe.close();
        } else if (wsdlAddress == "https") {
            address.replace("http://", "https://");
        } else if (!wsdlAddress.isEmpty()) {
            address = m_peer->baseUrl() + wsdlAddress;
        }
        auto port = ResourceServer::GetResourceServerPortType(true, address);
        QVERIFY_THROWS_EXCEPTION(CoderError, port->queryHql("from Resources  t where t.application.appid = 'app1'"));
    }

    // The namespaces follow the configured domain: a client on another domain is
    // refused by the service; without a domain nothing is sent.
    void domainSetting()
    {
        m_folder.prepare("[server]\r\ndomain=other.net\r\n");
        auto port = resourcePort();
        try {
            port->getAll();
            QFAIL("no error");
        } catch (const CoderError &e) {
            QVERIFY2(e.message().contains("unknown operation {http://resource.server.brudel.other.net}getAll"),
                     qPrintable(e.message()));
        }
        m_peer->reset();
        m_folder.prepare("[server]\r\npath=\r\n");
        QVERIFY_THROWS_EXCEPTION(CoderError, resourcePort()->getAll());
        QCOMPARE(m_peer->posts().size(), 0);
    }

    // Names and namespaces registered for each service.
    void registrations_data()
    {
        QTest::addColumn<bool>("application");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("xmlName");
        QTest::addColumn<QString>("ns");
        QTest::newRow("entry2 resource") << false << "entry2" << "entry" << "http://resource.server.brudel.d.org";
        QTest::newRow("entry2 application") << true << "entry2" << "entry" << "http://application.server.brudel.d.org";
        QTest::newRow("string array") << true << "ArrayOfString" << "ArrayOfString" << "http://application.server.brudel.d.org";
        QTest::newRow("map") << false << "anyType2anyTypeMap" << "anyType2anyTypeMap" << "http://resource.server.brudel.d.org";
        QTest::newRow("Application_") << false << "Application_" << "Application" << "http://domain.application.brudel.d.org";
        QTest::newRow("ArrayOfApplication") << true << "ArrayOfApplication" << "ArrayOfApplication" << "http://domain.application.brudel.d.org";
        QTest::newRow("ConditionBlock") << false << "ConditionBlock" << "ConditionBlock" << "http://persistence.brudel.d.org";
        QTest::newRow("Boxmenus") << false << "Boxmenus" << "Boxmenus" << "http://domain.boxmenus.imenus.brudel.d.org";
        QTest::newRow("Tokens") << true << "ArrayOfTokens" << "ArrayOfTokens" << "http://domain.token.message.brudel.d.org";
        QTest::newRow("Blob") << false << "Blob" << "Blob" << "http://sql.java";
        QTest::newRow("InputStream") << true << "InputStream" << "InputStream" << "http://io.java";
    }

    void registrations()
    {
        QFETCH(bool, application);
        QFETCH(QString, type);
        QFETCH(QString, xmlName);
        QFETCH(QString, ns);
        const Soap::Registry &reg = application ? ApplicationServer::registration() : ResourceServer::registration();
        QCOMPARE(reg.xmlName(type), xmlName);
        QCOMPARE(reg.typeNamespace(type, "d.org"), ns);
    }

    void contractRegistrations()
    {
        const Soap::Registry &res = ResourceServer::registration();
        const Soap::Registry &app = ApplicationServer::registration();
        QVERIFY(res.contract().soapAction.isEmpty());
        QVERIFY(!res.knows("ArrayOfApplication"));
        QVERIFY(res.knows("Application_"));
        for (const char *t : {"ArrayOfSsoroles", "ArrayOfEmployee", "ArrayOfBlob", "ArrayOfInputStream"})
            QVERIFY(!app.knows(t));
        for (const char *t : {"Resources", "Unmobile", "Rolesapp", "Tokens"})
            QCOMPARE(res.propXmlName(t, "application_"), "application");
        QCOMPARE(res.propXmlName("Employee", "hasPen"), "hasPen");
    }

    // Writing: a new record has no children; an empty text written is assigned
    // and travels; "application" is the element of application_.
    void writesAssignedOnly()
    {
        Resources fresh;
        QDomDocument doc;
        QDomElement in0 = parse(doc, written(fresh)).firstChildElement().firstChildElement().firstChildElement();
        QCOMPARE(in0.localName(), "in0");
        QVERIFY(in0.firstChildElement().isNull());

        Resources r;
        r.bigico = QString();
        QVERIFY(r.bigico.assigned());
        r.application_ = std::make_shared<Application_>();
        r.display = 0;
        in0 = parse(doc, written(r)).firstChildElement().firstChildElement().firstChildElement();
        QStringList names;
        for (QDomElement c = in0.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            names << c.localName();
            QCOMPARE(c.namespaceURI(), "http://domain.resource.brudel.example.org");
        }
        QCOMPARE(names, (QStringList{"application", "bigico", "display"}));
        QCOMPARE(in0.firstChildElement("display").text(), "0");
        QVERIFY(in0.firstChildElement("application").firstChildElement().isNull());
    }

    // Reading: exactly the properties present become assigned; nested arrays
    // read as their declared item type.
    void readsPresentPropertiesOnly()
    {
        const auto root = read(
            "<Posts xmlns='urn:x'><postid>p1</postid><isvalidation>3</isvalidation>"
            "<employees><Deptment><deptname>A</deptname></Deptment><Deptment><deptid>d2</deptid></Deptment></employees>"
            "<posts><postname/></posts><unknown>x</unknown></Posts>");
        Posts p;
        Soap::readProperties(*root, p, ResourceServer::registration());
        QCOMPARE(p.postid.get(), "p1");
        QCOMPARE(p.isvalidation.get(), 3);
        QVERIFY(!p.orderno.assigned());
        QVERIFY(!p.remark.assigned());
        QCOMPARE(p.employees.get().size(), 2);
        QCOMPARE(p.employees.get()[0]->deptname.get(), "A");
        QCOMPARE(p.employees.get()[1]->deptid.get(), "d2");
        QVERIFY(!p.employees.get()[1]->deptname.assigned());
        QVERIFY(p.posts->postname.assigned());
        QVERIFY(p.posts->postname.get().isEmpty());

        const auto e = read(
            "<entry xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:xsd='http://www.w3.org/2001/XMLSchema'>"
            "<key xsi:type='xsd:int'>5</key><value xsi:type='xsd:boolean'>true</value></entry>");
        entry any;
        Soap::readProperties(*e, any, ResourceServer::registration());
        QCOMPARE(any.key.get().typeId(), int(QMetaType::Int));
        QCOMPARE(any.key.get().toInt(), 5);
        QCOMPARE(any.value.get().toBool(), true);
        entry2 flag;
        Soap::readProperties(*e, flag, ResourceServer::registration());
        QCOMPARE(flag.value.get(), true);

        Employee bad;
        QVERIFY_THROWS_EXCEPTION(CoderError,
                                 Soap::readProperties(*read("<e><userCount>many</userCount></e>"), bad,
                                                      ResourceServer::registration()));
    }

    // "application" is read into application_ of the four records that have one.
    void applicationElement()
    {
        const auto e = read("<r><application><appid>a1</appid></application><application_>x</application_></r>");
        const Soap::Registry &reg = ResourceServer::registration();
        Resources r;
        Unmobile u;
        Rolesapp ra;
        Tokens t;
        Soap::readProperties(*e, r, reg);
        Soap::readProperties(*e, u, reg);
        Soap::readProperties(*e, ra, reg);
        Soap::readProperties(*e, t, reg);
        for (const auto *a : {&r.application_, &u.application_, &ra.application_, &t.application_}) {
            QVERIFY(a->assigned());
            QCOMPARE((*a)->appid.get(), "a1");
        }
    }

    // A record frees what it owns, nested records included.
    void ownsItsRecords()
    {
        std::weak_ptr<Resources> inner;
        std::weak_ptr<Application_> app;
        std::weak_ptr<Commonmenus> menu;
        {
            auto r = std::make_shared<Resources>();
            auto parent = std::make_shared<Resources>();
            auto a = std::make_shared<Application_>();
            auto m = std::make_shared<Commonmenus>();
            parent->application_ = a;
            parent->commonmenus = ArrayOfCommonmenus{m};
            r->resourcesp = parent;
            inner = parent;
            app = a;
            menu = m;
        }
        QVERIFY(inner.expired());
        QVERIFY(app.expired());
        QVERIFY(menu.expired());
    }

    // A deeply nested answer ends the call as unreadable instead of exhausting the stack.
    void deepAnswerIsUnreadable()
    {
        m_peer->setMode("deep");
        try {
            resourcePort()->queryHql("from Resources  t where t.application.appid = 'app1'");
            QFAIL("no error");
        } catch (const CoderError &e) {
            QCOMPARE(e.message(), U("无法读取服务的应答"));
        }
    }

    // Texts arrive as sent, whitespace-only ones included.
    void textsKeepWhitespace_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << QByteArray(" ") << " ";
        QTest::newRow("tab") << QByteArray("\t") << "\t";
        QTest::newRow("blanks and a line break") << QByteArray(" \n ") << " \n ";
        QTest::newRow("character reference") << QByteArray("&#32;") << " ";
        QTest::newRow("CDATA") << QByteArray("<![CDATA[  ]]>") << "  ";
        QTest::newRow("empty") << QByteArray("") << "";
        QTest::newRow("text around blanks") << QByteArray(" a ") << " a ";
    }

    void textsKeepWhitespace()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, expected);
        const Soap::Registry &reg = ApplicationServer::registration();
        const auto r = Soap::readResponse(Answer("<Application><appname>" + xml + "</appname></Application>"), reg);
        const ArrayOfApplication apps = Soap::readArray<Application_>(r.result, reg);
        QCOMPARE(apps.size(), 1);
        QVERIFY(apps[0]->appname.assigned());
        QCOMPARE(apps[0]->appname.get(), expected);
    }

    // xsi:nil "1" is nil as "true" is: an array item, a record result, a
    // record, a text and an array property.
    void nilAtEveryLevel_data()
    {
        QTest::addColumn<QByteArray>("nil");
        QTest::newRow("true") << QByteArray("true");
        QTest::newRow("1") << QByteArray("1");
    }

    void nilAtEveryLevel()
    {
        QFETCH(QByteArray, nil);
        const Soap::Registry &reg = ResourceServer::registration();
        const QByteArray n = " xsi:nil='" + nil + "'";
        const auto r = Soap::readResponse(Answer("<Resources" + n + "/><Resources><application" + n + "/><resourcename"
                                                 + n + "/><commonmenus" + n + "/></Resources>"),
                                          reg);
        const ArrayOfResources list = Soap::readArray<Resources>(r.result, reg);
        QCOMPARE(list.size(), 2);
        QVERIFY(!list[0]);
        QVERIFY(list[1]->application_.assigned());
        QVERIFY(!list[1]->application_);
        QVERIFY(list[1]->resourcename.assigned());
        QVERIFY(list[1]->resourcename.get().isEmpty());
        QVERIFY(list[1]->commonmenus.assigned());
        QVERIFY(list[1]->commonmenus.get().isEmpty());

        const auto one = Soap::readResponse(Answer("", n), reg);
        QVERIFY(!Soap::readRecord<Resources>(one.result, reg));
    }

    // A carriage return in a text reaches the service unchanged, as a
    // parameter and inside a record.
    void carriageReturnTravels()
    {
        auto port = resourcePort();
        port->add1("a\rb\r\nc", "", "app1", "", "/x.do");
        auto r = std::make_shared<Resources>();
        r->resourceid = "cr";
        r->resourcename = "m\r1";
        port->add(r);
        const QJsonArray posts = m_peer->posts();
        QCOMPARE(posts.size(), 2);
        for (const auto &p : posts)
            QVERIFY2(!p.toObject().contains("fault"), qPrintable(p.toObject()["fault"].toString()));
        QCOMPARE(posts[0].toObject()["params"].toArray()[0].toString(), "a\rb\r\nc");
        QCOMPARE(posts[1].toObject()["params"].toArray()[0].toObject()["resourcename"].toString(), "m\r1");
    }

    // A server that trickles its answer steadily is given up at the deadline.
    void deadline_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("WSDL read") << "tricklewsdl";
        QTest::newRow("call") << "trickle";
    }

    void deadline()
    {
        QFETCH(QString, mode);
        m_peer->setMode(mode);
        Soap::limits().setIdle(1000);
        Soap::limits().setDeadline(2000);
        QVERIFY_THROWS_EXCEPTION(CoderError, resourcePort()->getAll());
        Soap::limits().setDeadline(30000);
    }

    // Destroying a record destroys the items of its arrays first to last, then
    // its records, each in declaration order; a part's own parts go with it.
    void freesPartsInOrder()
    {
        QStringList log;
        {
            auto r = std::make_shared<Resources>();
            r->commonmenus = ArrayOfCommonmenus{std::make_shared<Noted<Commonmenus>>(log, "menu 1"),
                                                std::make_shared<Noted<Commonmenus>>(log, "menu 2")};
            auto child = std::make_shared<Noted<Resources>>(log, "child");
            child->rolesresourceses = ArrayOfRolesresources{std::make_shared<Noted<Rolesresources>>(log, "child's role")};
            r->resourcees = ArrayOfResources{child};
            r->rolesresourceses = ArrayOfRolesresources{std::make_shared<Noted<Rolesresources>>(log, "role")};
            r->application_ = std::make_shared<Noted<Application_>>(log, "application");
            r->resourcesp = std::make_shared<Noted<Resources>>(log, "parent");
        }
        QCOMPARE(log, (QStringList{"menu 1", "menu 2", "child", "child's role", "role", "application", "parent"}));
    }

    // A long chain of records is freed without exhausting the stack.
    void freesLongChains()
    {
        std::weak_ptr<Posts> last;
        {
            auto first = std::make_shared<Posts>();
            Posts *at = first.get();
            for (int i = 0; i < 200000; ++i) {
                auto next = std::make_shared<Posts>();
                at->posts = next;
                at = next.get();
                last = next;
            }
        }
        QVERIFY(last.expired());
    }

    // The peer's WSDL documents hold schemas a validating parser accepts, and
    // every request the tool sends, and every answer it gets, is valid against
    // them, in each form of schema the client follows.
    void requestsValidate_data()
    {
        QTest::addColumn<QString>("variants");
        QTest::newRow("qualified") << "";
        QTest::newRow("unqualified") << "unqualified";
        QTest::newRow("array items named item") << "items";
    }

    void requestsValidate()
    {
        QFETCH(QString, variants);
        m_peer->setVariants(variants);
        QTemporaryDir dir;
        QHash<QString, QString> schemaOf;
        for (const QString service : {"ResourceServer", "ApplicationServer"}) {
            const QString folder = dir.path() + "/" + service;
            schemaOf.insert(service, writeSchemas(folder, QString::fromUtf8(Http::get(m_peer->wsdl(service)))));
            writeFile(folder + "/empty.xml", "<Envelope xmlns='http://schemas.xmlsoap.org/soap/envelope/'><Body/></Envelope>");
            const QString verdict = invalidity(schemaOf[service], folder + "/empty.xml");
            QVERIFY2(verdict.isEmpty(), qPrintable(service + ": " + verdict));
        }
        m_peer->reset();
        m_peer->setVariants(variants);

        auto res = resourcePort();
        res->queryHql("from Resources  t where t.application.appid = 'app1'");
        res->findObjectBykey("r1");
        res->add1("~e9x", "", "app1", "", "/x.do");
        res->getAll();
        auto r = std::make_shared<Resources>();
        r->resourceid = "v1";
        r->display = 1;
        r->resourcesp = nullptr;
        r->resourcees = ArrayOfResources{nullptr};
        auto app = std::make_shared<Application_>();
        app->appid = "app1";
        auto token = std::make_shared<Tokens>();
        token->token = "t";
        app->tokens = ArrayOfTokens{token};
        r->application_ = app;
        auto employee = std::make_shared<Employee>();
        employee->hasPen = true;
        employee->userCount = 2;
        auto blob = std::make_shared<Blob>();
        blob->binaryStream = std::make_shared<InputStream>();
        employee->pen = blob;
        auto posts = std::make_shared<Posts>();
        auto dept = std::make_shared<Deptment>();
        dept->organ = std::make_shared<Organ>();
        posts->employees = ArrayOfDeptment{dept};
        employee->posts = posts;
        auto user = std::make_shared<Ssousers>();
        user->employee = employee;
        auto menu = std::make_shared<Commonmenus>();
        menu->ssousers = user;
        r->commonmenus = ArrayOfCommonmenus{menu};
        res->add(r);
        res->delete_("v1");
        auto cb = queryConditions(QStringLiteral("name"), 7, {"a", ""});
        auto unset = std::make_shared<entry>();
        unset->key = QVariant();
        cb->map = anyType2anyTypeMap{cb->map.get().first(), unset};
        auto flag = std::make_shared<entry2>();
        flag->key = QVariant(true);
        flag->value = false;
        res->findObjectsByCondition(cb, anyType2booleanMap{flag});
        auto apps = applications();
        apps->getAll();
        apps->findObjectBykey("app1");
        apps->findObjectsByCondition(nullptr, {});

        const QJsonArray posted = m_peer->posts();
        QCOMPARE(posted.size(), 10);
        for (int i = 0; i < posted.size(); ++i) {
            const QJsonObject post = posted[i].toObject();
            QVERIFY2(!post.contains("fault"), qPrintable(post["fault"].toString()));
            const QString file = dir.path() + QStringLiteral("/request%1.xml").arg(i);
            writeFile(file, post["body"].toString().toUtf8());
            const QString verdict = invalidity(schemaOf[post["service"].toString()], file);
            QVERIFY2(verdict.isEmpty(), qPrintable(post["operation"].toString() + ": " + verdict));
            // The stand-in's answers keep to the same schemas.
            const QString answer = dir.path() + QStringLiteral("/answer%1.xml").arg(i);
            writeFile(answer, post["answer"].toString().toUtf8());
            const QString answerVerdict = invalidity(schemaOf[post["service"].toString()], answer);
            QVERIFY2(answerVerdict.isEmpty(), qPrintable(post["operation"].toString() + " answer: " + answerVerdict));
        }
    }

    // The client follows the WSDL as published: schemas without qualified
    // local elements, array items named otherwise, a soapAction per
    // operation, the endpoint at another path, and all of them at once.
    void followsTheWsdl_data()
    {
        QTest::addColumn<QString>("variants");
        QTest::newRow("unqualified schemas") << "unqualified";
        QTest::newRow("array items named item") << "items";
        QTest::newRow("soapAction per operation") << "action";
        QTest::newRow("endpoint at another path") << "path";
        QTest::newRow("all of them") << "unqualified,items,action,path";
    }

    void followsTheWsdl()
    {
        QFETCH(QString, variants);
        m_peer->setVariants(variants);
        auto res = resourcePort();
        const ArrayOfResources list = res->queryHql("from Resources  t where t.application.appid = 'app1'");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1]->resourcename.get(), U("人事"));
        QCOMPARE(list[1]->resourcesp->resourceid.get(), "r1");

        auto r = std::make_shared<Resources>();
        r->resourceid = "w1";
        r->commonmenus = menus({"c1", "c2"});
        res->add(r);
        const auto back = res->findObjectBykey("w1");
        QVERIFY(back);
        QCOMPARE(back->commonmenus.get().size(), 2);
        QCOMPARE(back->commonmenus.get()[1]->cid.get(), "c2");

        auto cb = queryConditions(QStringLiteral("k"), 1, {"a"});
        QCOMPARE(res->findObjectsByCondition(cb, {}).size(), 2);
        QCOMPARE(applications()->getAll().size(), 3);

        for (const auto &p : m_peer->posts())
            QVERIFY2(!p.toObject().contains("fault"), qPrintable(p.toObject()["fault"].toString()));
        const QJsonArray params = m_peer->posts()[3].toObject()["params"].toArray();
        QCOMPARE(params[0].toObject()["selects"].toArray(), QJsonArray{"a"});
        QCOMPARE(params[0].toObject()["map"].toArray()[0].toObject()["value"].toObject()["text"].toString(), "1");
    }

    // An https service is used with its certificate verified: a self-signed
    // certificate ends the call; once it is trusted, the same service answers.
    void httpsVerifiesTheServer()
    {
        QTemporaryDir dir;
        const QString cert = dir.filePath("cert.pem");
        const QString key = dir.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                                  "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        SoapPeer tls("example.org", cert, key);
        QVERIFY(tls.isRunning());
        QVERIFY(tls.baseUrl().startsWith("https://"));
        const QString address = tls.wsdl("ResourceServer");
        const auto call = [&] { return ResourceServer::GetResourceServerPortType(true, address)->getAll(); };

        QVERIFY_THROWS_EXCEPTION(CoderError, call());

        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before;
        trusting.addCaCertificates(QSslCertificate::fromPath(cert));
        QSslConfiguration::setDefaultConfiguration(trusting);
        ArrayOfResources list;
        QJsonArray calls;
        try {
            list = call();
            calls = tls.calls();
        } catch (const CoderError &e) {
            QSslConfiguration::setDefaultConfiguration(before);
            QFAIL(qPrintable(e.message()));
        }
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(list.size(), 3);
        // The refused attempt never reached the service.
        QCOMPARE(calls.size(), 2);
    }

    // An error names the address without its user, password or query.
    void errorsNameNoSecrets_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("path"); // of the description's address; empty: the service's own
        QTest::addColumn<bool>("reachable");
        QTest::newRow("WSDL missing") << "nowsdl" << QString() << true;
        QTest::newRow("WSDL not XML") << "none" << "/control/reset" << true;
        QTest::newRow("unreachable server") << "none" << QString() << false;
    }

    void errorsNameNoSecrets()
    {
        QFETCH(QString, mode);
        QFETCH(QString, path);
        QFETCH(bool, reachable);
        m_peer->setMode(mode);
        Soap::limits().setIdle(5000);
        QUrl address(m_peer->wsdl("ResourceServer"));
        if (!path.isEmpty())
            address.setPath(path);
        if (!reachable) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            address.setPort(probe.serverPort());
            probe.close();
        }
        address.setUserName("admin");
        address.setPassword("s3cret");
        address.setQuery(address.query() + "&token=t0ken");
        QString error;
        try {
            ResourceServer::GetResourceServerPortType(true, address.toString())->getAll();
        } catch (const CoderError &e) {
            error = e.message();
        }
        QVERIFY(!error.isEmpty());
        for (const char *secret : {"admin", "s3cret", "t0ken"})
            QVERIFY2(!error.contains(QLatin1String(secret)), qPrintable(error));
    }
};

CODER_LOGIC_TEST_MAIN(TestSoap)
#include "tst_soap.moc"
