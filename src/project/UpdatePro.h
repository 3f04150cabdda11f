#pragma once

#include "project/DownPage.h"

// The project update page: brings an existing web project's framework
// resources up to date from the "baseweb" package, after an optional backup.
class TUpdateProForm : public DownPage
{
    Q_OBJECT

public:
    explicit TUpdateProForm(QWidget *parent = nullptr);

    DirectoryEdit *firepath = nullptr;

    void updateProClick();
    // The job's finish; project is the folder of the click.
    void UpdateFinish(bool ok, const QString &project);
};
