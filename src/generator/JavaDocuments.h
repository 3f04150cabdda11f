#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>

// Module documents of the Java classes and configuration files. Pure
// functions of the module description and the date; each throws CoderError
// with the reason when the model cannot be described.
QString deleteActionDocument(const TModelCode &model, const QDate &D);
QString saveActionDocument(const TModelCode &model, const QDate &D);
QString showActionDocument(const TModelCode &model, const QDate &D);
// The DAO, its implementation, the service and its implementation.
QString plainClassDocument(const TModelCode &model, const QDate &D);
QString conditionFormDocument(const TModelCode &model, const QDate &D);
QString formDocument(const TModelCode &model, const QDate &D);
QString springDocument(const TModelCode &model);
QString strutsDocument(const TModelCode &model);
