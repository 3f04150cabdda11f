#pragma once

#include <QByteArray>
#include <QString>

// The signatures of a template package (minisign): its list and its archive
// are each signed, and the trusted comment of both names the package and the
// signing run.

// Verifies a minisign detached signature (prehashed "ED" or legacy "Ed") of
// data against the base64 public key line of a minisign.pub, including the
// key id and the signature over the trusted comment, and returns that comment.
// Throws CoderError with the reason when it does not hold.
QByteArray verifyMinisign(const QByteArray &data, const QByteArray &signatureFile, const QString &publicKey);
// The same for a file, read piece by piece (the legacy form only for small files).
QByteArray verifyMinisignFile(const QString &path, const QByteArray &signatureFile, const QString &publicKey);

// A package is signed for its name: both trusted comments begin with it (the
// name alone or followed by a blank) and are the same, as one signing run
// makes them. Throws CoderError with the reason otherwise.
void checkSignedFor(const QString &pakName, const QByteArray &listComment, const QByteArray &archiveComment);

// What follows the package's name in its trusted comment ("2026-12-01" of
// "baseweb 2026-12-01"); empty for the name alone.
QString signingStamp(const QString &pakName, const QByteArray &comment);

// Orders signing stamps as a reader would: runs of ASCII digits by their
// value, the rest as text by code unit, other digits (fullwidth, Arabic-Indic)
// included ("1.10" after "1.9"); an empty stamp comes first.
int compareSigningStamps(const QString &a, const QString &b);

// The config.ini key ([server]) that remembers the newest signing applied of a
// package, so an older signed package cannot be served again.
QString appliedSigningKey(const QString &pakName);
