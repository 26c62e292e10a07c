// Loaded into a program before its libraries (LD_PRELOAD) by the start-up benchmark: once the
// first window has been painted and put on the screen, the program ends at once with the code
// 42, so that the time until then is the lifetime of the process.
#include <QBackingStore>
#include <QCoreApplication>
#include <QTimer>
#include <dlfcn.h>
#include <unistd.h>

void QBackingStore::endPaint()
{
    using EndPaint = void (*)(QBackingStore*);
    static const auto real =
        reinterpret_cast<EndPaint>(dlsym(RTLD_NEXT, "_ZN13QBackingStore8endPaintEv"));
    real(this);
    static bool once = false;
    if (once) return;
    once = true;
    // The painted region is flushed right after this returns; the queued call runs after it.
    QTimer::singleShot(0, [] { _exit(42); });
}
