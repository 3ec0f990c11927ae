// Draws the client's default skin into a lobby folder and the program folder inside it.
//   kova-skingen <lobby folder> <program folder> [--sheet <folder>]
// --sheet also writes contact sheets (PNG) for a person to look at.
#include "Paint.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  QString lobby, prog, sheets;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--sheet" && i + 1 < args.size())
      sheets = args[++i];
    else if (lobby.isEmpty())
      lobby = args[i];
    else if (prog.isEmpty())
      prog = args[i];
  }
  if (lobby.isEmpty() || prog.isEmpty()) {
    std::fprintf(stderr, "usage: kova-skingen <lobby folder> <program folder> [--sheet <folder>]\n");
    return 2;
  }
  QElapsedTimer t;
  t.start();
  skin::Writer w(lobby, prog);
  skin::drawCards(w);
  skin::drawTable(w);
  skin::drawFrame(w);
  skin::drawBombs(w);
  skin::drawMall(w);
  skin::drawLobby(w);
  skin::writeSounds(w);
  for (const QString& f : w.failures()) std::fprintf(stderr, "kova-skingen: cannot write %s\n", qPrintable(f));
  if (!sheets.isEmpty() && !skin::writeSheets(w, sheets)) {
    std::fprintf(stderr, "kova-skingen: cannot write the sheets into %s\n", qPrintable(sheets));
    return 1;
  }
  std::printf("kova-skingen: %d files in %lld ms\n", w.count(), static_cast<long long>(t.elapsed()));
  return w.failures().isEmpty() ? 0 : 1;
}
