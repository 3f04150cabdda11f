#include "generator/WebLib.h"

#include "core/Http.h"
#include "core/ProgramDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

TWebForm *WebForm = nullptr;

namespace {
int g_loadTimeout = 30000;
int g_makeTimeout = 30000;

// A template page runs unattended: its script boxes would wait for a user
// who cannot see them, so they are answered at once.
class TemplatePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QUrl asked; // the template page's own address

protected:
    // The page is taken only from its own host: a redirect or a script that
    // moves the top-level document elsewhere ends the load as failed.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || Http::redirectAllowed(asked, url, asked);
    }

    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
};
}

void TWebForm::setTimeouts(int loadMs, int makeMs)
{
    g_loadTimeout = loadMs;
    g_makeTimeout = makeMs;
}

int TWebForm::loadTimeout() { return g_loadTimeout; }
int TWebForm::makeTimeout() { return g_makeTimeout; }

TWebForm::TWebForm(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("WebForm"));
    m_loadTimer.setSingleShot(true);
    m_makeTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &TWebForm::loadTimedOut);
    connect(&m_makeTimer, &QTimer::timeout, this, &TWebForm::makeTimedOut);
}

TWebForm::~TWebForm()
{
    dropPage();
    if (WebForm == this)
        WebForm = nullptr;
}

void TWebForm::createPage()
{
    // An off-the-record profile of its own: a fresh renderer, no disk cache and
    // no cookies shared with the home page.
    m_profile = new QWebEngineProfile(this);
    // The engine's own clean-up at exit is registered with its first profile;
    // ours comes later, so it runs first and releases the page ahead of it.
    static bool releaseRegistered = false;
    if (!releaseRegistered) {
        releaseRegistered = true;
        qAddPostRoutine(&TWebForm::releaseAtExit);
    }
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_page = new TemplatePage(m_profile, this);
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // loadFinished reports the top-level document only; frames never start an exchange.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        WebBrowserDocumentComplete(m_serial, ok);
    });
}

void TWebForm::releaseAtExit()
{
    if (WebForm)
        WebForm->dropPage();
}

void TWebForm::dropPage()
{
    // The page goes before its profile.
    delete m_page;
    m_page = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

void TWebForm::navigate(const QString &address)
{
    close();
    if (!m_page)
        createPage();
    ++m_serial;
    m_url = toUrl(address);
    static_cast<TemplatePage *>(m_page)->asked = m_url;
    m_waitingLoad = true;
    m_loadTimer.start(g_loadTimeout);
    m_page->load(m_url);
}

void TWebForm::WebBrowserDocumentComplete(quint64 serial, bool ok)
{
    if (!m_waitingLoad || serial != m_serial)
        return;
    m_waitingLoad = false;
    m_loadTimer.stop();
    if (!ok)
        WebBrowserNavigateError(m_url);
    // Continue from the event loop, not from inside the browser's report.
    QTimer::singleShot(0, this, [this, serial, ok] {
        if (serial == m_serial)
            emit documentComplete(ok);
    });
}

void TWebForm::WebBrowserNavigateError(const QUrl &url)
{
    emit navigateError(url.toString(QUrl::RemoveUserInfo));
}

void TWebForm::loadTimedOut()
{
    if (!m_waitingLoad)
        return;
    m_waitingLoad = false;
    const quint64 serial = ++m_serial;
    // A page that hangs is not reused: the next entry gets a new one.
    dropPage();
    WebBrowserNavigateError(m_url);
    QTimer::singleShot(0, this, [this, serial] {
        if (serial == m_serial)
            emit documentComplete(false);
    });
}

QString TWebForm::exchangeScript(const QString &document)
{
    // The document travels as a JSON string literal (inside an array, so it
    // is a complete JSON text), never spliced into the script as code.
    QByteArray literal = QJsonDocument(QJsonArray{document}).toJson(QJsonDocument::Compact);
    const QString arg = QString::fromUtf8(literal);
    return QStringLiteral(
               "(function (args) {"
               "var doc = args[0];"
               "var json = document.getElementById('json');"
               "if (!json) return {ok: false, error: 'no element json'};"
               "json.innerText = doc;"
               "if (typeof window.make !== 'function') return {ok: false, error: 'no function make'};"
               "try { window.make(); } catch (e) { return {ok: false, error: 'make: ' + String(e)}; }"
               "var html = document.getElementById('html');"
               "if (!html) return {ok: false, error: 'no element html'};"
               "var out = html.innerText;"
               "if (typeof out !== 'string') return {ok: false, error: 'no output'};"
               "return {ok: true, text: out};"
               "})(%1)")
        .arg(arg);
}

void TWebForm::Exchange(const QString &document)
{
    if (!m_page) {
        const quint64 serial = ++m_serial;
        QTimer::singleShot(0, this, [this, serial] {
            if (serial == m_serial)
                emit exchangeDone(false, QString(), QStringLiteral("no page"));
        });
        return;
    }
    const quint64 serial = ++m_serial;
    m_waitingMake = true;
    m_makeTimer.start(g_makeTimeout);
    QPointer<TWebForm> self(this);
    m_page->runJavaScript(exchangeScript(document), QWebEngineScript::MainWorld,
                          [self, serial](const QVariant &value) {
        if (!self || serial != self->m_serial || !self->m_waitingMake)
            return;
        self->m_waitingMake = false;
        self->m_makeTimer.stop();
        const QVariantMap m = value.toMap();
        const bool ok = m.value(QStringLiteral("ok")).toBool();
        const QString text = m.value(QStringLiteral("text")).toString();
        QString error = m.value(QStringLiteral("error")).toString();
        if (!ok && error.isEmpty())
            error = QStringLiteral("the exchange gave no result");
        if (ok)
            self->m_result = text;
        QTimer::singleShot(0, self.data(), [self, serial, ok, text, error] {
            if (self && serial == self->m_serial)
                emit self->exchangeDone(ok, text, error);
        });
    });
}

void TWebForm::makeTimedOut()
{
    if (!m_waitingMake)
        return;
    m_waitingMake = false;
    const quint64 serial = ++m_serial;
    // The renderer is stuck in make(): this page is done for.
    dropPage();
    QTimer::singleShot(0, this, [this, serial] {
        if (serial == m_serial)
            emit exchangeDone(false, QString(), QStringLiteral("make did not return in time"));
    });
}

void TWebForm::close()
{
    ++m_serial;
    m_waitingLoad = false;
    m_waitingMake = false;
    m_loadTimer.stop();
    m_makeTimer.stop();
}
