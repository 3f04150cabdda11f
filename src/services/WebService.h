#pragma once

#include "services/ApplicationServer.h"
#include "services/ResourceServer.h"
#include "services/ServiceContracts.h"

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TModelCode;

// The menu registration dialog offered after a generation run: lists the
// framework's systems and a system's modules, and adds the module's menu as a
// top-level menu of the system or below the chosen module.
class TWebServiceForm : public QDialog
{
    Q_OBJECT

public:
    explicit TWebServiceForm(QWidget *parent = nullptr);
    ~TWebServiceForm() override;

    // The module whose menu is registered; without one, the wizard's.
    void setModel(TModelCode *model);
    TModelCode *Model() const;

    void FormShow();
    void appsChange();
    void bsSkinButton3Click();
    void bsSkinButton1Click();

    // The module query of a system: its appid as a quoted HQL literal.
    static QString moduleQuery(const QString &appid);
    // "/" + module name + "LoadAction.do?action=showList"
    static QString menuAddress(const QString &modelName);

    // How the framework's web application is opened after a registration
    // (tests replace it); nullptr: the desktop's browser.
    static void setOpener(std::function<void(const QUrl &)> opener);

    QLineEdit *menuName = nullptr;
    QComboBox *apps = nullptr;
    QComboBox *models = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QLabel *note = nullptr;

    // HTTPRIO serves the application service, HTTPRIO1 the resource service.
    std::unique_ptr<Soap::THTTPRIO> HTTPRIO;
    std::unique_ptr<Soap::THTTPRIO> HTTPRIO1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TModelCode *m_model = nullptr;
    // The row of apps whose modules models lists; -1 when apps shows none.
    int m_listedApp = -1;
};

// Created on first use, kept until the program ends.
extern TWebServiceForm *WebServiceForm;
// The records behind the two lists: row i of apps / models is item i.
extern ApplicationServer::ArrayOfApplication AppList;
extern ResourceServer::ArrayOfResources ModuleList;

// Shows the dialog modally for a module (created on first use).
void showWebServiceForm(TModelCode *model);

// How showWebServiceForm shows the dialog (tests replace it); nullptr: exec().
void setWebServiceFormShower(std::function<void(TWebServiceForm &)> shower);

