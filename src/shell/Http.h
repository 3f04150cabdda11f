#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// One HTTP GET into memory over QtNetwork, TLS verified, with a time-out.
// Works on any thread (it runs its own event loop). A failed connection, a
// time-out or an HTTP error status throws CoderError.
namespace Http {

using Progress = std::function<void(qint64 received, qint64 total)>;

QByteArray get(const QString &url, const Progress &progress = {});

// Milliseconds without progress before a request is given up (default 30000).
int timeout();
void setTimeout(int ms);

} // namespace Http
