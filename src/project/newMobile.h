#pragma once

#include <QWidget>

// Placeholder page until its issue is built.
class TMobileFream : public QWidget
{
    Q_OBJECT

public:
    explicit TMobileFream(QWidget *parent = nullptr);
    void LoadHistory();
};
