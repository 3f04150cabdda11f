#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>

// Module documents of the Java classes and configuration files (entries
// 0-10). Pure functions of the module description and the date; each throws
// CoderError with the reason when the model cannot be described.
QString DeleteActionDocument(const TModelCode &Model, const QDate &D); // 0
QString SaveActionDocument(const TModelCode &Model, const QDate &D);   // 1
QString ShowActionDocument(const TModelCode &Model, const QDate &D);   // 2
QString PlainClassDocument(const TModelCode &Model, const QDate &D);   // 3, 4, 5, 6
QString ConditionFormDocument(const TModelCode &Model, const QDate &D); // 7
QString FormDocument(const TModelCode &Model, const QDate &D);         // 8
QString SpringDocument(const TModelCode &Model);                       // 9
QString StrutsDocument(const TModelCode &Model);                       // 10

// The document of entry 0-10 by number.
QString BuildJavaDocument(int entry, const TModelCode &Model, const QDate &D);
