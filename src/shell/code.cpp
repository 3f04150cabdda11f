// Program entry: one main window and the message loop.
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("代码生成器"));
    return 0;
}
