#pragma once
// Host programs run as real processes beside the test, on the display and
// session bus in force, with home, temporary, runtime and preference folders
// of their own and the support root given: what their windows show is seen
// through the window system (xdotool) and the screen grab.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class HostPrograms {
public:
    ~HostPrograms()
    {
        for (const std::unique_ptr<QProcess>& program : programs_) {
            program->kill();
            program->waitForFinished(5000);
        }
    }

    static void Pump(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    static QStringList Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(15000))
            return {};
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static QStringList Xdotool(const QStringList& arguments) { return Run(QStringLiteral("xdotool"), arguments); }

    // Starts the program; its process ID, 0 when it did not start.
    qint64 start(const QString& program, const QString& supportRoot)
    {
        auto folders = std::make_unique<QTemporaryDir>();
        const QDir dir(folders->path());
        for (const char* name : {"home", "tmp", "run", "config"})
            dir.mkpath(QString::fromLatin1(name));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("DOMISTO_SUPPORT_ROOT"), supportRoot);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, {});
        if (!process->waitForStarted(10000))
            return 0;
        const qint64 pid = process->processId();
        programs_.push_back(std::move(process));
        folders_.push_back(std::move(folders));
        return pid;
    }

    // The program's shown window of that title, waited for; empty if none.
    static QString shownWindow(qint64 pid, const QString& title)
    {
        for (int i = 0; i < 100; ++i) {
            const QStringList windows = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(pid),
                                                 QStringLiteral("--all"), QStringLiteral("--name"), title});
            if (!windows.isEmpty())
                return windows.first();
            Pump(200);
        }
        return {};
    }

    // Each key pressed with the window focused again before it (a palette
    // hands the focus back once a control has acted).
    static void press(const QString& window, const QStringList& keys)
    {
        for (const QString& key : keys) {
            Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            Pump(400);
            Xdotool({QStringLiteral("key"), key});
            Pump(400);
        }
    }

    // The window raised (the display has no window manager, so windows
    // overlap) and grabbed into the file; a null picture when that failed.
    static QImage grab(const QString& grabber, const QString& window, const QString& path)
    {
        QFile::remove(path);
        Xdotool({QStringLiteral("windowraise"), window});
        Pump(500);
        Run(grabber, {path, window});
        return QImage(path);
    }

    // Whether the picture shows the colour anywhere.
    static bool holds(const QImage& picture, QRgb colour)
    {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                if ((rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<QProcess>> programs_;
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};
