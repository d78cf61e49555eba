// A short video with sound made by the real ffmpeg: a test pattern and a
// tone, MPEG-4 and MP2, so every output type has both streams to convert.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

inline bool makeClip(const QString &path, int seconds, const QString &size = "320x240",
                     int rate = 25)
{
    const QString d = QString::number(seconds);
    return QProcess::execute(
               QStringLiteral("ffmpeg"),
               {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(d),
                "-f", "lavfi", "-i", "sine=frequency=440:duration=" + d, "-c:v", "mpeg4", "-c:a",
                "mp2", "-shortest", path}) == 0;
}
