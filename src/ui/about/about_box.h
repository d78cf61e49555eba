// The About box: a small black tool window of the main window, created
// hidden at start and shown on request. While it is visible a fire burns
// under a still picture, a credits strip scrolls across the fire and the
// music plays; hiding it stops all of that. The music's module is loaded at
// the first showing; without it the box shows silent.
#pragma once

#include "audio/music_player.h"
#include "core/about/fire_animation.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QHideEvent;
class QLabel;
class QShowEvent;
class QTimer;

class AboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Nothing before the first showing, or without the music's module.
    const vexo::MusicPlayer *music() const { return m_music.get(); }
    const vexo::FireBitmap &fire() const { return m_fire; }

public slots:
    void startShowing();
    void stopShowing();
    void burnFire();
    void scrollCredits();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    vexo::FirePaletteTable m_firePalette{};
    vexo::FireBitmap m_fire;
    QImage m_fireImage; // shows m_fire's bits in place, through FirePalette
    vexo::FireRandom m_random;
    std::unique_ptr<vexo::MusicPlayer> m_music;
    bool m_musicLoadTried = false;

    QWidget *m_firePicture = nullptr;
    QLabel *m_stillPicture = nullptr;
    QLabel *m_creditsStrip = nullptr;
    QLabel *m_nameLabel = nullptr;
    QTimer *m_fireTimer = nullptr;
    QTimer *m_creditsTimer = nullptr;
};
