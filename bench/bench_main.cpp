// The main of every benchmark program that needs no start of its own: a headless QApplication.
#include <QApplication>

#include "bench_support.h"

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
