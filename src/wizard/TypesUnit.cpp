#include "wizard/TypesUnit.h"

#include "core/FirstUse.h"
#include "core/SafeCall.h"
#include "wizard/DialogKit.h"
#include "wizard/ServerXml.h"
#include "wizard/WizardWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QStringList TypeNames;
QStringList TypeMessages;

TTypesForm *TypesForm = nullptr;

TTypesForm::TTypesForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TypesForm"));
    setWindowTitle(QStringLiteral("选择类型"));
    useDialogFrame(this);

    bsSkinGroupBox1 = newGroup(QStringLiteral("bsSkinGroupBox1"), QStringLiteral("类型设置"), this);
    types = newList(QStringLiteral("types"), bsSkinGroupBox1, 240);
    auto *group = new QVBoxLayout(bsSkinGroupBox1);
    group->addWidget(types);

    bsSkinButton1 = newDialogButton(QStringLiteral("bsSkinButton1"), QStringLiteral("确定"), this);
    bsSkinButton2 = newDialogButton(QStringLiteral("bsSkinButton2"), QStringLiteral("取消"), this);
    connect(bsSkinButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(bsSkinButton2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(bsSkinButton2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bsSkinGroupBox1);
    layout->addLayout(buttons);

    FormCreate();
}

void TTypesForm::FormCreate()
{
    runGuarded([this] {
        TypeNames.clear();
        TypeMessages.clear();
        const QDomDocument doc = loadServerXml(QStringLiteral("types.xml"));
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // a missing attribute reads as an empty text, as in "rules.xml"
            const QDomNode first = e.firstChild();
            QString text;
            if (first.isCharacterData())
                text = first.nodeValue();
            else if (first.isElement())
                text = first.toElement().text();
            TypeNames << e.attribute(QStringLiteral("name")).trimmed();
            TypeMessages << text.trimmed();
            types->addItem(e.attribute(QStringLiteral("value")).trimmed());
        }
    });
    FormShow();
}

void TTypesForm::FormShow()
{
    types->setCurrentIndex(-1);
}

void TTypesForm::showEvent(QShowEvent *event)
{
    FormShow();
    centerOnScreen(this);
    QDialog::showEvent(event);
}

TTypesForm *getTypesForm()
{
    return createOnFirstUse<TTypesForm, TypesForm>();
}
