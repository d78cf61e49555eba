// The option file that the settings at start-up give, the interface in English.
#pragma once

#include <QByteArray>

// The exact bytes a save gives straight after start-up, in English. There is one [Vexo] section,
// CRLF line ends and a fixed key order. Empty fields are written as "Key=" with nothing after. The
// pad colour is six hex digits, and French off is written as french=0. The window test compares a
// fresh save with this text byte for byte, so any change to keys, order or line ends must be made
// here too.
inline const QByteArray kStartUpFile = "[Vexo]\r\n"
                                       "Preset=Youtube\r\n"
                                       "CheckVideo=1\r\n"
                                       "CheckBoxHQ=1\r\n"
                                       "CheckBoxDE=1\r\n"
                                       "CheckBoxMD=1\r\n"
                                       "VideoSize=320x240\r\n"
                                       "VideoFramerate=30\r\n"
                                       "VideoBitrate=250\r\n"
                                       "EditStartOffset=0\r\n"
                                       "EditDuration=\r\n"
                                       "ccolor=000000\r\n"
                                       "PadTop=\r\n"
                                       "PadBottom=\r\n"
                                       "PadLeft=\r\n"
                                       "PadRight=\r\n"
                                       "CropTop=\r\n"
                                       "CropBottom=\r\n"
                                       "CropLeft=\r\n"
                                       "CropRight=\r\n"
                                       "ComboAspect=4:3\r\n"
                                       "CheckAudio=1\r\n"
                                       "AudioBitrate=64\r\n"
                                       "AudioSampling=22050\r\n"
                                       "AudioChannel=1 (mono)\r\n"
                                       "EditVolume=256\r\n"
                                       "french=0\r\n";
