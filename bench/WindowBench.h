#pragma once
// What a benchmark of one of the program's windows starts with: the application on the
// offscreen platform (unless QT_QPA_PLATFORM says another), and a context whose settings and
// program folder are the benchmark's own temporary folder, so that no run reads or changes the
// user's settings.
#include "BenchSupport.h"
#include "core/Context.h"
#include "platform/system/SettingsStore.h"

#include <QApplication>
#include <memory>

namespace bench_support {

class WindowBench {
public:
    WindowBench(int& argc, char** argv) : m_platform(offscreenUnlessTold()), m_app(argc, argv)
    {
        velto::Context& c = velto::ctx();
        c.settingsStore = std::make_shared<sys::SettingsStore>(benchDir());
        c.ProgramFolder = benchDir();
    }

    velto::Context& context() { return velto::ctx(); }

private:
    static bool offscreenUnlessTold()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool m_platform;
    QApplication m_app;
    velto::ContextScope m_scope;
};

} // namespace bench_support
