// The About box: a small black tool window of the main window, created
// hidden at start and shown on request. While it is visible a fire burns
// under a still picture, a credits strip scrolls across the fire and the
// music plays; hiding it stops all of that.
#pragma once

#include "audio/music_player.h"
#include "core/about/fire_animation.h"

#include <QImage>
#include <QWidget>

class QHideEvent;
class QLabel;
class QShowEvent;
class QTimer;

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    const vexo::MusicPlayer &music() const { return m_music; }
    const vexo::FireBitmap &fire() const { return m_fire; }

public slots:
    void FormShow();
    void FormHide();
    void Timer1Timer();
    void Timer2Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    vexo::FirePaletteTable FirePalette{};
    vexo::FireBitmap m_fire;
    QImage m_fireImage; // shows m_fire's bits in place, through FirePalette
    vexo::FireRandom m_random;
    vexo::MusicPlayer m_music;

    QWidget *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *Label2 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
};
