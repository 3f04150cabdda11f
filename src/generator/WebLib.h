#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;

// The invisible browser of the generator: loads one template page at a time
// and runs the exchange with it. No window is shown; the page lives in its own
// off-the-record profile without an HTTP cache, so every page comes fresh from
// the code server. Results are reported through signals, always from the event
// loop, never from inside a browser callback.
class TWebForm : public QObject
{
    Q_OBJECT

public:
    explicit TWebForm(QObject *parent = nullptr);
    ~TWebForm() override;

    // Time-outs for a page that never finishes loading and a make() that never
    // returns; both count as the entry's failure.
    static void setTimeouts(int loadMs, int makeMs);
    static int loadTimeout();
    static int makeTimeout();

    // Starts loading a page address ("\" is taken as "/"). Exactly one
    // documentComplete follows per call, unless close() comes first.
    void navigate(const QString &address);

    // Hands the document to the loaded page, calls make() and reads the
    // output. Exactly one exchangeDone follows, unless close() comes first.
    void Exchange(const QString &document);

    // Stops whatever is under way; pending results are dropped.
    void close();

    // The output of the last exchange.
    QString result() const { return m_result; }

    // The exchange script for a document, with the document as a string literal.
    static QString exchangeScript(const QString &document);

signals:
    // The top-level document of the last navigation has loaded (ok) or failed.
    void documentComplete(bool ok);
    // The navigation to url failed (the log panel line).
    void navigateError(const QString &url);
    // ok: output holds the page's output; else error says why.
    void exchangeDone(bool ok, const QString &output, const QString &error);

private:
    void WebBrowserDocumentComplete(quint64 serial, bool ok);
    void WebBrowserNavigateError(const QUrl &url);
    void createPage();
    void dropPage();
    static void releaseAtExit();
    void loadTimedOut();
    void makeTimedOut();

    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QTimer m_loadTimer;
    QTimer m_makeTimer;
    QUrl m_url;
    // Counts navigations and exchanges; a late report of an older one is dropped.
    quint64 m_serial = 0;
    bool m_waitingLoad = false;
    bool m_waitingMake = false;
    QString m_result = QStringLiteral("result");
};

extern TWebForm *WebForm;
