#pragma once

#include <QString>

class QDomDocument;

// Fetches CoderPath + "/res/" + name and reads it as XML in the encoding it
// declares; throws CoderError when it cannot be fetched or read.
QDomDocument loadServerXml(const QString &name);
