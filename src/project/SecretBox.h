#pragma once

#include <QString>

// Protects remembered passwords for history files: each one is sealed with
// libsodium's secretbox under a per-user key that the desktop's secret service
// keeps (QtKeychain). Nothing is ever written in the clear: without a usable
// secret service nothing can be sealed.
namespace SecretBox {

// Whether a history line is in sealed form ("sb1:" + base64 of nonce and box).
bool isSealed(const QString &line);

// Seals text; the key is made and stored on first use. False when the secret
// service cannot be used (reason() says why).
bool seal(const QString &plain, QString &sealed);

// Opens a sealed line. False when there is no key (yet), the secret service
// cannot be used or the line was not sealed with this user's key.
bool Open(const QString &sealed, QString &plain);

// True once the secret service has been found unusable in this run.
bool unavailable();
QString reason();

// Tests: the keychain service the key is stored under; forgets the cached key.
void setServiceName(const QString &name);
// Removes the stored key (tests).
bool deleteKey();

} // namespace SecretBox
