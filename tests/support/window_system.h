#pragma once
// Driving other programs through the window system in the gui tests:
// waiting while this process serves its events and the bus, and xdotool on
// the windows of a program's process.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

inline void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits, serving events and the bus, until the condition holds; false after the time.
template <class Condition>
bool PumpUntil(Condition condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

// xdotool's output lines; none when it did not finish.
inline QStringList Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(10000))
        return {};
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The program's shown windows, those whose title holds the name when one is given.
inline QStringList ShownWindows(qint64 pid, const QString& name = {})
{
    QStringList arguments = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(pid)};
    if (!name.isEmpty())
        arguments << QStringLiteral("--name") << name;
    return Xdotool(arguments);
}
