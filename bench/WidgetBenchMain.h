#pragma once
// The main of a benchmark of widgets: offscreen, in the style the tests draw in, with the
// library of the widgets measured installed.

#include <QApplication>
#include <QStyleFactory>
#include <benchmark/benchmark.h>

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
