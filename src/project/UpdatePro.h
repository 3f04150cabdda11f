#pragma once

#include <QWidget>

// Placeholder page until its issue is built.
class TUpdateProForm : public QWidget
{
    Q_OBJECT

public:
    explicit TUpdateProForm(QWidget *parent = nullptr);

};
