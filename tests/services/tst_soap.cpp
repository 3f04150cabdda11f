#include "SoapPeer.h"
#include "TestSupport.h"

#include "services/ApplicationServer.h"
#include "services/ResourceServer.h"
#include "services/SoapClient.h"
#include "shell/Errors.h"

#include <QApplication>
#include <QTcpServer>
#include <QXmlStreamWriter>

using namespace Contracts;

namespace {

QString U(const char *s)
{
    return QString::fromUtf8(s);
}

const QByteArray Config = "[server]\r\npath=\r\ndomain=example.org\r\n";

// A record written as the only content of a wrapper element, for a look at its XML.
QString Written(Soap::TRemotable &record)
{
    Soap::Wsdl wsdl; // no schemas: every element qualified
    const QByteArray xml = Soap::BuildRequest(ResourceServer::Registration(), wsdl, "example.org", "add",
                                              [&](Soap::RequestWriter &w) {
                                                  w.record("in0", &record, QString::fromLatin1(record.typeName()));
                                              });
    return QString::fromUtf8(xml);
}

QDomElement Parse(QDomDocument &doc, const QString &xml)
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

    std::shared_ptr<ResourceServer::ResourceServerPortType> Resources_(Soap::THTTPRIO *rio = nullptr)
    {
        return ResourceServer::GetResourceServerPortType(true, m_peer->wsdl("ResourceServer"), rio);
    }
    std::shared_ptr<ApplicationServer::ApplicationServerPortType> Applications(Soap::THTTPRIO *rio = nullptr)
    {
        return ApplicationServer::GetApplicationServerPortType(true, m_peer->wsdl("ApplicationServer"), rio);
    }

private slots:
    void initTestCase()
    {
        m_folder.prepare(Config);
        m_peer = std::make_unique<SoapPeer>("example.org");
        QVERIFY(m_peer->isRunning());
    }

    void init()
    {
        m_folder.prepare(Config);
        m_peer->reset();
        Soap::setTimeout(30000);
    }

    // getAll: WSDL first, then one POST with the fixed headers; records in order,
    // Chinese text intact, only the properties present assigned.
    void applicationsGetAll()
    {
        Soap::THTTPRIO rio;
        const ArrayOfApplication apps = Applications(&rio)->getAll();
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
        QVERIFY(!rio.WSDLLocation().isEmpty());
        QCOMPARE(rio.Service(), "ApplicationServer");
        QCOMPARE(rio.Port(), "ApplicationServerHttpPort");
    }

    // add1 with empty texts: five parameters, each in its place.
    void add1KeepsEveryParameter()
    {
        Resources_()->add1("~e9x", "", "app1", "", "/noticeLoadAction.do?action=showList");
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
            Resources_()->queryHql("from Resources  t where t.application.appid = 'app1'");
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
        QVERIFY(Resources_()->queryHql("from Resources  t where t.application.appid = 'app3'").isEmpty());
        QVERIFY(!Resources_()->findObjectBykey("none"));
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
        ArrayOfCommonmenus menus;
        for (const char *cid : {"c1", "c2"}) {
            auto m = std::make_shared<Commonmenus>();
            m->cid = cid;
            menus << m;
        }
        r->commonmenus = menus;
        auto port = Resources_();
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
        auto cb = std::make_shared<ConditionBlock>();
        cb->HQL = "from Resources  t where t.application.appid = 'app1'";
        auto e = std::make_shared<entry>();
        e->key = QVariant(QStringLiteral("name"));
        e->value = QVariant(7);
        cb->map = anyType2anyTypeMap{e};
        cb->selects = QStringList{"a", "b"};
        auto flag = std::make_shared<entry2>();
        flag->key = QVariant(QStringLiteral("orderno"));
        flag->value = true;

        const ArrayOfResources list = Resources_()->findObjectsByCondition(cb, anyType2booleanMap{flag});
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

        const ArrayOfApplication apps = Applications()->findObjectsByCondition(nullptr, {});
        QCOMPARE(apps.size(), 3);
    }

    // An Application record holding an array of Resources records.
    void applicationWithResources()
    {
        const auto app = Applications()->findObjectBykey("app1");
        QVERIFY(app);
        QCOMPARE(app->apptitle.get(), U("办公系统"));
        QVERIFY(app->resources.assigned());
        QCOMPARE(app->resources.get().size(), 2);
        QCOMPARE(app->resources.get()[1]->resourcename.get(), U("人事"));
        QCOMPARE(app->resources.get()[1]->application_->appid.get(), "app1");
        QVERIFY(!Applications()->findObjectBykey("nobody"));
    }

    // Binding the same object again re-points it; the WSDL is read once per binding.
    void rebindingReadsTheWsdlAgain()
    {
        Soap::THTTPRIO rio;
        auto port = Resources_(&rio);
        port->getAll();
        port->getAll();
        Applications(&rio)->getAll();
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
        Soap::setTimeout(1000);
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
        auto port = Resources_();
        try {
            port->getAll();
            QFAIL("no error");
        } catch (const CoderError &e) {
            QVERIFY2(e.message().contains("unknown operation {http://resource.server.brudel.other.net}getAll"),
                     qPrintable(e.message()));
        }
        m_peer->reset();
        m_folder.prepare("[server]\r\npath=\r\n");
        QVERIFY_THROWS_EXCEPTION(CoderError, Resources_()->getAll());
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
        const Soap::Registry &reg = application ? ApplicationServer::Registration() : ResourceServer::Registration();
        QCOMPARE(reg.xmlName(type), xmlName);
        QCOMPARE(reg.typeNamespace(type, "d.org"), ns);
    }

    void contractRegistrations()
    {
        const Soap::Registry &res = ResourceServer::Registration();
        const Soap::Registry &app = ApplicationServer::Registration();
        QCOMPARE(res.guid(), "{08E45933-64DD-BFBC-A3FF-9493EE040876}");
        QCOMPARE(app.guid(), "{0029F8C3-8BDC-D0C8-4050-B098110D9355}");
        QCOMPARE(res.contract().returnName, "out");
        QCOMPARE(res.contract().encoding, "UTF-8");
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
        QDomElement in0 = Parse(doc, Written(fresh)).firstChildElement().firstChildElement().firstChildElement();
        QCOMPARE(in0.localName(), "in0");
        QVERIFY(in0.firstChildElement().isNull());

        Resources r;
        r.bigico = QString();
        QVERIFY(r.bigico.assigned());
        r.application_ = std::make_shared<Application_>();
        r.display = 0;
        in0 = Parse(doc, Written(r)).firstChildElement().firstChildElement().firstChildElement();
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
        QDomDocument doc;
        const QDomElement root = Parse(doc,
            "<Posts xmlns='urn:x'><postid>p1</postid><isvalidation>3</isvalidation>"
            "<employees><Deptment><deptname>A</deptname></Deptment><Deptment><deptid>d2</deptid></Deptment></employees>"
            "<posts><postname/></posts><unknown>x</unknown></Posts>");
        Posts p;
        Soap::ReadProperties(root, p, ResourceServer::Registration());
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

        const QDomElement e = Parse(doc,
            "<entry xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns:xsd='http://www.w3.org/2001/XMLSchema'>"
            "<key xsi:type='xsd:int'>5</key><value xsi:type='xsd:boolean'>true</value></entry>");
        entry any;
        Soap::ReadProperties(e, any, ResourceServer::Registration());
        QCOMPARE(any.key.get().typeId(), int(QMetaType::Int));
        QCOMPARE(any.key.get().toInt(), 5);
        QCOMPARE(any.value.get().toBool(), true);
        entry2 flag;
        Soap::ReadProperties(e, flag, ResourceServer::Registration());
        QCOMPARE(flag.value.get(), true);

        Employee bad;
        QVERIFY_THROWS_EXCEPTION(CoderError,
                                 Soap::ReadProperties(Parse(doc, "<e><userCount>many</userCount></e>"), bad,
                                                      ResourceServer::Registration()));
    }

    // "application" is read into application_ of the four records that have one.
    void applicationElement()
    {
        QDomDocument doc;
        const QDomElement e = Parse(doc, "<r><application><appid>a1</appid></application><application_>x</application_></r>");
        const Soap::Registry &reg = ResourceServer::Registration();
        Resources r;
        Unmobile u;
        Rolesapp ra;
        Tokens t;
        Soap::ReadProperties(e, r, reg);
        Soap::ReadProperties(e, u, reg);
        Soap::ReadProperties(e, ra, reg);
        Soap::ReadProperties(e, t, reg);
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
};

CODER_TEST_MAIN(TestSoap)
#include "tst_soap.moc"
