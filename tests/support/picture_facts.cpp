// Facts about pictures that the outside checks assert on.
//   picture_facts a.png          busy <fraction>: the share of pixels in
//                                neither of the picture's two commonest
//                                colours (the sky and the ground of a 3D frame)
//   picture_facts a.png b.png    differs <fraction>: the share of pixels whose
//                                colour differs by more than 24 in a channel
// Answers 1 when a picture cannot be read or the two differ in size.

#include <QGuiApplication>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: picture_facts a.png [b.png]\n");
        return 2;
    }
    const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (a.isNull())
        return 1;
    const double total = double(a.width()) * a.height();
    if (argc == 3) {
        const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
        if (b.isNull() || b.size() != a.size())
            return 1;
        long differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                    std::abs(qBlue(p) - qBlue(q)) > 24)
                    ++differing;
            }
        std::printf("differs %.4f\n", differing / total);
        return 0;
    }
    QHash<QRgb, long> counts;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ++counts[a.pixel(x, y)];
    QList<long> sizes = counts.values();
    std::sort(sizes.begin(), sizes.end(), std::greater<long>());
    const long common = sizes.value(0) + sizes.value(1);
    std::printf("busy %.4f\n", (total - common) / total);
    return 0;
}
