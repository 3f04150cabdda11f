// Cost of a generation run: renders a full sixteen-file mobile module through
// the generator window against the sample code server, several times, and
// prints the median time per file, the median total and the peak memory.
//
//   bench_generator [runs] [--09x]
//
// Runs headless (offscreen); needs python3 for the loopback code server.

#include "TestSupport.h"

#include "../tests/fixtures/pagedocs/MobileModule.h"

#include "generator/CodeMakerLib.h"
#include "shell/main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

double Median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int n = int(v.size());
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

long PeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

struct Run
{
    QList<double> fileMs; // per finished file, in the order of the run
    double totalMs = 0;
    int failed = 0;
    bool finished = false;
};

Run GenerateOnce(int version)
{
    Run run;
    QTemporaryDir work;
    const QString project = work.filePath(QStringLiteral("web"));
    WriteFile(project + QStringLiteral("/WebRoot/WEB-INF/web.xml"), PageDocsFixture::WebXml());
    TModelCode model;
    PageDocsFixture::FillMobileModule(model, project, work.filePath(QStringLiteral("mobile")));

    TCodeMaker maker;
    maker.SetModel(&model);
    maker.SetTemBanIndex(version);
    maker.show();

    QElapsedTimer clock;
    double last = 0;
    int closed = 0;
    // Each "完毕.." or "失败.." line closes one file.
    QObject::connect(maker.logMemo, &QPlainTextEdit::textChanged, [&] {
        int done = 0, failed = 0;
        for (const QString &line : maker.logMemo->toPlainText().split(QLatin1Char('\n'))) {
            if (line.endsWith(QString::fromUtf8("完毕..")))
                ++done;
            else if (line.endsWith(QString::fromUtf8("失败..")))
                ++failed;
        }
        const double now = clock.nsecsElapsed() / 1e6;
        for (; closed < done + failed; ++closed) {
            run.fileMs << now - last;
            last = now;
        }
        run.failed = failed;
    });

    clock.start();
    maker.bsSkinButton1Click();
    QElapsedTimer guard;
    guard.start();
    while (maker.Running() && guard.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.totalMs = clock.nsecsElapsed() / 1e6;
    run.finished = !maker.Running();
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    PrepareTestEnvironment();
    QApplication app(argc, argv);
    int runs = 5;
    int version = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--09x"))
            version = 1;
        else if (arg.toInt() > 0)
            runs = arg.toInt();
    }

    ProgramFolder folder;
    folder.prepare();
    CodeServer server(SourceDir() + QStringLiteral("/codeserver"));
    if (!server.isRunning()) {
        std::fprintf(stderr, "the code server did not start\n");
        return 2;
    }
    CoderPath = server.baseUrl() + QStringLiteral("\\coder");
    DialogScript dialogs;
    dialogs.setDefault(Dialogs::Cancel); // no menu registration after each run

    QList<double> files, totals;
    int failed = 0;
    for (int r = 0; r < runs; ++r) {
        const Run run = GenerateOnce(version);
        if (!run.finished) {
            std::fprintf(stderr, "run %d did not finish\n", r + 1);
            return 1;
        }
        files << run.fileMs;
        totals << run.totalMs;
        failed += run.failed;
        std::printf("run %d: %d files in %.1f ms%s\n", r + 1, int(run.fileMs.size()), run.totalMs,
                    run.failed ? qPrintable(QStringLiteral(" (%1 failed)").arg(run.failed)) : "");
        std::fflush(stdout);
    }
    std::printf("template version: %s\n", version ? "0.9x" : "1.x");
    std::printf("runs: %d, files: %d, failed files: %d\n", runs, int(files.size()), failed);
    std::printf("median time per file: %.1f ms\n", Median(files));
    std::printf("median total: %.1f ms\n", Median(totals));
    std::printf("peak memory (ru_maxrss): %ld KB\n", PeakMemoryKb());
    return failed ? 1 : 0;
}
