#pragma once

#include <QWidget>

// Placeholder page until its issue is built.
class TNewProForm : public QWidget
{
    Q_OBJECT

public:
    explicit TNewProForm(QWidget *parent = nullptr);
    void LoadHistory();
};
