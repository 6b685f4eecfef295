// gui_bench [--runs N] FILE.ics
//
// Drives the real data window on a display (under Xvfb in bench/run-gui) and prints, each the
// median of N runs (default 5), the time from a user action until its result is on screen:
//   open_ms           the file chosen and read anew, until the list box is painted
//   column_switch_ms  a click on "Description", until painted (the clicks alternately hide and
//                     show the column, 2N of them)
//   sort_summary_ms   a click on the "Summary" heading of a table in file order, until painted
//   csv_export_ms     "Export to CSV..." of all rows to a temporary file, the save dialog
//                     answered at once and the closing message not waited for
//   filter_key_ms     a key pressed in the filter field while "review" is typed letter by
//                     letter, until the table is painted with the rows of the text (the cells
//                     were folded for search by an untimed first filter)
//   totals_open_ms    the Totals window's first opening (hours by summary), until its chart is
//                     painted; once, so one sample whatever the runs
//   filter_key_totals_ms  the same with the Totals window open (hours by summary), until its
//                     table and chart are painted too
//   typing_behind_ms  "review" typed at 30 ms a character: from the last keystroke until the
//                     table is painted with the rows of "review"
//   typing_key_wait_ms  the same typing: the longest a keystroke waited for the window to take
//                     it (its character to show), because the window was busy
//   typing_behind_totals_ms, typing_key_wait_totals_ms  the same with the Totals window open,
//                     painted when its chart is
// and rows, the number of rows listed. The range is 1904-01-01 00:00:00 to 2099-12-31 23:59:59,
// so every event of a generated calendar is listed.

#include "timing.h"

#include "app/app.h"
#include "app/totals_window.h"
#include "app/window1.h"
#include "calendar/table/columns.h"
#include "ui/event_table_model.h"
#include "ui/file_dialogs.h"
#include "ui/filter_field.h"
#include "ui/modal.h"
#include "ui/totals_chart.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace velloran;

namespace {

using bench::Clock;
using bench::medianMs;
using bench::msBetween;

// Counts the paint events that reach the list box's viewport: the rows on screen are drawn
// there, so its paint is when the user sees the table.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *watched) : viewport(watched)
    {
        viewport->installEventFilter(this);
    }
    QWidget *const viewport;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the viewport has been painted and 10 ms pass without another
// paint, and returns when the last painting round ended. A view paints again after its delayed
// layout (scroll bars, sections), a few milliseconds after the first paint; the table has
// settled only after that. A round that paints also flushes the window to the X server, so its
// end is when the table is on screen. Exits when nothing is painted for a minute: no display.
Clock::time_point waitForPaint(PaintWatch &watch)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    const auto settle = std::chrono::milliseconds(10);
    Clock::time_point end{};
    bool painted = false;
    while (!painted || Clock::now() - end < settle) {
        watch.paints = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (watch.paints > 0) {
            painted = true;
            end = Clock::now();
        }
        if (!painted && Clock::now() > deadline) {
            std::fprintf(stderr, "gui_bench: the table was never painted (no display?)\n");
            std::exit(1);
        }
    }
    return end;
}

// Times an action from its start to the end of the last paint that shows its result.
double untilPainted(PaintWatch &watch, const std::function<void()> &action)
{
    watch.paints = 0;
    const auto start = Clock::now();
    action();
    // The action schedules its own repaint; asking again costs nothing and makes sure one comes.
    watch.viewport->update();
    return msBetween(start, waitForPaint(watch));
}

// Presses and releases a key in a widget, as typing does.
void typeKey(QWidget *widget, QChar letter)
{
    const auto key = Qt::Key(Qt::Key_A + (letter.unicode() - u'a'));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Runs the action (typing), then the event loop until the table lists the rows of the text and
// has been painted with them; returns when that painting ended. The rows are found in the
// background, so the paint that follows a keystroke at once may still show the rows before.
Clock::time_point listedAndPainted(Window1 &window, PaintWatch &watch, const QString &text,
                                   const std::function<void()> &action)
{
    bool listed = false;
    const QMetaObject::Connection connection =
        QObject::connect(&window.model(), &EventTableModel::listedRowsChanged, [&] {
            if (window.model().filter() == text) {
                listed = true;
                watch.paints = 0;  // the paints that count come after
            }
        });
    action();
    while (!listed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    watch.viewport->update();  // as untilPainted: makes sure a paint comes
    if (watch.paints == 0)
        return waitForPaint(watch);
    // Painted already in the round that listed the rows: the rounds that follow settle it.
    Clock::time_point end = Clock::now();
    while (Clock::now() - end < std::chrono::milliseconds(10)) {
        watch.paints = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (watch.paints > 0)
            end = Clock::now();
    }
    return end;
}

const QString kWord = QStringLiteral("review");

// The median time of a keystroke in the filter field while the word is typed, from an empty
// field, letter by letter; each keystroke until painted with its rows.
double filterKeyMs(Window1 &window, PaintWatch &watch, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        window.filterField->clear();
        waitForPaint(watch);
        for (qsizetype typed = 1; typed <= kWord.size(); ++typed) {
            const auto start = Clock::now();
            const auto end = listedAndPainted(window, watch, kWord.first(typed), [&] {
                typeKey(window.filterField, kWord[typed - 1]);
            });
            times.push_back(msBetween(start, end));
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the event loop until the time comes.
void waitUntil(Clock::time_point due)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
    if (left.count() <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Typing {
    double behindMs;   // from the last keystroke until its rows are painted
    double keyWaitMs;  // the longest a keystroke waited for the window
};

// The word typed at 30 ms a character from an empty field, as a quick typist does: keystrokes
// come when they are due, and one the window was too busy to take waits for it (as a key
// pressed on the keyboard waits in the display's queue). Medians of the runs.
Typing typingAtPace(Window1 &window, PaintWatch &watch, int runs)
{
    const auto pace = std::chrono::milliseconds(30);
    std::vector<double> behind;
    std::vector<double> keyWait;
    for (int run = 0; run < runs; ++run) {
        window.filterField->clear();
        waitForPaint(watch);
        const auto start = Clock::now();
        double longestWait = 0;
        const auto end = listedAndPainted(window, watch, kWord, [&] {
            for (qsizetype letter = 0; letter < kWord.size(); ++letter) {
                const auto due = start + letter * pace;
                waitUntil(due);
                longestWait = std::max(longestWait, msBetween(due, Clock::now()));
                typeKey(window.filterField, kWord[letter]);
            }
        });
        behind.push_back(msBetween(start + (kWord.size() - 1) * pace, end));
        keyWait.push_back(longestWait);
    }
    std::sort(behind.begin(), behind.end());
    std::sort(keyWait.begin(), keyWait.end());
    return {behind[behind.size() / 2], keyWait[keyWait.size() / 2]};
}

int shownIndex(const EventTable &table, int column)
{
    return int(table.columns().indexOf(column));
}

}  // namespace

int main(int argc, char **argv)
{
    // As the program's main() does, so the window has the same size on screen.
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    const auto arguments = bench::parseArguments(argc, argv, "gui_bench");
    if (!arguments)
        return 2;
    const int runs = arguments->runs;
    const char *const file = arguments->file;
    const QString path = QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath();

    int appArgc = 1;  // the program takes no options; the file is not opened at start-up
    App app(appArgc, argv);
    // The update check would ask the network and may show a question; it is refused at once.
    app.downloadServer = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    // Messages ("Export to CSV successful!") are answered at once instead of waiting.
    modalRunner() = [](QDialog &) { return 0; };
    app.Event_Open();
    AppState &state = app.state();
    state.setRange({QDateTime(QDate(1904, 1, 1), QTime(0, 0, 0)),
                    QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))});

    Window1 &window = *app.window();
    PaintWatch watch(window.Listbox1->viewport());
    waitForPaint(watch);  // the empty window on screen

    // Each open starts from no file, as the first open after start-up does; one untimed open
    // first brings the file into the page cache and lets the window grow to the table's width.
    auto open = [&] {
        state.setFile(path);
        app.ProcessFile();
    };
    auto closeFile = [&] {
        state.setFile({});
        state.setFilesv({});
        state.setCalLines({});
        app.ProcessFile();
        waitForPaint(watch);
    };
    untilPainted(watch, open);
    const double openMs = medianMs(runs, [&] {
        closeFile();
        return untilPainted(watch, open);
    });
    const int rows = window.model().table().rowCount();
    if (rows == 0) {
        std::fprintf(stderr, "gui_bench: no events listed from %s\n", file);
        return 1;
    }

    const double switchMs =
        medianMs(2 * runs, [&] { return untilPainted(watch, [&] { window.cbDescr->click(); }); });

    // The sort starts from file order each time: a click on "Line No" first, untimed.
    const EventTable &table = window.model().table();
    const int lineNo = shownIndex(table, LineNo);
    const int summary = shownIndex(table, Summary);
    if (lineNo < 0 || summary < 0) {
        std::fprintf(stderr, "gui_bench: Line No or Summary not shown\n");
        return 1;
    }
    const double sortMs = medianMs(runs, [&] {
        window.Listbox1_SortColumn(lineNo);
        waitForPaint(watch);
        return untilPainted(watch, [&] { window.Listbox1_SortColumn(summary); });
    });

    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("export.csv"));
    const double exportMs = medianMs(runs, [&] {
        FileDialogs::presetNextAnswer(csv);
        const auto start = bench::Clock::now();
        window.btnExportCSV->click();
        return msBetween(start, bench::Clock::now());
    });
    if (QFileInfo(csv).size() == 0) {
        std::fprintf(stderr, "gui_bench: the CSV export wrote nothing\n");
        return 1;
    }

    // The Totals window's first opening over every row, until its chart is painted (the chart
    // is drawn after the table, in the same round of painting); closed again for the keystrokes
    // without it.
    const auto totalsStart = bench::Clock::now();
    window.showTotalsWindow();
    double totalsOpenMs = 0;
    {
        PaintWatch firstChartWatch(window.totalsWindow()->chart->viewport());
        totalsOpenMs = msBetween(totalsStart, waitForPaint(firstChartWatch));
    }
    window.totalsWindow()->close();

    // Every cell folded once, untimed.
    listedAndPainted(window, watch, QStringLiteral("fold"),
                     [&] { window.filterField->setText(QStringLiteral("fold")); });
    const double filterMs = filterKeyMs(window, watch, runs);
    const Typing typing = typingAtPace(window, watch, runs);
    window.showTotalsWindow();
    // The chart is drawn after the table, in the same round of painting.
    PaintWatch chartWatch(window.totalsWindow()->chart->viewport());
    waitForPaint(chartWatch);
    const double filterTotalsMs = filterKeyMs(window, chartWatch, runs);
    const Typing typingTotals = typingAtPace(window, chartWatch, runs);
    window.filterField->clear();

    std::printf("rows %d\n", rows);
    std::printf("open_ms %.1f\n", openMs);
    std::printf("column_switch_ms %.1f\n", switchMs);
    std::printf("sort_summary_ms %.1f\n", sortMs);
    std::printf("csv_export_ms %.1f\n", exportMs);
    std::printf("filter_key_ms %.1f\n", filterMs);
    std::printf("totals_open_ms %.1f\n", totalsOpenMs);
    std::printf("filter_key_totals_ms %.1f\n", filterTotalsMs);
    std::printf("typing_behind_ms %.1f\n", typing.behindMs);
    std::printf("typing_key_wait_ms %.1f\n", typing.keyWaitMs);
    std::printf("typing_behind_totals_ms %.1f\n", typingTotals.behindMs);
    std::printf("typing_key_wait_totals_ms %.1f\n", typingTotals.keyWaitMs);
    return 0;
}
