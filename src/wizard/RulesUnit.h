#pragma once

#include "model/ModelLib.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the rule chooser knows, one instance per process.
extern QStringList RuleNames;     // the rule keys of "rules.xml", in file order
extern QStringList RuleCaptions;  // their captions, in the same order
extern QString RuleControlName;   // true name of the field being edited, for the help texts
extern QString ChosenRuleName;    // key chosen by the last "选择、增加"

// ---- The rule chooser "选择规则" ---------------------------------------------
class TRulesChoose : public QDialog
{
    Q_OBJECT

public:
    explicit TRulesChoose(QWidget *parent = nullptr);

    // Reads "rules.xml" into RuleNames, RuleCaptions and the list; once, at creation.
    void LoadRules();
    void FormCreate();
    void FormShow();
    void rulesListChange();
    void Button1Click(); // "选择、增加"

    // The module whose fields the comparison dialog offers; nothing means the
    // wizard's module.
    TModelCode *Model = nullptr;

    // After "确定" with a rule in rulesList the caller reads ChosenRuleName and
    // the texts of message and params and the state of isWarn.
    QGroupBox *bsSkinGroupBox2 = nullptr;
    QComboBox *rulesList = nullptr;
    QLabel *HelpLable = nullptr;
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QLineEdit *params = nullptr;
    QLineEdit *message = nullptr;
    QCheckBox *isWarn = nullptr;
    QPushButton *bsSkinButton1 = nullptr; // "选择、增加"
    QPushButton *Button2 = nullptr;       // "确定"
    QPushButton *bsSkinButton3 = nullptr; // "取消"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseRule();
    void appendComparison();
};

// The one chooser, created on first use and kept until the program ends.
extern TRulesChoose *RulesChoose;
TRulesChoose *getRulesChoose();
