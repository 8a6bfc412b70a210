#pragma once

#include "model/rendering/RenderResources.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace benchmarks {

// The main of a benchmark that renders without windows: offscreen unless the environment says otherwise,
// with the render resources the program makes for its renders.
inline int renderBenchmarkMain(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const pelorama::model::RenderResources::Program renderResources;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchmarks
