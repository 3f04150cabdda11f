#include "wizard/PageChecks.h"

#include "core/Common.h"
#include "model/HbmMapping.h"
#include "wizard/ValidationText.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace {

const QString dateBox = QStringLiteral("时间控件文本框");
const QString hidden = QStringLiteral("隐藏域");

QString dateType() { return QStringLiteral("时间控件文本框"); }

// A strategy is written as attribute "=" value.
bool badStrategy(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('='));
}

// Reads the module's mapping file and lists the project's entities that
// have a service bean.
void rebuildModule(TModelCode &model)
{
    const QStringList hbms = ListFiles(model.HibernatePath, QStringLiteral("*.hbm.xml"));
    ReadHbmMapping(QString(), QString(), model, QString());
    model.SpringFiles = ListFiles(model.SpringPath, QStringLiteral("*.xml"));
    for (const QString &name : hbms) {
        auto entity = std::make_shared<TModel>();
        const int hbm = name.indexOf(QLatin1String(".hbm"));
        entity->Name = hbm < 0 ? name : name.left(hbm);
        entity->JavaFile = entity->Name + QStringLiteral(".java");
        entity->HbmFile = model.HibernatePath + name;
        ReadHbmClassName(entity->HbmFile, entity->ClassName);
        entity->ServiceBeanId = FindServiceBeanId(model.SpringPath, entity->Name, model.SpringFiles);
        if (entity->ServiceBeanId.isEmpty())
            continue;
        ReadModelPrototypes(*entity);
        model.Models.Put(ShortClassName(entity->ClassName), entity);
    }
}

void advance(TModelCode *model, const TPrototypeUse &item)
{
    if (item.FetchMode == FetchDynamic)
        model->ServiceAdvance.Put(item.Service->Service + QLatin1Char('_') + item.Service->KeyField, item.Service);
}

// A width: decimal digits with an optional sign. 1: not a number, 2: out of 0..100.
int widthFault(const QString &text, int &width)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(text).hasMatch())
        return 1;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 0 || value > 100)
        return 2; // a number too long to read is far above 100
    width = int(value);
    return 0;
}

QString shortField(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

QString rowText(int row) { return QString::number(row); }

QString viewRow(int r) { return QStringLiteral("查看页面第") + QString::number(r); }
QString fjRow(int r) { return QStringLiteral("附件第") + QString::number(r); }

bool badPart(const QString &text)
{
    return text.trimmed().isEmpty() || text.contains(QLatin1String(".."));
}

} // namespace

// ---- Page 1 ---------------------------------------------------------------------

bool checkBasicPage(TModelCode &model, const BasicPageInput &page, QString &msg,
                    const std::function<void()> &remember, const std::function<void()> &moduleChanged)
{
    if (page.ModelName.isEmpty()) {
        msg = QStringLiteral("请选择实体类！");
        return false;
    }
    if (page.Author.isEmpty()) {
        msg = QStringLiteral("请输入作者！");
        return false;
    }
    if (page.Company.isEmpty()) {
        msg = QStringLiteral("请输入公司！");
        return false;
    }
    if (badStrategy(page.OneToMany)) {
        msg = QStringLiteral("OneToMany格式错误！");
        return false;
    }
    if (badStrategy(page.ManyToOne)) {
        msg = QStringLiteral("ManyToOne格式错误！");
        return false;
    }
    if (remember)
        remember();

    if (page.ModelPath != model.ModelPath) {
        if (moduleChanged)
            moduleChanged();
        model.Clear();
        model.ProjectPath = page.ProjectPath;
        model.ModelPath = page.ModelPath;
        model.ModelPack = page.ModelPack;
        model.ModelJava = page.ModelJava;
        model.ModelName = page.ModelName;
        model.HibernateFileName = page.HibernateFileName;
        model.ModelCNName = page.ModelCNName;
        model.Author = page.Author;
        model.Company = page.Company;
        model.ChangeHibernate = page.ChangeHibernate;
        model.Dynamic = page.Dynamic;
        model.OneToMany = page.OneToMany;
        model.ManyToOne = page.ManyToOne;
        model.HibernatePath = page.HibernatePath;
        model.ModelLargeName = page.ModelLargeName;
        model.SpringPath = page.SpringPath;
        try {
            rebuildModule(model);
        } catch (...) {
            // A half-read module must not pass as read: the next check reads again.
            model.ModelPath.clear();
            throw;
        }
    }

    if (page.Mobile) {
        if (page.MobilePath.isEmpty()) {
            msg = QStringLiteral("请选择移动应用目录！");
            return false;
        }
        QString why;
        if (!CheckMobileProject(page.MobilePath, why)) {
            msg = why;
            return false;
        }
        model.Mobile = true;
        model.MobilePath = page.MobilePath;
    } else {
        model.Mobile = false;
    }
    return true;
}

// ---- Page 2 ---------------------------------------------------------------------

bool checkListPage(TModelCode &model, const ListPageInput &page, const FetchArrays &listFetch,
                   const FetchArrays &condFetch, QString &msg, const std::function<void(int)> &listRowReached,
                   const PageQuestion &confirm)
{
    if (model.Mobile && page.MobileTitle.isEmpty()) {
        msg = QStringLiteral("没有选择移动列表页面显示字段！");
        return false;
    }
    if (page.listRows.isEmpty()) {
        msg = QStringLiteral("列表页面至少要有一个显示的内容！");
        return false;
    }
    if (page.ShowAsTree && (page.TreeParentField.isEmpty() || page.TreeNodeField.isEmpty())) {
        msg = QStringLiteral("显示为树时必须指定父ID和树形节点！");
        return false;
    }

    TListTypes lists;
    TConditionTypes conditions;
    TConditionTypes queryConditions;

    for (int r = 1; r <= page.listRows.size(); ++r) {
        const QStringList &cells = page.listRows.at(r - 1);
        const auto cell = [&cells](int c) { return c < cells.size() ? cells.at(c) : QString(); };
        const QString prefix = QStringLiteral("列表页面第") + QString::number(r);
        if (listRowReached)
            listRowReached(r);
        auto item = std::make_shared<TListType>();
        item->Order = cell(0).toInt();
        item->Sortable = cell(3) == QStringLiteral("是");
        switch (widthFault(cell(4), item->Width)) {
        case 1: msg = prefix + QStringLiteral("行宽度必须为数字！"); return false;
        case 2: msg = prefix + QStringLiteral("行宽度必须在100和0之间的整数！"); return false;
        default: break;
        }
        item->Field = cell(2);
        if (item->Field.isEmpty()) {
            msg = prefix + QStringLiteral("行对应字段没有定义！");
            return false;
        }
        item->Description = cell(1);
        if (item->Description.isEmpty()) {
            msg = prefix + QStringLiteral("行列表标题不能为空！");
            return false;
        }
        item->Prototype = model.Prototypes.Get(item->Field);
        listFetch.give(r, *item);
        const QString fault = fetchDefinitionFault(*item, false);
        if (!fault.isEmpty()) {
            msg = prefix + fault;
            return false;
        }
        advance(&model, *item);
        lists.Put(item->Field, item);
    }

    if (page.conditionRows.isEmpty()
        && !(confirm && confirm(QStringLiteral("没有一个查询条件，是否继续？")))) {
        msg.clear();
        return false;
    }

    for (int r = 1; r <= page.conditionRows.size(); ++r) {
        const QStringList &cells = page.conditionRows.at(r - 1);
        const auto cell = [&cells](int c) { return c < cells.size() ? cells.at(c) : QString(); };
        const QString prefix = QStringLiteral("查询条件第") + QString::number(r);
        auto item = std::make_shared<TConditionType>();
        item->Field = cell(2);
        if (item->Field.isEmpty()) {
            msg = prefix + QStringLiteral("行对应字段没有定义！");
            return false;
        }
        item->HqlAlias = cell(3);
        if (item->HqlAlias.isEmpty()) {
            msg = prefix + QStringLiteral("行对应字段的别名没有定义！");
            return false;
        }
        item->ShowType = cell(5);
        if (item->ShowType.isEmpty()) {
            msg = prefix + QStringLiteral("行显示方式没有定义！");
            return false;
        }
        item->Description = cell(1);
        if (item->Description.isEmpty() && item->ShowType != hidden) {
            msg = prefix + QStringLiteral("行描述没有定义！");
            return false;
        }
        item->Order = cell(0).toInt();
        item->Operator = cell(4);
        if (item->Operator.isEmpty()) {
            msg = prefix + QStringLiteral("行对比关系没有定义！");
            return false;
        }
        item->Prototype = model.Prototypes.Get(item->Field);
        if (item->ShowType == dateBox) {
            item->DateFormat = cell(6);
            if (item->DateFormat.isEmpty()) {
                msg = prefix + QStringLiteral("行时间控件格式没有定义！");
                return false;
            }
        } else if (fetchesData(item->ShowType)) {
            condFetch.give(r, *item);
            const QString fault = fetchDefinitionFault(*item, true);
            if (!fault.isEmpty()) {
                msg = prefix + fault;
                return false;
            }
        }
        advance(&model, *item);
        conditions.Put(item->Field, item);
        queryConditions.Put(item->Field, item);
    }

    model.ConditionTypes = conditions;
    model.ListTypes = lists;
    model.QueryConditionTypes = queryConditions;
    model.ShowAsTree = page.ShowAsTree;
    model.TreeParentField = page.TreeParentField;
    model.TreeNodeField = page.TreeNodeField;
    model.CheckBox = page.CheckBox;
    model.RowNumbers = page.RowNumbers;
    model.ShowExport = page.ShowExport;
    if (model.Mobile)
        model.MobileTitle = page.MobileTitle;
    return true;
}

// ---- Page 3 ---------------------------------------------------------------------

bool checkFormPage(TModelCode &model, const FormPageInput &page, const FormRowArrays &arrays,
                   QString &msg, int &lastRow, const PageQuestion &confirm)
{
    lastRow = 0;
    if (page.showRightMessage && page.rightMessage.isEmpty()
        && !confirm(QStringLiteral("显示正确消息，但没有输入正确消息内容，将使用默认消息：“输入正确”，是否继续？")))
        return false;
    if (page.showTeachMessage && page.teachMessage.isEmpty()
        && !confirm(QStringLiteral("显示提示消息，但没有输入提示消息内容，将使用默认消息：“请输入xxx”，是否继续？")))
        return false;
    if (page.onCheck.isEmpty()) {
        msg = QStringLiteral("check事件没有定义！");
        return false;
    }
    if (page.Events.isEmpty()
        && !confirm(QStringLiteral("没有定义事件，页面中只能通过xxx.check()的方式验证，是否继续？")))
        return false;
    if (page.rows.isEmpty()) {
        msg = QStringLiteral("至少要有一个表单内容！");
        return false;
    }

    TFormTypes fields;
    // Row and full field name behind each key, to tell a repeated row from a clash.
    QHash<QString, QPair<int, QString>> takenBy;
    bool hasId = false;
    for (int r = 1; r <= page.rows.size(); ++r) {
        lastRow = r;
        const QStringList &cells = page.rows.at(r - 1);
        const auto cell = [&cells](int c) { return c < cells.size() ? cells.at(c) : QString(); };
        const int i = r - 1;
        if (i >= arrays.formChecks.Count()) // the arrays keep one element per row
            break;
        auto item = std::make_shared<TFormType>();
        item->Order = cell(0).toInt();
        item->Field = cell(2);
        if (item->Field.isEmpty()) {
            msg = QStringLiteral("第") + rowText(r) + QStringLiteral("行对应字段没有定义！");
            return false;
        }
        const QString fullField = item->Field;
        item->Prototype = model.Prototypes.Get(item->Field);
        // Only the module's own id is its primary key; a linked entity's id is not.
        if (item->Prototype && item->Prototype->Kind == QLatin1String("id") && item->Prototype->Own)
            hasId = true;
        if (!item->Prototype || !item->Prototype->Own)
            item->Field = shortField(item->Field);
        item->ShowType = cell(3);
        if (item->ShowType.isEmpty()) {
            msg = QStringLiteral("第") + rowText(r) + QStringLiteral("行显示方式没有定义！");
            return false;
        }
        item->Description = cell(1);
        if (item->Description.isEmpty() && item->ShowType != QStringLiteral("隐藏域")) {
            msg = QStringLiteral("第") + rowText(r) + QStringLiteral("行字段描述没有定义！");
            return false;
        }
        item->DateFormat = cell(4);
        if (item->ShowType == dateType() && item->DateFormat.isEmpty()) {
            msg = QStringLiteral("第") + rowText(r) + QStringLiteral("行显示方式为时间控件，但没有定义时间格式！");
            return false;
        }
        const CheckRulePtr &check = arrays.formChecks[i];
        if (check->NeedCheck) {
            if (check->Settings.Get(QStringLiteral("realName")).isEmpty()) {
                msg = item->Field + QStringLiteral("验证规则中没有定义正式名称！");
                return false;
            }
            if (check->Rules.isEmpty()) {
                msg = item->Field + QStringLiteral("没有一个验证规则！");
                return false;
            }
            // a validated row shares its whole validation data with the item
            item->Rule = check;
        } else {
            item->Rule->NeedCheck = false;
            item->Rule->Events = check->Events;
        }
        if (fetchesData(item->ShowType)) {
            arrays.fetch.give(r, *item);
            const QString fault = fetchDefinitionFault(*item, true);
            if (!fault.isEmpty()) {
                msg = QStringLiteral("第") + rowText(r) + fault;
                return false;
            }
        }
        // The same field twice is one item; two fields on one key (dept.id beside id) would
        // silently replace one of them in the generated form.
        const QString key = item->Field.toLower();
        const auto taken = takenBy.constFind(key);
        if (taken != takenBy.constEnd() && taken->second.compare(fullField, Qt::CaseInsensitive) != 0) {
            msg = QStringLiteral("第") + rowText(taken->first) + QStringLiteral("行对应字段") + taken->second
                  + QStringLiteral("与第") + rowText(r) + QStringLiteral("行对应字段") + fullField
                  + QStringLiteral("在表单中同名（") + item->Field + QStringLiteral("）！");
            return false;
        }
        if (taken == takenBy.constEnd())
            takenBy.insert(key, {r, fullField});
        fields.Put(item->Field, item);
    }
    if (!hasId) {
        msg = QStringLiteral("没有主键？");
        return false;
    }

    model.FormTypes = fields;
    model.FormRule.Clear();
    writePageSettings(model.FormRule.Settings, page.teachMessage, page.rightMessage, page.showTeachMessage,
                      page.showRightMessage, page.onCheck);
    model.FormRule.Events = page.Events;
    return true;
}

// ---- Page 4 ---------------------------------------------------------------------

bool readAttachmentCount(const QString &text, int &value)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
        if (n > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        n = -n;
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        return false;
    value = int(n);
    return true;
}

bool buildViewTypes(const TModelCode &model, const QList<QStringList> &rows, FetchArrays &arrays,
                    TViewTypes &views, QString &msg, int &lastRow)
{
    lastRow = 0;
    for (int r = 1; r <= rows.size() && r <= arrays.FetchModes.Count(); ++r) {
        lastRow = r;
        const QStringList &cells = rows.at(r - 1);
        const auto cell = [&cells](int c) { return c < cells.size() ? cells.at(c) : QString(); };
        auto view = std::make_shared<TViewType>();
        view->Order = cell(0).toInt();
        view->Field = cell(2);
        view->Description = cell(1);
        view->Prototype = model.Prototypes.Get(view->Field);
        arrays.give(r, *view);
        if (view->Field.isEmpty()) {
            msg = viewRow(r) + QStringLiteral("行对应字段没有定义！");
            return false;
        }
        if (view->Description.isEmpty()) {
            msg = viewRow(r) + QStringLiteral("行列表标题不能为空！");
            return false;
        }
        const QString fault = fetchDefinitionFault(*view, false);
        if (!fault.isEmpty()) {
            msg = viewRow(r) + fault;
            return false;
        }
        views.Put(view->Field, view);
    }
    return true;
}

bool buildAttachments(const QList<QStringList> &rows, TFJS &fjs, QString &msg)
{
    TFJS built;
    for (int r = 1; r <= rows.size(); ++r) {
        const QStringList &cells = rows.at(r - 1);
        const auto cell = [&cells](int c) { return c < cells.size() ? cells.at(c) : QString(); };
        TFj fj;
        fj.Prefix = cell(1);
        fj.Suffix = cell(2);
        fj.FileType = cell(3);
        fj.ShowAsImg = cell(5) == QStringLiteral("是") ? QStringLiteral("1") : QStringLiteral("0");
        fj.Path = cell(6);
        fj.Description = cell(7);
        if (fj.FileType.isEmpty()) {
            msg = fjRow(r) + QStringLiteral("行类型不能为空！");
            return false;
        }
        if (!readAttachmentCount(cell(4), fj.MaxCount)) {
            msg = fjRow(r) + QStringLiteral("行最多个数必须为数字！");
            return false;
        }
        if (fj.Description.isEmpty()) {
            msg = fjRow(r) + QStringLiteral("行描述不能为空！");
            return false;
        }
        built << fj;
    }
    fjs = built;
    return true;
}

bool checkOtherPage(TModelCode &model, const OtherPageInput &page, FetchArrays &arrays, QString &msg,
                    int &lastRow)
{
    lastRow = 0;
    if (page.viewRows.isEmpty()) {
        msg = QStringLiteral("至少要有一个查看内容！");
        return false;
    }
    TViewTypes views;
    if (!buildViewTypes(model, page.viewRows, arrays, views, msg, lastRow))
        return false;
    model.ViewTypes = views;
    return buildAttachments(page.attachmentRows, model.Fjs, msg);
}

// ---- Before the generator -------------------------------------------------------

bool checkGenerateTargets(const TModelCode &model, QString &msg)
{
    const bool bad = badPart(model.ProjectPath) || badPart(model.ModelPath)
        || badPart(model.ModelName) || badPart(model.ModelLargeName) || badPart(model.ModelPack);
    if (!bad) {
        const QString project = QDir::cleanPath(QDir(model.ProjectPath).absolutePath());
        const QString module = QDir::cleanPath(QDir(model.ModelPath).absolutePath());
        if (module.startsWith(project + QLatin1Char('/')))
            return true;
    }
    msg = QStringLiteral("模块名称、路径或包名为空或含有“..”，或模块路径不在项目目录中，不能生成！");
    return false;
}
