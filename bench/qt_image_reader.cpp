// Reads each file named on the command line with Qt's QImageReader and prints
// one line per file: 1 when Qt gives a picture, 0 when it does not.
// Built by bench/suite_readers.py; it is no part of the program.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        QImageReader reader(QString::fromLocal8Bit(argv[i]));
        const QImage image = reader.read();
        std::printf("%d\n", image.isNull() ? 0 : 1);
    }
    return 0;
}
