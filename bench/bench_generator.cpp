// Cost of a generation run: renders a full sixteen-file mobile module through
// the generator window against the sample code server, several times, and
// prints the median time per file, the median total and the peak memory.
// Each run is followed by its floor: as many trivial pages loaded and
// exchanged one after the other through the same browser set-up, so the
// ratio generator/floor shows what the generator adds to the browser's cost.
//
//   bench_generator [runs] [--09x]
//
// Runs headless (offscreen); needs python3 for the loopback code server.

#include "TestSupport.h"

#include "../tests/fixtures/pagedocs/MobileModule.h"

#include "generator/CodeMakerLib.h"
#include "generator/WebLib.h"
#include "core/Addresses.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int n = int(v.size());
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

// Peak memory of this process together with the browser's processes below it
// (renderer, zygote, utility; not the loopback servers): the largest sum of
// their resident sizes over samples taken every 50 ms.
class TreeMemory
{
public:
    TreeMemory()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start(50);
    }
    void sample()
    {
        QHash<int, int> parents;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isPid = false;
            const int pid = entry.toInt(&isPid);
            if (!isPid)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold spaces.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (rest.size() > 1)
                parents.insert(pid, rest.at(1).toInt());
        }
        const int self = int(getpid());
        long sum = residentKb(self);
        int count = 1;
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            int p = it.key();
            for (int hops = 0; p > 1 && p != self && hops < 64; ++hops)
                p = parents.value(p, 0);
            if (p == self && it.key() != self && isBrowser(it.key())) {
                sum += residentKb(it.key());
                ++count;
            }
        }
        if (sum > m_peakKb) {
            m_peakKb = sum;
            m_processes = count;
        }
    }
    long peakKb()
    {
        sample();
        return m_peakKb;
    }
    int processes() const { return m_processes; }

private:
    static bool isBrowser(int pid)
    {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        return comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QtWebEngine");
    }
    static long residentKb(int pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        return 0;
    }

    QTimer m_timer;
    long m_peakKb = 0;
    int m_processes = 0;
};

struct Run
{
    QList<double> fileMs; // per finished file, in the order of the run
    double totalMs = 0;
    int failed = 0;
    bool finished = false;
};

Run generateOnce(int version)
{
    Run run;
    QTemporaryDir work;
    const QString project = work.filePath(QStringLiteral("web"));
    writeFile(project + QStringLiteral("/WebRoot/WEB-INF/web.xml"), PageDocsFixture::webXmlFile());
    TModelCode model;
    PageDocsFixture::fillMobileModule(model, project, work.filePath(QStringLiteral("mobile")));

    TCodeMaker maker;
    maker.setModel(&model);
    maker.setTemBanIndex(version);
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
    while (maker.running() && guard.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    run.totalMs = clock.nsecsElapsed() / 1e6;
    run.finished = !maker.running();
    return run;
}

bool waitForSignal(QSignalSpy &spy, int ms)
{
    QElapsedTimer t;
    t.start();
    while (spy.isEmpty() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !spy.isEmpty();
}

// The floor of a run of `pages` files: a fresh browser, as the generator
// window makes one, loading a trivial page and exchanging a trivial
// document with it, one page after the other. The total in ms, or -1.
double floorOnce(const QString &address, int pages)
{
    TWebForm web;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < pages; ++i) {
        QSignalSpy loaded(&web, &TWebForm::documentComplete);
        QSignalSpy done(&web, &TWebForm::exchangeDone);
        web.navigate(address);
        if (!waitForSignal(loaded, 60000) || !loaded.at(0).at(0).toBool())
            return -1;
        web.Exchange(QStringLiteral("{\"modelName\":\"floor\"}"));
        if (!waitForSignal(done, 60000) || !done.at(0).at(0).toBool())
            return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

const char *const floorPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script>\n"
    "function make() { document.getElementById(\"html\").textContent = "
    "document.getElementById(\"json\").textContent; }\n"
    "</script></head><body><div id=\"json\"></div><pre id=\"html\"></pre></body></html>\n";

} // namespace

int main(int argc, char *argv[])
{
    prepareTestEnvironment();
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
    CodeServer server(sourceDir() + QStringLiteral("/codeserver"));
    if (!server.isRunning()) {
        std::fprintf(stderr, "the code server did not start\n");
        return 2;
    }
    CoderPath = server.baseUrl() + QStringLiteral("\\coder");
    QTemporaryDir floorRoot;
    writeFile(floorRoot.filePath(QStringLiteral("coder/floor.html")), floorPage);
    CodeServer floorServer(floorRoot.path());
    if (!floorServer.isRunning()) {
        std::fprintf(stderr, "the floor's server did not start\n");
        return 2;
    }
    const QString floorAddress = floorServer.baseUrl() + QStringLiteral("/coder/floor.html");
    TreeMemory memory;
    DialogScript dialogs;
    dialogs.setDefault(Dialogs::Cancel); // no menu registration after each run

    QList<double> files, totals, floors;
    int failed = 0;
    for (int r = 0; r < runs; ++r) {
        const Run run = generateOnce(version);
        if (!run.finished) {
            std::fprintf(stderr, "run %d did not finish\n", r + 1);
            return 1;
        }
        files << run.fileMs;
        totals << run.totalMs;
        failed += run.failed;
        const double floor = floorOnce(floorAddress, int(run.fileMs.size()));
        if (floor < 0) {
            std::fprintf(stderr, "floor %d did not finish\n", r + 1);
            return 1;
        }
        floors << floor;
        std::printf("run %d: %d files in %.1f ms%s, floor %.1f ms\n", r + 1, int(run.fileMs.size()), run.totalMs,
                    run.failed ? qPrintable(QStringLiteral(" (%1 failed)").arg(run.failed)) : "", floor);
        std::fflush(stdout);
    }
    std::printf("template version: %s\n", version ? "0.9x" : "1.x");
    std::printf("runs: %d, files: %d, failed files: %d\n", runs, int(files.size()), failed);
    std::printf("median time per file: %.1f ms\n", median(files));
    std::printf("median total: %.1f ms\n", median(totals));
    std::printf("median floor (%d trivial pages): %.1f ms\n", int(files.size() / std::max(runs, 1)), median(floors));
    std::printf("ratio generator/floor: %.2f\n", median(floors) > 0 ? median(totals) / median(floors) : 0.0);
    std::printf("peak memory of this process (ru_maxrss): %ld KB\n", peakMemoryKb());
    const long peak = memory.peakKb();
    std::printf("peak memory with the browser's processes (%d processes, sampled): %ld KB\n",
                memory.processes(), peak);
    return failed ? 1 : 0;
}
