#include "wizard/RulesUnit.h"

#include "core/Common.h"
#include "core/Dialogs.h"
#include "core/Errors.h"
#include "core/FirstUse.h"
#include "core/SafeCall.h"
#include "core/Addresses.h"
#include "wizard/CompareUnit.h"
#include "wizard/DialogKit.h"
#include "wizard/ServerXml.h"
#include "wizard/TypesUnit.h"
#include "wizard/ValidationText.h"
#include "wizard/WizardWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

QStringList RuleNames;
QStringList RuleCaptions;
QString RuleControlName;
QString ChosenRuleName;

TRulesChoose *RulesChoose = nullptr;

TRulesChoose::TRulesChoose(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RulesChoose"));
    setWindowTitle(QStringLiteral("选择规则"));
    useDialogFrame(this);

    bsSkinGroupBox2 = newGroup(QStringLiteral("bsSkinGroupBox2"), QStringLiteral("规则设置"), this);
    rulesList = newList(QStringLiteral("rulesList"), bsSkinGroupBox2, 240);
    bsSkinButton1 = newDialogButton(QStringLiteral("bsSkinButton1"), QStringLiteral("选择、增加"), bsSkinGroupBox2);
    HelpLable = new QLabel(bsSkinGroupBox2);
    HelpLable->setObjectName(QStringLiteral("HelpLable"));
    HelpLable->setWordWrap(true);
    HelpLable->setMinimumHeight(90);
    HelpLable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HelpLable->setTextFormat(Qt::PlainText);

    bsSkinGroupBox1 = newGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("调整"), bsSkinGroupBox2);
    params = newEdit(QStringLiteral("params"), bsSkinGroupBox1);
    message = newEdit(QStringLiteral("message"), bsSkinGroupBox1);
    isWarn = newCheck(QStringLiteral("isWarn"), QStringLiteral("规则验证不通过时是警告而不是错误"), false, bsSkinGroupBox1);
    auto *adjust = new QFormLayout(bsSkinGroupBox1);
    adjust->addRow(QStringLiteral("参数："), params);
    adjust->addRow(QStringLiteral("消息："), message);
    adjust->addRow(QString(), isWarn);

    auto *choose = new QHBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("选择规则："), bsSkinGroupBox2));
    choose->addWidget(rulesList, 1);
    choose->addWidget(bsSkinButton1);
    auto *help = new QHBoxLayout;
    auto *helpCaption = new QLabel(QStringLiteral("说明："), bsSkinGroupBox2);
    help->addWidget(helpCaption, 0, Qt::AlignTop);
    help->addWidget(HelpLable, 1);
    auto *group = new QVBoxLayout(bsSkinGroupBox2);
    group->addLayout(choose);
    group->addLayout(help);
    group->addWidget(bsSkinGroupBox1);

    Button2 = newDialogButton(QStringLiteral("Button2"), QStringLiteral("确定"), this);
    bsSkinButton3 = newDialogButton(QStringLiteral("bsSkinButton3"), QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(bsSkinButton3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinGroupBox2);
    layout->addLayout(buttons);
    resize(520, 380);

    connect(rulesList, &QComboBox::currentIndexChanged, this, [this] { rulesListChange(); });
    connect(bsSkinButton1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(bsSkinButton3, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

void TRulesChoose::FormCreate()
{
    runGuarded([this] { LoadRules(); });
    FormShow();
}

void TRulesChoose::LoadRules()
{
    RuleNames.clear();
    RuleCaptions.clear();
    const QDomDocument doc = loadServerXml(QStringLiteral("rules.xml"));
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute(QStringLiteral("name"));
        const QString caption = e.attribute(QStringLiteral("value"));
        RuleNames << name;
        RuleCaptions << caption;
        rulesList->addItem(caption);
    }
}

void TRulesChoose::FormShow()
{
    params->clear();
    params->setEnabled(false);
    message->clear();
    message->setEnabled(false);
    Button2->setEnabled(false);
    isWarn->setChecked(false);
    isWarn->setEnabled(false);
    rulesList->setCurrentIndex(-1);
}

void TRulesChoose::showEvent(QShowEvent *event)
{
    FormShow();
    centerOnOpener(this);
    QDialog::showEvent(event);
}

void TRulesChoose::rulesListChange()
{
    params->clear();
    message->clear();
}

void TRulesChoose::Button1Click()
{
    if (rulesList->currentText().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("请选择规则！"), this);
        return;
    }
    // a failure (the illegal characters' list) skips the enabling below
    if (!runGuarded([this] { chooseRule(); }))
        return;
    params->setEnabled(true);
    message->setEnabled(true);
    Button2->setEnabled(true);
    isWarn->setEnabled(true);
}

namespace {

QString lines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

void editable(QLineEdit *params, bool paramsEditable, QLineEdit *message)
{
    params->setReadOnly(!paramsEditable);
    message->setReadOnly(false);
}

} // namespace

void TRulesChoose::chooseRule()
{
    const QString caption = rulesList->currentText();
    const qsizetype at = RuleCaptions.indexOf(QRegularExpression(
        QStringLiteral("^") + QRegularExpression::escape(caption) + QStringLiteral("$"),
        QRegularExpression::CaseInsensitiveOption));
    ChosenRuleName = at >= 0 && at < RuleNames.size() ? RuleNames.at(at) : QString();
    const QString &key = ChosenRuleName;
    const QString &N = RuleControlName;

    if (key == QStringLiteral("must")) {
        editable(params, false, message);
        HelpLable->setText(lines({QStringLiteral("不需要参数！"), QStringLiteral("默认消息：请输入") + N}));
    } else if (key == QStringLiteral("trimCheck")) {
        editable(params, false, message);
        HelpLable->setText(lines({QStringLiteral("不需要参数！"), QStringLiteral("默认消息：") + N + QStringLiteral("不能输入空格！")}));
    } else if (key == QStringLiteral("types")) {
        TTypesForm *dialog = getTypesForm();
        if (dialog->exec() == QDialog::Accepted) {
            editable(params, true, message);
            const int i = dialog->types->currentIndex();
            if (i >= 0 && i < TypeNames.size() && i < TypeMessages.size()) {
                params->setText(TypeNames.at(i));
                HelpLable->setText(lines({QStringLiteral("这是一些自定义正则表达式！"), QStringLiteral("默认消息") + TypeMessages.at(i)}));
            }
        }
    } else if (key == QStringLiteral("illegal")) {
        editable(params, true, message);
        const QStringList illegal = LoadServerList(QStringLiteral("illegal.txt"), CoderPath);
        if (illegal.size() < 2)
            throw CoderError(QStringLiteral("illegal.txt至少要有两行！"));
        HelpLable->setText(lines({QStringLiteral("参数是非法字符！"), QStringLiteral("默认消息：") + N + illegal.at(1),
                                  QStringLiteral("默认参数：") + illegal.at(0)}));
    } else if (key == QStringLiteral("compareLength") || key == QStringLiteral("compareValue")
               || key == QStringLiteral("chooseCompare")) {
        appendComparison();
        const QString example = key == QStringLiteral("compareLength")
                                    ? QStringLiteral("选择比较方式是>=,message是用户名的长度不能小于5")
                                : key == QStringLiteral("compareValue")
                                    ? QStringLiteral("选择比较方式是>=,message是用户名不能小于5")
                                    : QStringLiteral("选择比较方式是>=,message是用户名的选择个数不能小于5");
        HelpLable->setText(lines({QStringLiteral("参数是一个数组！"), QStringLiteral("默认的message例如"), example,
                                  QStringLiteral("如果选择的比较方式是大于，那消息就是不能小于等于")}));
    } else if (key == QStringLiteral("suffix")) {
        editable(params, true, message);
        HelpLable->setText(lines({QStringLiteral("params中输入文件类型，多个类型用英文逗号分隔"),
                                  QStringLiteral("默认消息:") + N + QStringLiteral("文件类型错误,请选择后缀名为xxx的文件")}));
    } else if (key == QStringLiteral("unsuffix")) {
        editable(params, true, message);
        HelpLable->setText(lines({QStringLiteral("params中输入文件类型，多个类型用英文逗号分隔"),
                                  QStringLiteral("默认消息:") + N + QStringLiteral("文件类型错误,不能选择后缀名为xxx的文件")}));
    } else if (key == QStringLiteral("regular")) {
        const QString expression = Dialogs::input(QStringLiteral("请输入自定义正则表达式！"), QStringLiteral("正则表达式："),
                                                  QString(), this);
        if (!expression.isEmpty()) {
            editable(params, true, message);
            params->setText(appendParamItem(params->text(), QLatin1Char('\'') + expression + QLatin1Char('\'')));
        }
        HelpLable->setText(QStringLiteral("参数是一个数组"));
    } else if (key == QStringLiteral("dwr")) {
        editable(params, true, message);
        HelpLable->setText(lines({QStringLiteral("参数dwr调用方法，如DWRBaseClass.checkObjcect(v1,v2,v3)"),
                                  QStringLiteral("如果是控件的内容，请加^,如DWRBaseClass.checkObjcect(name^,name2^)"),
                                  QStringLiteral("输入的") + N + QStringLiteral("已经存在！")}));
    } else if (key == QStringLiteral("method")) {
        editable(params, true, message);
        HelpLable->setText(lines({QStringLiteral("自定义方法需要返回boolean值"),
                                  QStringLiteral("默认消息：") + N + QStringLiteral("输入错误！")}));
    }
}

void TRulesChoose::appendComparison()
{
    TCompareForm *dialog = getCompareForm();
    dialog->Model = Model;
    if (dialog->exec() != QDialog::Accepted)
        return;
    editable(params, true, message);
    params->setText(appendParamItem(params->text(), compareItem(dialog->action->currentText(),
                                                                dialog->CPname->currentText(),
                                                                dialog->realName->currentText())));
}

TRulesChoose *getRulesChoose()
{
    return createOnFirstUse<TRulesChoose, RulesChoose>();
}
