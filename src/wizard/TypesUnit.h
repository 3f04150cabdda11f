#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QPushButton;

// The input types of "types.xml", index-aligned with the type dialog's list.
extern QStringList TypeNames;    // the parameter text each type gives the rule
extern QStringList TypeMessages; // the tail of its default message

// ---- The type dialog "选择类型" ----------------------------------------------
class TTypesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTypesForm(QWidget *parent = nullptr);

    void FormCreate(); // reads "types.xml", once
    void FormShow();   // no type selected

    QGroupBox *bsSkinGroupBox1 = nullptr;
    QComboBox *types = nullptr; // after "确定" the caller reads its current index
    QPushButton *bsSkinButton1 = nullptr; // "确定"
    QPushButton *bsSkinButton2 = nullptr; // "取消"

protected:
    void showEvent(QShowEvent *event) override;
};

extern TTypesForm *TypesForm;
TTypesForm *getTypesForm();
