#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>

// Module documents of the page entries: the form, list and view pages, the
// mobile page and the mobile script. Each throws CoderError when it cannot
// build. The form page and the mobile script may write into the module
// description (the form rule's "onCheck" setting).
QString formPageDocument(TModelCode &model, const QDate &date);
QString listPageDocument(const TModelCode &model, const QDate &date);
QString viewPageDocument(const TModelCode &model, const QDate &date);
QString mobilePageDocument(const TModelCode &model, const QDate &date);
QString mobileScriptDocument(TModelCode &model, const QDate &date);
