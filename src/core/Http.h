#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// One HTTP GET over QtNetwork, TLS verified, with time-outs. Works on any
// thread (it runs its own event loop); on the user-interface thread the window
// keeps handling input meanwhile, and the program's end cancels the request.
// A failed connection, a time-out, a transfer that stalls, a final status
// outside 2xx, a connection closed before the announced length, a body above
// its limit or a redirect to another host throws CoderError. No text of an error
// carries the user information of an address.
namespace Http {

using Progress = std::function<void(qint64 received, qint64 total)>;

// The largest body held in memory by get() unless the caller says otherwise.
constexpr qint64 kMemoryLimit = qint64(64) * 1024 * 1024;

QByteArray get(const QString &url, const Progress &progress = {}, qint64 maxBytes = kMemoryLimit);

// Streams the body into the file at path (created or truncated); at most
// maxBytes are accepted.
void download(const QString &url, const QString &path, const Progress &progress, qint64 maxBytes);

// Milliseconds without progress before a request is given up (default 30000).
int timeout();
void setTimeout(int ms);

// Milliseconds a request on the user-interface thread may take in all, so a
// server that trickles cannot hold the window's work (default 60000).
int deadline();
void setDeadline(int ms);

// A request that receives fewer than stallBytes() in one stall window of
// stallWindow() milliseconds (window after window from its start) is given up,
// on any thread (default: 16 KB a minute).
int stallWindow();
qint64 stallBytes();
void setStall(int windowMs, qint64 bytes);

// Whether a redirect from one address to another may be followed for a
// request made of asked: only on asked's host, and never from https to http.
bool redirectAllowed(const QUrl &from, const QUrl &to, const QUrl &asked);

// The address as it may be shown or logged: without user name and password.
QString shown(const QString &url);

} // namespace Http
