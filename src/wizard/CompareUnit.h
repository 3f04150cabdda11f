#pragma once

#include "model/ModelLib.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// ---- The comparison dialog "比较选择器" ---------------------------------------
// Builds one comparison: an operator, the compared object (a constant, or "^"
// and a field name) and the object's true name.
class TCompareForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCompareForm(QWidget *parent = nullptr);

    // Every showing: no operator, and the object and true-name lists rebuilt
    // from the fields of Model.
    void FormShow();
    TModelCode *Model = nullptr;

    // After "确定" the caller reads the texts of action, CPname and realName.
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QComboBox *action = nullptr;
    QComboBox *CPname = nullptr;
    QComboBox *realName = nullptr;
    QLabel *bsSkinStdLabel4 = nullptr;
    QPushButton *bsSkinButton3 = nullptr; // "确定"
    QPushButton *bsSkinButton4 = nullptr; // "取消"

protected:
    void showEvent(QShowEvent *event) override;
};

extern TCompareForm *CompareForm;
TCompareForm *getCompareForm();
