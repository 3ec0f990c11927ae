#pragma once
// Drawing helpers shared by every part of the skin generator.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace skin {

// The table colour of the client; opaque pieces that lie on the table use it as their background.
inline const QColor kTable(11, 72, 141);
// The main window's background, behind the user buttons.
inline const QColor kWindow(250, 250, 250);
// The colour key of the item-mall window.
inline const QColor kMagenta(255, 0, 255);

// Writes files below the lobby folder or the program folder and remembers what it wrote.
class Writer {
public:
  Writer(QString lobby, QString app) : lobby_(std::move(lobby)), app_(std::move(app)) {}
  // rel is relative to the program folder unless inLobby.
  void bmp(const QString& rel, const QImage& img, bool inLobby = false);
  void jpg(const QString& rel, const QImage& img);
  void ico(const QString& rel, const QImage& img, bool inLobby = true);
  void raw(const QString& rel, const std::vector<uint8_t>& bytes, bool inLobby = false);
  QString path(const QString& rel, bool inLobby) const;
  int count() const { return count_; }
  const QStringList& failures() const { return failures_; }

private:
  bool prepare(const QString& full);
  QString lobby_, app_;
  int count_ = 0;
  QStringList failures_;
};

// A canvas in a format without alpha, filled.
QImage canvas(int w, int h, const QColor& fill);
QImage canvasArgb(int w, int h);

// Fonts by role; families fall back to whatever is installed.
QFont latinFont(double px, bool bold, bool serif = false);
QFont cjkFont(double px, bool bold);

// Suit shapes in a box: 0 diamonds, 1 hearts, 2 clubs, 3 spades.
QPainterPath suitPath(int suit, const QRectF& box);
QColor suitColor(int suit);

// The outline of a text scaled to fit box (kept in proportion unless it is too wide, then narrowed).
QPainterPath fittedText(const QString& text, const QFont& font, const QRectF& box,
                        Qt::Alignment align = Qt::AlignCenter);
void fillText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QColor& c,
              Qt::Alignment align = Qt::AlignCenter);
// Plain text drawn with the font's own metrics, centred in box.
void drawLabel(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& c,
               const QColor& shadow = QColor());

// Mask of a shape: black inside, white outside, hard edged so that it matches the picture exactly.
QImage maskOf(int w, int h, const QPainterPath& shape);
// Sets the picture black wherever the mask is white, so that OR-ing it onto the table leaves the table.
void blackOutside(QImage& pic, const QImage& mask);
// Copies src into dst at (x, y).
void blit(QImage& dst, int x, int y, const QImage& src);

// Deterministic noise for textures.
class Noise {
public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [-1, 1].
  double signedUnit() { return (next() & 0xFFFF) / 32767.5 - 1.0; }
  double unit() { return (next() & 0xFFFF) / 65535.0; }

private:
  uint32_t s_;
};

QColor mix(const QColor& a, const QColor& b, double t);
QColor shade(const QColor& c, int delta);

// A rounded button face: gradient body, light top edge, dark outline.
void buttonFace(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
                const QColor& outline);

// The parts of the skin.
void drawCards(Writer& w);
void drawTable(Writer& w);
void drawFrame(Writer& w);
void drawBombs(Writer& w);
void drawMall(Writer& w);
void drawLobby(Writer& w);
void writeSounds(Writer& w);

// Pictures of one card by picture number 0 to 53, the back and the mask (also used by the sheets).
QImage cardPicture(int picNo);
QImage cardBack();
QImage cardMask();

// Contact sheets for a person to look at; written only on request.
bool writeSheets(const Writer& w, const QString& dir);

}  // namespace skin
