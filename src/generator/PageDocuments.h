#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>

// Module documents of the page entries: the form, list and view pages, the
// mobile page and the mobile script. Each throws CoderError when it cannot
// build. The form page and the mobile script may write into the module
// description (the form rule's "onCheck" setting).
QString FormPageDocument(TModelCode &Model, const QDate &Date);
QString ListPageDocument(const TModelCode &Model, const QDate &Date);
QString ViewPageDocument(const TModelCode &Model, const QDate &Date);
QString MobilePageDocument(const TModelCode &Model, const QDate &Date);
QString MobileScriptDocument(TModelCode &Model, const QDate &Date);
