#include "generator/OutputEntries.h"

#include "generator/JavaDocuments.h"
#include "generator/PageDocuments.h"
#include "core/Errors.h"
#include "core/ProgramDir.h"

namespace OutputEntries {

namespace {

// The Java documents take the model read-only; some take no date.
template <QString (*build)(const TModelCode &, const QDate &)>
QString dated(TModelCode &M, const QDate &D)
{
    return build(M, D);
}

template <QString (*build)(const TModelCode &)>
QString undated(TModelCode &M, const QDate &)
{
    return build(M);
}

// Mobile-only rows come last: the window lists a prefix of the table.
const Entry table[] = {
    {Root::Module, "/action/", "%LDeleteAction.java", "/action/", "\\src\\action\\deleteAction.html", false,
     &dated<deleteActionDocument>},
    {Root::Module, "/action/", "%LSaveAction.java", "/action/", "\\src\\action\\saveAction.html", false,
     &dated<saveActionDocument>},
    {Root::Module, "/action/", "%LShowAction.java", "/action/", "\\src\\action\\showAction.html", false,
     &dated<showActionDocument>},
    {Root::Module, "/dao/", "%LDAO.java", "/dao/", "\\src\\dao\\dao.html", false, &dated<plainClassDocument>},
    {Root::Module, "/dao/hibernateImpl/", "%LDAOImpl.java", "/dao/hibernateImpl/", "\\src\\dao\\daoimpl.html", false,
     &dated<plainClassDocument>},
    {Root::Module, "/service/", "%LService.java", "/service/", "\\src\\service\\service.html", false,
     &dated<plainClassDocument>},
    {Root::Module, "/service/", "%LServiceImpl.java", "/service/", "\\src\\service\\serviceimpl.html", false,
     &dated<plainClassDocument>},
    {Root::Module, "/form/", "%LConditionForm.java", "/form/", "\\src\\form\\conditionForm.html", false,
     &dated<conditionFormDocument>},
    {Root::Module, "/form/", "%LForm.java", "/form/", "\\src\\form\\form.html", false, &dated<formDocument>},
    {Root::Project, "/src/springconfig/", "applicationContext-%N.xml", "/springconfig/", "\\springconfig\\spring.html",
     false, &undated<springDocument>},
    {Root::Project, "/WebRoot/WEB-INF/strutsconfig/", "struts-config-%N.xml", "/strutsconfig/",
     "\\strutsconfig\\struts.html", false, &undated<strutsDocument>},
    {Root::Project, "/WebRoot/pages/%N/", "%Nform.jsp", "/pages/%N/", "\\pages\\form.html", false, &formPageDocument},
    {Root::Project, "/WebRoot/pages/%N/", "%Nlist.jsp", "/pages/%N/", "\\pages\\list.html", false,
     &dated<listPageDocument>},
    {Root::Project, "/WebRoot/pages/%N/", "%Nview.jsp", "/pages/%N/", "\\pages\\view.html", false,
     &dated<viewPageDocument>},
    {Root::Mobile, "/assets/www/pages/", "%N.html", "/mobile/", "\\mobile\\o.html", true, &dated<mobilePageDocument>},
    {Root::Mobile, "/assets/www/resource/apps/", "%N.js", "/mobile/", "\\mobile\\o.js.html", true,
     &mobileScriptDocument},
};
static_assert(sizeof(table) / sizeof(table[0]) == Count, "one row per entry");

// The pattern with "%L" and "%N" replaced in one pass, so a name holding
// "%N" stays as it is.
QString expand(const char *pattern, const TModelCode &M)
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

const QString &rootPath(const TModelCode &M, Root root)
{
    switch (root) {
    case Root::Project: return M.ProjectPath;
    case Root::Mobile: return M.MobilePath;
    case Root::Module: break;
    }
    return M.ModelPath;
}

} // namespace

const Entry *find(int entry)
{
    return entry >= 0 && entry < Count ? &table[entry] : nullptr;
}

int listedCount(const TModelCode &M)
{
    int n = 0;
    while (n < Count && (M.Mobile || !table[n].mobileOnly))
        ++n;
    return n;
}

QString targetPath(const TModelCode &M, int entry)
{
    const Entry *e = find(entry);
    return e ? rootPath(M, e->root) + expand(e->folder, M) + expand(e->name, M) : QString();
}

QString relativePath(const TModelCode &M, int entry)
{
    const Entry *e = find(entry);
    return e ? expand(e->backupFolder, M) + expand(e->name, M) : QString();
}

QString pagePath(int entry)
{
    const Entry *e = find(entry);
    return e ? QString::fromLatin1(e->page) : QString();
}

QString backupFolder(const TModelCode &M)
{
    return programFile(QStringLiteral("bak/")) + M.ModelName;
}

QString templateFolder(int version)
{
    return version == 0 ? QStringLiteral("\\template") : QStringLiteral("\\template09x");
}

} // namespace OutputEntries

QString buildModuleDocument(int entry, TModelCode &model, const QDate &date)
{
    const OutputEntries::Entry *e = OutputEntries::find(entry);
    if (!e)
        throw CoderError(QStringLiteral("没有第%1项的文档").arg(entry));
    return e->document(model, date);
}

QString buildPageDocument(int entry, TModelCode &model, const QDate &date)
{
    if (entry < OutputEntries::FormPage || entry > OutputEntries::MobileScript)
        throw CoderError(QStringLiteral("第%1个文件不是页面文件").arg(entry));
    return buildModuleDocument(entry, model, date);
}
