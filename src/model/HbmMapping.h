#pragma once

#include "model/ModelLib.h"

#include <QString>
#include <QStringList>

// The Hibernate mapping reader.
// Mapping files are written back in their own encoding, only where an attribute
// changed and only when their bytes change: once per reading, never when their
// mode bits forbid it (root included), keeping their mode. Entity references must
// name entities declared with their text in the file, within a bound on the
// expanded size. A field read through a many-to-one carries the class of the
// entity it was read from, a short class taken in its mapping's package.
void ReadHbmMapping(const QString &FileName, const QString &Prefix, TModelCode &Model, const QString &Owner);
void ReadModelPrototypes(TModel &Model);
void ReadHbmClassName(const QString &FileName, QString &Name);
QString FindServiceBeanId(const QString &Dir, const QString &EntityName, const QStringList &Files);
QString ShortClassName(const QString &S);
