#pragma once

#include <QWidget>

class QWebEngineView;

// The home page: one web view over the whole page.
class TIndexForm : public QWidget
{
    Q_OBJECT

public:
    explicit TIndexForm(QWidget *parent = nullptr);

    QWebEngineView *WebBrowser = nullptr;
};
