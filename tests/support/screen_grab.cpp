// Saves a picture of the current display, or of one window of it: the
// outside checks use it to see what another program shows in its window.
// Usage: screen_grab out.png [window id]

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: screen_grab out.png [window id]\n");
        return 2;
    }
    const WId window = argc == 3 ? static_cast<WId>(std::strtoull(argv[2], nullptr, 10)) : 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(window).save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 1;
    return 0;
}
