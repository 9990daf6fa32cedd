#pragma once
// What the benchmarks of widgets share: a count of the paints they wait for, and their main
// (offscreen, in the style the tests draw in, with the library of the widgets measured).

#include <QApplication>
#include <QEvent>
#include <QStyleFactory>
#include <benchmark/benchmark.h>

// Counts the paint events of the widgets it filters.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

inline int RunWidgetBenchmarks(int argc, char** argv, void (*installLibrary)())
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
