// The real sound back-ends, on a machine that may have no sound device: nothing may crash
// or hang, and the shared player closes its file once it stops, whether it played or not.
#include "DesktopSoundPlayer.h"
#include "EventuallyTrue.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A tenth of a second of silence as a 16-bit mono WAV file.
void WriteSilence(const QString& path) {
    const quint32 samples = 4410;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(44100) << quint32(88200) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

TEST(DesktopSoundPlayer, PlaysAndClosesWithOrWithoutASoundDevice) {
    QTemporaryDir dir;
    const QString wave = dir.filePath("silence.wav");
    WriteSilence(wave);

    DesktopSoundPlayer sounds;
    EXPECT_FALSE(sounds.IsPlayerOpen());
    sounds.PlayEventSound();
    sounds.PlayEventSound(); // a second one does not cut the first, nor fail
    sounds.PlayFile(wave);
    EXPECT_EVENTUALLY(!sounds.IsPlayerOpen());

    // A file that is no sound ends the same way.
    const QString junk = dir.filePath("junk.wav");
    QFile(junk).open(QIODevice::WriteOnly);
    sounds.PlayFile(junk);
    EXPECT_EVENTUALLY(!sounds.IsPlayerOpen());
}

TEST(DesktopSoundPlayer, StopSilencesTheFileAndTheEventSound) {
    QTemporaryDir dir;
    const QString wave = dir.filePath("silence.wav");
    WriteSilence(wave);

    DesktopSoundPlayer sounds;
    sounds.Stop(); // nothing to stop yet
    sounds.PlayEventSound();
    sounds.PlayFile(wave);
    EXPECT_TRUE(sounds.IsPlayerOpen());
    sounds.Stop();
    EXPECT_FALSE(sounds.IsPlayerOpen());
    // The player takes the next file as before.
    sounds.PlayFile(wave);
    EXPECT_TRUE(sounds.IsPlayerOpen());
    EXPECT_EVENTUALLY(!sounds.IsPlayerOpen());
}

} // namespace
