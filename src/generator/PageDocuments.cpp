#include "generator/PageDocuments.h"

#include "shell/Errors.h"

QString BuildPageDocument(int entry, TModelCode &, const QDate &)
{
    throw CoderError(QStringLiteral("第%1个文件的模块文档尚未实现").arg(entry));
}
