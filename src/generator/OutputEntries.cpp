#include "generator/OutputEntries.h"

#include "generator/JavaDocuments.h"
#include "generator/PageDocuments.h"
#include "core/Errors.h"
#include "core/ProgramDir.h"

namespace OutputEntries {

namespace {

// The Java documents take the model read-only; some take no date.
template <QString (*Build)(const TModelCode &, const QDate &)>
QString Dated(TModelCode &M, const QDate &D)
{
    return Build(M, D);
}

template <QString (*Build)(const TModelCode &)>
QString Undated(TModelCode &M, const QDate &)
{
    return Build(M);
}

// Mobile-only rows come last: the window lists a prefix of the table.
const Entry Table[] = {
    {Root::Module, "/action/", "%LDeleteAction.java", "/action/", "\\src\\action\\deleteAction.html", false,
     &Dated<DeleteActionDocument>},
    {Root::Module, "/action/", "%LSaveAction.java", "/action/", "\\src\\action\\saveAction.html", false,
     &Dated<SaveActionDocument>},
    {Root::Module, "/action/", "%LShowAction.java", "/action/", "\\src\\action\\showAction.html", false,
     &Dated<ShowActionDocument>},
    {Root::Module, "/dao/", "%LDAO.java", "/dao/", "\\src\\dao\\dao.html", false, &Dated<PlainClassDocument>},
    {Root::Module, "/dao/hibernateImpl/", "%LDAOImpl.java", "/dao/hibernateImpl/", "\\src\\dao\\daoimpl.html", false,
     &Dated<PlainClassDocument>},
    {Root::Module, "/service/", "%LService.java", "/service/", "\\src\\service\\service.html", false,
     &Dated<PlainClassDocument>},
    {Root::Module, "/service/", "%LServiceImpl.java", "/service/", "\\src\\service\\serviceimpl.html", false,
     &Dated<PlainClassDocument>},
    {Root::Module, "/form/", "%LConditionForm.java", "/form/", "\\src\\form\\conditionForm.html", false,
     &Dated<ConditionFormDocument>},
    {Root::Module, "/form/", "%LForm.java", "/form/", "\\src\\form\\form.html", false, &Dated<FormDocument>},
    {Root::Project, "/src/springconfig/", "applicationContext-%N.xml", "/springconfig/", "\\springconfig\\spring.html",
     false, &Undated<SpringDocument>},
    {Root::Project, "/WebRoot/WEB-INF/strutsconfig/", "struts-config-%N.xml", "/strutsconfig/",
     "\\strutsconfig\\struts.html", false, &Undated<StrutsDocument>},
    {Root::Project, "/WebRoot/pages/%N/", "%Nform.jsp", "/pages/%N/", "\\pages\\form.html", false, &FormPageDocument},
    {Root::Project, "/WebRoot/pages/%N/", "%Nlist.jsp", "/pages/%N/", "\\pages\\list.html", false,
     &Dated<ListPageDocument>},
    {Root::Project, "/WebRoot/pages/%N/", "%Nview.jsp", "/pages/%N/", "\\pages\\view.html", false,
     &Dated<ViewPageDocument>},
    {Root::Mobile, "/assets/www/pages/", "%N.html", "/mobile/", "\\mobile\\o.html", true, &Dated<MobilePageDocument>},
    {Root::Mobile, "/assets/www/resource/apps/", "%N.js", "/mobile/", "\\mobile\\o.js.html", true,
     &MobileScriptDocument},
};
static_assert(sizeof(Table) / sizeof(Table[0]) == Count, "one row per entry");

// The pattern with "%L" and "%N" replaced in one pass, so a name holding
// "%N" stays as it is.
QString Expand(const char *pattern, const TModelCode &M)
{
    const QString p = QString::fromLatin1(pattern);
    QString r;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p.at(i) == QLatin1Char('%') && i + 1 < p.size()) {
            if (p.at(i + 1) == QLatin1Char('L')) {
                r += M.ModelLargeName;
                ++i;
                continue;
            }
            if (p.at(i + 1) == QLatin1Char('N')) {
                r += M.ModelName;
                ++i;
                continue;
            }
        }
        r += p.at(i);
    }
    return r;
}

const QString &RootPath(const TModelCode &M, Root root)
{
    switch (root) {
    case Root::Project: return M.ProjectPath;
    case Root::Mobile: return M.MobilePath;
    case Root::Module: break;
    }
    return M.ModelPath;
}

} // namespace

const Entry *Find(int entry)
{
    return entry >= 0 && entry < Count ? &Table[entry] : nullptr;
}

int ListedCount(const TModelCode &M)
{
    int n = 0;
    while (n < Count && (M.Mobile || !Table[n].mobileOnly))
        ++n;
    return n;
}

QString TargetPath(const TModelCode &M, int entry)
{
    const Entry *e = Find(entry);
    return e ? RootPath(M, e->root) + Expand(e->folder, M) + Expand(e->name, M) : QString();
}

QString RelativePath(const TModelCode &M, int entry)
{
    const Entry *e = Find(entry);
    return e ? Expand(e->backupFolder, M) + Expand(e->name, M) : QString();
}

QString PagePath(int entry)
{
    const Entry *e = Find(entry);
    return e ? QString::fromLatin1(e->page) : QString();
}

QString BackupFolder(const TModelCode &M)
{
    return ProgramFile(QStringLiteral("bak/")) + M.ModelName;
}

QString TemplateFolder(int version)
{
    return version == 0 ? QStringLiteral("\\template") : QStringLiteral("\\template09x");
}

} // namespace OutputEntries

QString BuildModuleDocument(int entry, TModelCode &model, const QDate &date)
{
    const OutputEntries::Entry *e = OutputEntries::Find(entry);
    if (!e)
        throw CoderError(QStringLiteral("没有第%1项的文档").arg(entry));
    return e->document(model, date);
}

QString BuildPageDocument(int entry, TModelCode &model, const QDate &date)
{
    if (entry < OutputEntries::FormPage || entry > OutputEntries::MobileScript)
        throw CoderError(QStringLiteral("第%1个文件不是页面文件").arg(entry));
    return BuildModuleDocument(entry, model, date);
}
