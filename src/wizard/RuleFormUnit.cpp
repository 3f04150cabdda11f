#include "wizard/RuleFormUnit.h"

#include "core/FirstUse.h"
#include "core/Look.h"
#include "wizard/DialogKit.h"
#include "wizard/EventForms.h"
#include "wizard/MethodForms.h"
#include "wizard/RulesUnit.h"
#include "wizard/ValidationText.h"
#include "wizard/WizardWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kRealName = QStringLiteral("realName");

// The rule lines of the text box: a line break at the very end makes no extra line.
QStringList textLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

QString linesText(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

} // namespace

// ---- AttentionShape ----

AttentionShape::AttentionShape(QWidget *parent) : QFrame(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrameStyle(QFrame::NoFrame);
}

void AttentionShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(Qt::red);
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// ---- TRuleFactory ----

TRuleFactory *RuleFactory = nullptr;

TRuleFactory::TRuleFactory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RuleFactory"));
    setWindowTitle(QStringLiteral("定义验证规则"));
    useDialogFrame(this);

    // the switch and its blinking frame sit on top, absolutely placed
    auto *top = new QWidget(this);
    top->setFixedHeight(ShapeHeight + 6);
    needCheck = newCheck(QStringLiteral("needCheck"), QStringLiteral("验证此控件"), false, top);
    needCheck->setToolTip(QStringLiteral("是否验证此控件，即是否生成该控件的验证相关代码"));
    needCheck->setGeometry(10, 7, ShapeWidth - 16, ShapeHeight - 8);
    bsSkinStdLabel2 = new QLabel(QStringLiteral("<<<<先勾选这里才能设置规则"), top);
    bsSkinStdLabel2->setObjectName(QStringLiteral("bsSkinStdLabel2"));
    bsSkinStdLabel2->setGeometry(ShapeWidth + 10, 7, 260, ShapeHeight - 8);
    QPalette red = bsSkinStdLabel2->palette();
    red.setColor(QPalette::WindowText, Look::warningText());
    bsSkinStdLabel2->setPalette(red);
    Shape = new AttentionShape(top);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setGeometry(3, 3, ShapeWidth, ShapeHeight);
    Shape->raise();

    bsSkinGroupBox1 = newGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("控件信息"), this);
    realName = newEdit(QStringLiteral("realName"), bsSkinGroupBox1);
    valid = newCheck(QStringLiteral("valid"), QStringLiteral("是否跳过该控件"), false, bsSkinGroupBox1);
    valid->setToolTip(QStringLiteral("是否跳过此控件，勾选时仍然会生成此控件的验证代码") + QLatin1Char('\n')
                      + QStringLiteral("只是在check时不验证"));
    valid->setChecked(true);
    auto *info = new QHBoxLayout(bsSkinGroupBox1);
    info->addWidget(new QLabel(QStringLiteral("控件真实名称："), bsSkinGroupBox1));
    info->addWidget(realName, 1);
    info->addWidget(valid);

    bsSkinGroupBox2 = newGroup(QStringLiteral("bsSkinGroupBox2"), QStringLiteral("提示信息"), this);
    showRightMessage =
        newCheck(QStringLiteral("showRightMessage"), QStringLiteral("是否显示正确信息"), false, bsSkinGroupBox2);
    rightMessage = newEditBox(QStringLiteral("rightMessage"), bsSkinGroupBox2);
    showTeachMessage =
        newCheck(QStringLiteral("showTeachMessage"), QStringLiteral("是否显示提示信息"), false, bsSkinGroupBox2);
    teachMessage = newEditBox(QStringLiteral("teachMessage"), bsSkinGroupBox2);
    auto *messages = new QGridLayout(bsSkinGroupBox2);
    messages->addWidget(showRightMessage, 0, 0);
    messages->addWidget(new QLabel(QStringLiteral("正确消息内容："), bsSkinGroupBox2), 0, 1);
    messages->addWidget(rightMessage, 0, 2);
    messages->addWidget(showTeachMessage, 1, 0);
    messages->addWidget(new QLabel(QStringLiteral("提示信息内容："), bsSkinGroupBox2), 1, 1);
    messages->addWidget(teachMessage, 1, 2);
    messages->setColumnStretch(2, 1);

    bsSkinGroupBox3 = newGroup(QStringLiteral("bsSkinGroupBox3"), QStringLiteral("事件设置"), this);
    onCheck = newEditBox(QStringLiteral("onCheck"), bsSkinGroupBox3);
    bsSkinGroupBox4 = newGroup(QStringLiteral("bsSkinGroupBox4"), QStringLiteral("事件"), bsSkinGroupBox3);
    events = new QListWidget(bsSkinGroupBox4);
    events->setObjectName(QStringLiteral("events"));
    events->setMinimumHeight(70);
    bsSkinButton1 = newDialogButton(QStringLiteral("bsSkinButton1"), QStringLiteral("增加"), bsSkinGroupBox4);
    bsSkinButton2 = newDialogButton(QStringLiteral("bsSkinButton2"), QStringLiteral("删除"), bsSkinGroupBox4);
    auto *eventButtons = new QVBoxLayout;
    eventButtons->addWidget(bsSkinButton1);
    eventButtons->addWidget(bsSkinButton2);
    eventButtons->addStretch();
    auto *eventRow = new QHBoxLayout(bsSkinGroupBox4);
    eventRow->addWidget(events, 1);
    eventRow->addLayout(eventButtons);
    auto *eventSettings = new QVBoxLayout(bsSkinGroupBox3);
    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(new QLabel(QStringLiteral("check方法："), bsSkinGroupBox3));
    checkRow->addWidget(onCheck, 1);
    eventSettings->addLayout(checkRow);
    eventSettings->addWidget(bsSkinGroupBox4);

    bsSkinGroupBox5 = newGroup(QStringLiteral("bsSkinGroupBox5"), QStringLiteral("规则设置"), this);
    rules = new QPlainTextEdit(bsSkinGroupBox5);
    rules->setObjectName(QStringLiteral("rules"));
    rules->setLineWrapMode(QPlainTextEdit::NoWrap);
    rules->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rules->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rules->setMinimumHeight(90);
    bsSkinButton3 = newDialogButton(QStringLiteral("bsSkinButton3"), QStringLiteral("增加"), bsSkinGroupBox5);
    auto *ruleRow = new QHBoxLayout(bsSkinGroupBox5);
    ruleRow->addWidget(rules, 1);
    ruleRow->addWidget(bsSkinButton3, 0, Qt::AlignTop);

    bsSkinButton4 = newDialogButton(QStringLiteral("bsSkinButton4"), QStringLiteral("确定"), this);
    bsSkinButton5 = newDialogButton(QStringLiteral("bsSkinButton5"), QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bsSkinButton4);
    buttons->addWidget(bsSkinButton5);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(bsSkinGroupBox1);
    layout->addWidget(bsSkinGroupBox2);
    layout->addWidget(bsSkinGroupBox3);
    layout->addWidget(bsSkinGroupBox5);
    layout->addLayout(buttons);
    resize(560, 560);

    // a state set by the program has the effect of a click
    connect(needCheck, &QCheckBox::toggled, this, [this] { needCheckClick(); });
    connect(showRightMessage, &QCheckBox::toggled, this, [this] { showRightMessageClick(); });
    connect(showTeachMessage, &QCheckBox::toggled, this, [this] { showTeachMessageClick(); });
    onEnter(onCheck, [this] { onCheckEnter(); });
    connect(bsSkinButton1, &QPushButton::clicked, this, [this] { bsSkinButton1Click(); });
    connect(bsSkinButton2, &QPushButton::clicked, this, [this] { bsSkinButton2Click(); });
    connect(bsSkinButton3, &QPushButton::clicked, this, [this] { bsSkinButton3Click(); });
    connect(bsSkinButton4, &QPushButton::clicked, this, &QDialog::accept);
    connect(bsSkinButton5, &QPushButton::clicked, this, &QDialog::reject);

    needCheckClick();
    showRightMessageClick();
    showTeachMessageClick();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    Timer->start();
}

void TRuleFactory::fill(TStringArr &settings, const QStringList &ruleList, const QStringList &eventList, bool needsCheck,
                        const QString &description, bool pageShowTeach, bool pageShowRight)
{
    if (settings.Get(kRealName).isEmpty())
        settings.Put(kRealName, description);
    const FieldSettings f = readFieldSettings(settings, pageShowTeach, pageShowRight);
    realName->setText(f.realName);
    needCheck->setChecked(needsCheck);
    needCheckClick();
    valid->setChecked(f.valid);
    teachMessage->setEditText(f.teachMessage);
    rightMessage->setEditText(f.rightMessage);
    showTeachMessage->setChecked(f.showTeachMessage);
    showTeachMessageClick();
    showRightMessage->setChecked(f.showRightMessage);
    showRightMessageClick();
    onCheck->setEditText(f.onCheck);
    events->clear();
    events->addItems(eventList);
    rules->setPlainText(linesText(ruleList));
}

void TRuleFactory::store(TStringArr &settings, QStringList &ruleList, QStringList &eventList, bool &needsCheck,
                         bool pageShowTeach, bool pageShowRight) const
{
    FieldSettings f;
    f.realName = realName->text();
    f.valid = valid->isChecked();
    f.teachMessage = teachMessage->currentText();
    f.rightMessage = rightMessage->currentText();
    f.showTeachMessage = showTeachMessage->isChecked();
    f.showRightMessage = showRightMessage->isChecked();
    f.onCheck = onCheck->currentText();
    writeFieldSettings(settings, f, pageShowTeach, pageShowRight);
    QStringList entries;
    for (int i = 0; i < events->count(); ++i)
        entries << events->item(i)->text();
    eventList = entries;
    ruleList = textLines(rules->toPlainText());
    needsCheck = needCheck->isChecked();
}

void TRuleFactory::showEvent(QShowEvent *event)
{
    FormShow();
    centerOnScreen(this);
    // the focus starts on the switch, not on the check-method box, whose
    // entering would open a dialog
    needCheck->setFocus(Qt::ActiveWindowFocusReason);
    QDialog::showEvent(event);
}

void TRuleFactory::FormShow()
{
    Timer->start();
}

void TRuleFactory::TimerTimer()
{
    if (Shape->Tag % 2 == 0) {
        Shape->resize(ShapeWideWidth, ShapeHeight);
    } else {
        Shape->resize(ShapeWidth, ShapeHeight);
        if (Shape->Tag > 10) {
            Shape->Tag = 0;
            Timer->stop();
        }
    }
    ++Shape->Tag;
}

void TRuleFactory::needCheckClick()
{
    const bool on = needCheck->isChecked();
    for (QGroupBox *group : {bsSkinGroupBox1, bsSkinGroupBox2, bsSkinGroupBox3, bsSkinGroupBox5})
        group->setEnabled(on);
}

void TRuleFactory::showRightMessageClick()
{
    rightMessage->setEnabled(showRightMessage->isChecked());
}

void TRuleFactory::showTeachMessageClick()
{
    teachMessage->setEnabled(showTeachMessage->isChecked());
}

void TRuleFactory::onCheckEnter()
{
    runCheckMethodDialog(onCheck, this);
}

void TRuleFactory::bsSkinButton1Click()
{
    addEventLine(events, this);
}

void TRuleFactory::bsSkinButton2Click()
{
    removeEventLine(events, this);
}

void TRuleFactory::bsSkinButton3Click()
{
    RuleControlName = realName->text();
    TRulesChoose *chooser = getRulesChoose();
    chooser->Model = Model;
    if (chooser->exec() != QDialog::Accepted || chooser->rulesList->currentText().isEmpty())
        return;
    QStringList lines = textLines(rules->toPlainText());
    lines << RuleLine(ChosenRuleName, chooser->message->text(), chooser->params->text(), chooser->isWarn->isChecked());
    rules->setPlainText(linesText(lines));
}

TRuleFactory *getRuleFactory()
{
    return createOnFirstUse<TRuleFactory, RuleFactory>();
}

bool editFieldRule(TStringArr &settings, QStringList &rules, QStringList &events, bool &needCheck,
                   const QString &description, bool pageShowTeach, bool pageShowRight, TModelCode *model,
                   QWidget *parent)
{
    Q_UNUSED(parent);
    TRuleFactory *editor = getRuleFactory();
    editor->Model = model;
    editor->fill(settings, rules, events, needCheck, description, pageShowTeach, pageShowRight);
    if (editor->exec() != QDialog::Accepted)
        return false;
    editor->store(settings, rules, events, needCheck, pageShowTeach, pageShowRight);
    return true;
}
