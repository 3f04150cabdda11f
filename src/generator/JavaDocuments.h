#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>

// Module documents of the Java classes and configuration files. Pure
// functions of the module description and the date; each throws CoderError
// with the reason when the model cannot be described.
QString DeleteActionDocument(const TModelCode &Model, const QDate &D);
QString SaveActionDocument(const TModelCode &Model, const QDate &D);
QString ShowActionDocument(const TModelCode &Model, const QDate &D);
// The DAO, its implementation, the service and its implementation.
QString PlainClassDocument(const TModelCode &Model, const QDate &D);
QString ConditionFormDocument(const TModelCode &Model, const QDate &D);
QString FormDocument(const TModelCode &Model, const QDate &D);
QString SpringDocument(const TModelCode &Model);
QString StrutsDocument(const TModelCode &Model);
