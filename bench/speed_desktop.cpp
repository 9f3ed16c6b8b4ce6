// The desktop's side of scripts/speed.sh: the program's own start-up and main window (on Qt's offscreen
// platform unless another is set), driven as a user would drive it.
//
//   speed_desktop HOME startup STARTED  milliseconds from STARTED (the caller's clock, seconds since the
//                                       epoch with a fraction, taken just before starting this program)
//                                       to the main window's first paint
//   speed_desktop HOME route MAP DESTINATION             a route conversion by the main window's "Route
//                                                        File" (source: the saved RouteSource)
//   speed_desktop HOME readings MAP SOURCE DESTINATION   a reading conversion by "Reading File"; the
//                                                        "Reports" window it opens is closed at once
//   speed_desktop HOME log LINES                         LINES warnings appended to the run log and shown
//
// Prints the milliseconds measured (a conversion: from the command to its end, the window's pointer back
// to normal). Exit status 0, 1 when the conversion did not complete, 2 on a usage error.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/exchange.h"
#include "ui/desktop.h"
#include "ui/frm_main.h"
#include "ui/frm_reports.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: speed_desktop HOME startup STARTED | route MAP DESTINATION | readings MAP SOURCE "
                 "DESTINATION | log LINES\n");
    return 2;
}

double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Ends the program as soon as `window` has painted itself once.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* window, double started) : started_(started) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::printf("%.1f\n", (NowSeconds() - started_) * 1000.0);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    double started_;
    bool done_ = false;
};

// Closes the windows a run opens for the user: the "Reports" window (nothing chosen) and, when the run
// failed, its message box (remembered, so the run reports failure).
void CloseWindowsAsTheyOpen(bool& failed) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&failed] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* reports = qobject_cast<zav::frmReports*>(modal)) {
            reports->close();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            std::fprintf(stderr, "speed_desktop: %s\n", box->text().toLocal8Bit().constData());
            failed = true;
            box->done(QMessageBox::Ok);
        }
    });
    poll->start(20);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::filesystem::path home = argv[1];
    const std::string what = argv[2];
    if (!((what == "startup" && argc == 4) || (what == "route" && argc == 5) || (what == "readings" && argc == 6) ||
          (what == "log" && argc == 4)))
        return Usage();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Window positions are remembered per user: keep this program's out of the user's settings.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());

    int status = 0;
    bool failed = false;
    std::unique_ptr<FirstPaint> firstPaint;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const int exitCode = zav::RunDesktop(qtArgc, qtArgv, home, true, [&](zav::DesktopSession& session) {
        zav::frmMain* main = session.Main();
        if (what == "startup") {
            firstPaint = std::make_unique<FirstPaint>(main, std::strtod(argv[3], nullptr));
            return;
        }
        QTimer::singleShot(0, main, [&, main] {
            QElapsedTimer clock;
            if (what == "log") {
                const long lines = std::strtol(argv[3], nullptr, 10);
                clock.start();
                for (long i = 0; i < lines; ++i)
                    main->AddLog("Warning: Meter " + std::to_string(i) + " read outside its expected range");
                QCoreApplication::processEvents();
                main->repaint();
            } else {
                zav::clsExchange& exchange = session.Exchange();
                zav::Conversion which = zav::Conversion::Route;
                if (what == "route") {
                    exchange.RouteMap = argv[3];
                    exchange.RouteDestination = argv[4];
                } else {
                    which = zav::Conversion::Reading;
                    exchange.ReadingMap = argv[3];
                    exchange.ReadingSource = argv[4];
                    exchange.ReadingDestination = argv[5];
                }
                CloseWindowsAsTheyOpen(failed);
                clock.start();
                main->RunConversion(which);
            }
            std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
            if (failed) status = 1;
            main->close();
        });
    });
    return exitCode != 0 ? exitCode : status;
}
