// make-icons SVG OUTDIR SIZE...: draws the program's SVG icon at each size as
// OUTDIR/<SIZE>x<SIZE>/apps/zavdepot.png (the hicolor theme's layout), with Qt's SVG icon engine on the
// offscreen platform. Run by the build, so the PNG icons always match the SVG.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-icons SVG OUTDIR SIZE...\n");
        return 2;
    }
    const QIcon icon(QString::fromLocal8Bit(argv[1]));
    for (int i = 3; i < argc; ++i) {
        const int size = QString(argv[i]).toInt();
        const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        if (size <= 0 || pixmap.isNull() || pixmap.width() != size || !QDir().mkpath(folder) ||
            !pixmap.save(folder + "/zavdepot.png", "PNG")) {
            std::fprintf(stderr, "make-icons: could not draw the %s pixel icon into %s\n", argv[i], qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
