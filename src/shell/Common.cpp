#include "shell/Common.h"

#include "shell/Errors.h"

namespace {
[[noreturn]] void NotBuilt(const char *name)
{
    throw CoderError(QStringLiteral("not built yet: ") + QLatin1String(name));
}
} // namespace

QString EncodeText(const QString &) { NotBuilt("EncodeText"); }
QStringList LoadServerList(const QString &, const QString &) { NotBuilt("LoadServerList"); }
void LoadComboItems(QComboBox *, const QString &) { NotBuilt("LoadComboItems"); }
void LoadListItems(QListWidget *, const QString &) { NotBuilt("LoadListItems"); }
QStringList ListFiles(const QString &, const QString &) { NotBuilt("ListFiles"); }
void ReplaceInFile(const QString &, const QString &, const QString &) { NotBuilt("ReplaceInFile"); }
bool CopyFiles(const QString &, const QString &) { NotBuilt("CopyFiles"); }
bool CheckWebProject(const QString &, QString &) { NotBuilt("CheckWebProject"); }
bool CheckMobileProject(const QString &, QString &) { NotBuilt("CheckMobileProject"); }
StringArray SplitString(const QString &, const QString &) { NotBuilt("SplitString"); }
QString BoolText(bool B) { return B ? QStringLiteral("true") : QStringLiteral("false"); }
void ReadHbmMapping(const QString &, const QString &, TModelCode &, const QString &) { NotBuilt("ReadHbmMapping"); }
void ReadModelPrototypes(TModel &) { NotBuilt("ReadModelPrototypes"); }
void ReadHbmClassName(const QString &, QString &) { NotBuilt("ReadHbmClassName"); }
QString FindServiceBeanId(const QString &, const QString &, const QStringList &) { NotBuilt("FindServiceBeanId"); }
QString ShortClassName(const QString &) { NotBuilt("ShortClassName"); }
