#pragma once

#include "model/ModelLib.h"

#include <QDialog>
#include <QFrame>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// ---- The attention frame -----------------------------------------------------
// A red outline, 2 pixels wide and not filled, that blinks wide and narrow.
class AttentionShape : public QFrame
{
    Q_OBJECT

public:
    explicit AttentionShape(QWidget *parent = nullptr);
    int Tag = 0; // blink step counter, kept between showings

protected:
    void paintEvent(QPaintEvent *event) override;
};

// ---- The validation editor "定义验证规则" -------------------------------------
class TRuleFactory : public QDialog
{
    Q_OBJECT

public:
    explicit TRuleFactory(QWidget *parent = nullptr);

    // The exchange with one field. fill first stores description under
    // "realName" when that value is missing or empty (this stays even when the
    // dialog is then cancelled); store empties settings and writes the field-level
    // keys, comparing the message switches with the page's boxes.
    void fill(TStringArr &settings, const QStringList &ruleList, const QStringList &eventList, bool needsCheck,
              const QString &description, bool pageShowTeach, bool pageShowRight);
    void store(TStringArr &settings, QStringList &ruleList, QStringList &eventList, bool &needsCheck,
               bool pageShowTeach, bool pageShowRight) const;

    // The module whose fields the comparison dialog of the rule chooser offers;
    // nothing means the wizard's module.
    TModelCode *Model = nullptr;

    // Handlers.
    void FormShow();
    void TimerTimer();
    void needCheckClick();
    void showRightMessageClick();
    void showTeachMessageClick();
    void onCheckEnter();
    void bsSkinButton1Click(); // add an event
    void bsSkinButton2Click(); // remove the selected event
    void bsSkinButton3Click(); // add a rule through the rule chooser

    // Components (object names as the member names).
    QGroupBox *bsSkinGroupBox1 = nullptr;
    QLineEdit *realName = nullptr;
    QCheckBox *valid = nullptr;
    QGroupBox *bsSkinGroupBox2 = nullptr;
    QCheckBox *showRightMessage = nullptr;
    QComboBox *rightMessage = nullptr;
    QCheckBox *showTeachMessage = nullptr;
    QComboBox *teachMessage = nullptr;
    QGroupBox *bsSkinGroupBox3 = nullptr;
    QComboBox *onCheck = nullptr;
    QGroupBox *bsSkinGroupBox4 = nullptr;
    QListWidget *events = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QGroupBox *bsSkinGroupBox5 = nullptr;
    QPlainTextEdit *rules = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QCheckBox *needCheck = nullptr;
    AttentionShape *Shape = nullptr;
    QLabel *bsSkinStdLabel2 = nullptr;
    QPushButton *bsSkinButton4 = nullptr; // "确定"
    QPushButton *bsSkinButton5 = nullptr; // "取消"
    QTimer *Timer = nullptr;

    static constexpr int ShapeWidth = 143;
    static constexpr int ShapeWideWidth = 250;
    static constexpr int ShapeHeight = 32;

protected:
    void showEvent(QShowEvent *event) override;
};

// The one editor, created on first use and kept until the program ends.
extern TRuleFactory *RuleFactory;
TRuleFactory *getRuleFactory();

// Runs the editor for one field of the form grid: fill, show modally, and on
// "确定" store the result back into the four references. Returns true on
// "确定". After "取消" only a missing "realName" has been filled in from
// Description. pageShowTeach/pageShowRight are the page's boxes
// "showTeachMessage"/"showRightMessage"; Model is the module (for the rule
// chooser's comparison lists).
bool editFieldRule(TStringArr &settings, QStringList &rules, QStringList &events, bool &needCheck,
                   const QString &description, bool pageShowTeach, bool pageShowRight,
                   TModelCode *model = nullptr, QWidget *parent = nullptr);
