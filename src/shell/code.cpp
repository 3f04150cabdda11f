// Program entry: one main window and the message loop.
#include "core/Dialogs.h"
#include "core/Errors.h"
#include "core/Look.h"
#include "shell/main.h"

#include <QApplication>

#include <memory>

namespace {

// No exception may cross the event loop: a failure is shown and the program goes on.
class CoderApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            Dialogs::error(errorText(e));
        } catch (...) {
            Dialogs::error(QStringLiteral("未知错误"));
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    CoderApplication app(argc, argv);
    setUpApplication();

    // Before the window exists, so that its first settings read can log.
    prepareProgramFolders();

    int result = 0;
    {
        auto form = std::make_unique<TMainForm>();
        form->show();
        result = app.exec();
    }
    return result;
}
