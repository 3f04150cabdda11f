#pragma once

#include "model/ModelLib.h"

#include <QDate>
#include <QString>

// Module documents of the form (11), list (12), view (13), mobile page (14)
// and mobile script (15) entries. May write into the module description
// (the form rule's "onCheck" setting). Throws CoderError when it cannot build.
QString BuildPageDocument(int entry, TModelCode &model, const QDate &date);
